/*
 * Drives the main screen after login. The screen's pages sit in sibling containers above a bottom
 * tab bar, and only one container is visible at a time. `viewDidLoad` builds the tab bar, the home
 * page and the hidden plan page through `MainScreenParts`, which is made from the static page
 * maker. `setPages` must therefore run before the view loads, or those pages stay empty. Tab
 * handlers show one container with `showPage` and then notify the hosted pages, shown first and
 * hidden after. Life-cycle calls fan out to every part through `tellTheParts`. Logout goes through
 * the backend, then `endTheSession` clears shared state before a login screen takes over.
 */
#include "PublicClasses/Screens/AllControlViewController.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/NoNetConnectViewController.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/Animation.h"
#include "platform/AppInfo.h"
#include "platform/ImageView.h"
#include "platform/LocalNotifications.h"
#include "platform/NavigationController.h"
#include "platform/PhoneApplication.h"
#include "platform/PhoneWindow.h"
#include "platform/PlatformClock.h"
#include "platform/UserDefaults.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QPushButton>

namespace {

const QString kPageName = QStringLiteral("AllControlViewController");

std::shared_ptr<MainScreenPages>& pageFactory()
{
    // A function-local static, shared by every instance of the screen and free of
    // static-initialisation order issues.
    static std::shared_ptr<MainScreenPages> pages;
    return pages;
}

} // namespace

void AllControlViewController::setPages(std::shared_ptr<MainScreenPages> pages)
{
    // Only screens that load after this call see the new maker; a loaded screen keeps the pointer
    // it got in `viewDidLoad`.
    pageFactory() = std::move(pages);
}

std::shared_ptr<MainScreenPages> AllControlViewController::pageMaker()
{
    return pageFactory();
}

AllControlViewController::AllControlViewController(QWidget* parent)
    : MainScreenHost(parent)
{
    setObjectName(kPageName);
}

AllControlViewController::~AllControlViewController()
{
    // Drops any clock calls still queued for this object, so none run against a destroyed screen.
    PlatformClock::instance().cancelCalls(this);
}

template <typename Call>
void AllControlViewController::tellTheParts(Call call)
{
    // Before `viewDidLoad` there are no parts, so every notification is silently dropped.
    if (!m_parts)
        return;
    for (MainScreenPart* part : m_parts->made())
        call(part);
}

// --- Building the screen ------------------------------------------------------

void AllControlViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    showInstructionsView();

    Session* app = Session::instance();
    // Each new main screen starts with an empty family-user id list in the shared session.
    app->familyUserIdArr().clear();
    needRefreshTheSettingView = 0;

    const int tabBarHeight = int(Unity::getTabBarHeight());
    tabBar = new MyCustomTabBar(this);
    tabBar->setObjectName(QStringLiteral("tabBar"));
    tabBar->setDelegate(this);
    ViewStyle::pin(tabBar, [tabBarHeight](const QRect& r) {
        return QRect(0, r.height() - tabBarHeight, r.width(), tabBarHeight);
    });

    const auto pageArea = [tabBarHeight](const QRect& r) {
        return QRect(0, 0, r.width(), r.height() - tabBarHeight);
    };
    m_parts = std::make_unique<MainScreenParts>(this, pageMaker());
    MainScreenPage* home = m_parts->makeHomePage();
    // Without a maker, an empty widget stands in, so `homeMainV` is never null after loading.
    homeMainV = home ? home->view() : new QWidget(this);
    homeMainV->setObjectName(QStringLiteral("homeMainV"));
    ViewStyle::pin(homeMainV, pageArea);

    // The plan page is built now and hidden. The assessment page waits for its tab's first
    // selection.
    buildTheBodyThinPlanView();

    // Later siblings stack above earlier ones, so the bar is raised to stay on top of the page
    // containers.
    tabBar->raise();

    tellTheParts([](MainScreenPart* part) { part->screenDidLoad(); });

    typePrint = 0;
}

QList<AllControlViewController::HostedPage> AllControlViewController::hostedPages() const
{
    if (!m_parts)
        return {};
    // Only three pages are hosted; the settings container has no entry, so it never gets shown or
    // hidden calls.
    return {{homeMainV, m_parts->home()}, {bodyAssessmentBgView, m_parts->assessment()}, {bodyThinPlanBgView, m_parts->plan()}};
}

QWidget* AllControlViewController::placeBelowBar(QWidget* container, QWidget* content)
{
    // A null content is replaced by an empty child, so the caller always gets a widget to store.
    if (!content)
        content = new QWidget(container);
    ViewStyle::pin(content, [](const QRect& r) {
        return QRect(0, MyCustomNavBar::kHeight, r.width(), r.height() - MyCustomNavBar::kHeight);
    });
    content->show();
    return content;
}

void AllControlViewController::addTheShareButton(QWidget* container)
{
    if (QPushButton* shareBtn = MyCustomNavBar::addShareButton(container))
        connect(shareBtn, &QPushButton::clicked, this, [this] {
            // The social entries are looked up at click time, so a click before parts exist does
            // nothing.
            if (MainScreenSocialEntries* entries = m_parts ? m_parts->social() : nullptr)
                entries->presentPrintAndShareView();
        });
}

QWidget* AllControlViewController::makePageContainer(const QString& title, const QString& name)
{
    const int tabBarHeight = int(Unity::getTabBarHeight());
    auto* container = new QWidget(this);
    container->setObjectName(name);
    ViewStyle::setBackgroundColor(container, QColor(248, 248, 248));
    ViewStyle::pin(container, [tabBarHeight](const QRect& r) {
        return QRect(0, 0, r.width(), r.height() - tabBarHeight);
    });
    Unity::addNavigationBarInView(container, title, true);
    container->show();
    // The new container was created after the bar and would cover it otherwise.
    if (tabBar)
        tabBar->raise();
    return container;
}

// --- Appearing and disappearing ------------------------------------------------

void AllControlViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(kPageName);
    tellTheParts([](MainScreenPart* part) { part->screenWillAppear(); });
    // The flag is only reset in `viewDidLoad`, so once it is set the settings rows refresh on
    // every appearance.
    if (needRefreshTheSettingView != 0) {
        if (MainScreenSocialEntries* social = m_parts ? m_parts->social() : nullptr) {
            social->refreshTheSettingView();
            social->newRefreshRemindSettingView();
        }
    }
    // Back from becoming a coach on the settings tab: its rows change with it.
    rebuildTheSettingViewIfTheAccountKindChanged();
    ScaleLinkAccess::setGuestMode(false);
}

void AllControlViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    tellTheParts([](MainScreenPart* part) { part->screenDidAppear(); });
}

void AllControlViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(kPageName);
    tellTheParts([](MainScreenPart* part) { part->screenWillDisappear(); });
}

void AllControlViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    tellTheParts([](MainScreenPart* part) { part->screenDidDisappear(); });
}

// --- Tab pages ----------------------------------------------------------------

void AllControlViewController::showPage(QWidget* page)
{
    // The four containers are compared by pointer; null ones are skipped, and passing null hides
    // every one of them.
    for (QWidget* each : {static_cast<QWidget*>(homeMainV), bodyAssessmentBgView, bodyThinPlanBgView, setBgView}) {
        if (each)
            each->setVisible(each == page);
    }
    if (tabBar)
        tabBar->raise();
}

void AllControlViewController::tellThePages(QWidget* chosen)
{
    const QList<HostedPage> pages = hostedPages();
    for (const HostedPage& each : pages) {
        if (each.page && each.container == chosen)
            each.page->shown();
    }
    // The chosen page hears `shown` before the others hear `hidden`.
    for (const HostedPage& each : pages) {
        if (each.page && each.container != chosen)
            each.page->hidden();
    }
}

bool AllControlViewController::isInFront(QWidget* container)
{
    // A hidden or not yet built container is not in front. A visible one tells its page
    // `shownAgain`, so re-tapping a tab refreshes it instead of rebuilding it.
    if (!container || !container->isVisible())
        return false;
    for (const HostedPage& each : hostedPages()) {
        if (each.page && each.container == container)
            each.page->shownAgain();
    }
    return true;
}

void AllControlViewController::firstItemSelected(QObject*)
{
    if (isInFront(homeMainV))
        return;
    ScaleLinkAccess::setGuestMode(false);
    showPage(homeMainV);
    tellThePages(homeMainV);
    // `typePrint` records the front tab: 0 home, 1 assessment, 2 plan.
    typePrint = 0;
}

void AllControlViewController::motionBegan()
{
    for (const HostedPage& each : hostedPages()) {
        // `isHidden` checks only the container's own hidden flag, not its ancestors'.
        if (each.page && each.container && !each.container->isHidden())
            each.page->motionBegan();
    }
}

// --- The assessment and plan tabs --------------------------------------------------

void AllControlViewController::secondItemSelected(QObject*)
{
    if (isInFront(bodyAssessmentBgView))
        return;
    ScaleLinkAccess::setGuestMode(false);
    // Built on first selection only; later selections reuse the container and its content.
    if (!bodyAssessmentBgView) {
        bodyAssessmentBgView = makePageContainer(QStringLiteral("健康评估"), QStringLiteral("bodyAssessmentBgView"));
        addTheShareButton(bodyAssessmentBgView);
        MainScreenPage* assessment = m_parts ? m_parts->makeAssessmentPage(bodyAssessmentBgView) : nullptr;
        bodyAssessmentMainV = placeBelowBar(bodyAssessmentBgView, assessment ? assessment->view() : nullptr);
        if (tabBar)
            tabBar->raise();
    }
    showPage(bodyAssessmentBgView);
    tellThePages(bodyAssessmentBgView);
    typePrint = 1;
}

void AllControlViewController::buildTheBodyThinPlanView()
{
    bodyThinPlanBgView = makePageContainer(QStringLiteral("塑形方案"), QStringLiteral("bodyThinPlanBgView"));
    MainScreenPage* plan = m_parts ? m_parts->makePlanPage(bodyThinPlanBgView) : nullptr;
    bodyThinPlanMainV = placeBelowBar(bodyThinPlanBgView, plan ? plan->view() : nullptr);
    addTheShareButton(bodyThinPlanBgView);
    bodyThinPlanBgView->hide();
    if (tabBar)
        tabBar->raise();
}

void AllControlViewController::thirdItemSelected(QObject*)
{
    if (isInFront(bodyThinPlanBgView))
        return;
    ScaleLinkAccess::setGuestMode(false);
    // The plan container exists after a normal load, but it is rebuilt if it was never made.
    if (!bodyThinPlanBgView)
        buildTheBodyThinPlanView();
    showPage(bodyThinPlanBgView);
    Session* app = Session::instance();
    // Without a session there is nothing to ask for; the scale stays heard.
    if (app->currentID().isNull() || app->token().isNull())
        return;
    tellThePages(bodyThinPlanBgView);
    typePrint = 2;
}

// --- First-use overlay --------------------------------------------------------

void AllControlViewController::showInstructionsView()
{
    // Any non-empty stored value means the overlay was closed once, so it is never shown again.
    if (!UserDefaults::standard().stringForKey(QString::fromLatin1(USER_FIRST_USING_APP_MASK)).isEmpty())
        return;
    PhoneWindow* window = PhoneWindow::keyWindow();
    // The tag check keeps a second call from stacking another overlay on the window.
    if (!window || ViewTags::viewWithTag(window, kInstructionsTag))
        return;
    auto* mask = new QWidget(window);
    mask->setObjectName(QStringLiteral("instructionsView"));
    ViewTags::setTag(mask, kInstructionsTag);
    // Alpha 204 of 255 gives a black layer at about 80% opacity.
    ViewStyle::setBackgroundColor(mask, QColor(0, 0, 0, 204));
    ViewStyle::pinToEdges(mask);

    // The pictures are drawn at twice the size they are shown: each is read
    // at the size it takes on this screen.
    const qreal pixelRatio = window->devicePixelRatioF();
    // The voice switch sits at the right end of the home view's top bar.
    auto* music = new ImageView(mask);
    music->setObjectName(QStringLiteral("instructionsMusicPicture"));
    // At a pixel ratio of 2.0, the 120x100 picture is read at 240x200 pixels.
    music->setImage(ImageResources::named(QStringLiteral("mask_playmusic"), QSize(120, 100) * pixelRatio));
    // On a 375-wide window the centre is 346, so the frame is (256, 12, 120, 100).
    const int musicCentreX = window->width() - 44 + 15;
    music->setGeometry(musicCentreX - 90, 42 - 30, 120, 100);

    const int height = window->height();
    auto* bottom = new ImageView(mask);
    bottom->setImage(ImageResources::named(QStringLiteral("mask_bottom"), QSize(300, 150) * pixelRatio));
    // Centred over the hint, which spans the screen's width.
    const QRect bottomFrame((window->width() - 300) / 2, height - int(Unity::getTabBarHeight()) - 150 - 5, 300, 150);
    bottom->setGeometry(bottomFrame);

    auto* known = new QPushButton(mask);
    known->setObjectName(QStringLiteral("instructionsKnownBtn"));
    known->setFlat(true);
    known->setIcon(QIcon(ImageResources::named(QStringLiteral("mask_kown"), QSize(146, 59) * pixelRatio)));
    known->setIconSize(QSize(146, 59));
    known->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    // Continuing that example, the button frame is (114, 384, 146, 59), 20 points above the hint.
    const QRect knownFrame((window->width() - 146) / 2, bottomFrame.top() - 59 - 20, 146, 59);
    known->setGeometry(knownFrame);
    connect(known, &QPushButton::clicked, this, &AllControlViewController::closeInstructionsView);

    // The offset animates from 200 to 0, so both views rise from 200 points below their resting
    // frames.
    const AnimationSpec moveBottom{
        .keyPath = "transform.translation.y", .from = 200, .to = 0, .durationMs = 300, .curve = QEasingCurve::InQuad};
    for (const auto& [view, rest] : {std::pair<QWidget*, QRect>{bottom, bottomFrame}, {known, knownFrame}}) {
        // The guard stops the animation callback from moving a view that was deleted
        // mid-animation.
        QPointer<QWidget> target(view);
        Animation::play(view, moveBottom, [target, frame = rest](qreal dy) {
            if (target)
                target->move(frame.x(), frame.y() + int(dy));
        });
    }
    mask->show();
    mask->raise();
}

void AllControlViewController::closeInstructionsView()
{
    if (PhoneWindow* window = PhoneWindow::keyWindow()) {
        if (QWidget* mask = ViewTags::viewWithTag(window, kInstructionsTag)) {
            // Clearing the tag means a second close cannot find the fading mask and restart its
            // fade.
            ViewTags::setTag(mask, 0);
            QPointer<QWidget> gone(mask);
            ViewStyle::animateAlpha(mask, 0.0, 500, [gone] {
                if (gone)
                    gone->deleteLater();
            });
        }
    }
    UserDefaults::standard().setObject(QStringLiteral("12"), QString::fromLatin1(USER_FIRST_USING_APP_MASK));
}

// --- No-network view ------------------------------------------------------------

void AllControlViewController::showNoNetWorkViewSuperView(QWidget* view)
{
    // One no-network view per superview; a second call on the same view does nothing.
    if (!view || ViewTags::viewWithTag(view, NoNetworkView::kTag))
        return;
    auto* netErrorView = MyBaseMainView::create<NoNetworkView>(view);
    netErrorView->addActions();
    ViewTags::setTag(netErrorView, NoNetworkView::kTag);
    netErrorView->setDelegate(this);
    ViewStyle::pinToEdges(netErrorView);
    netErrorView->show();
}

void AllControlViewController::reloadContent_NoNetworkView(QObject*)
{
    // The page the view covers loads again.
    for (const HostedPage& each : hostedPages()) {
        QWidget* content = each.page ? each.page->view() : nullptr;
        // Only a page whose own content holds a tagged no-network view reloads. A view placed on a
        // container outside the page content triggers no reload.
        if (content && ViewTags::viewWithTag(content, NoNetworkView::kTag))
            each.page->reloadContent();
    }
}

void AllControlViewController::moveToDetailNetWrok_NoNetworkView(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new NoNetConnectViewController, true);
}

// --- Ending the session ----------------------------------------------------------

void AllControlViewController::logoutTheAccount(QObject*)
{
    // "是" is the first button: the handler below logs out on index 0.
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确认退出当前账号？"), this,
                                QStringLiteral("是"), {QStringLiteral("否")});
    alert->setSafeButtonIndex(1);
    alert->show();
}

void AllControlViewController::alertView(AlertView* alertView, int clickedButtonAtIndex)
{
    // Only the first button acts; every other index just dismisses the alert.
    if (clickedButtonAtIndex != 0)
        return;
    // A back-to-home alert uses the same first button to return to the home tab instead of logging
    // out.
    if (alertView && alertView->tag() == kBackToHomeAlertTag) {
        if (tabBar)
            tabBar->firstItemBtnClicked(nullptr);
        return;
    }
    logoutThroughServer();
}

void AllControlViewController::logoutThroughServer()
{
    // `again` re-runs the whole request, so each retry shows the loading text anew.
    ScreenRequest::post(this, BackendPath::urlString(BackendPath::User_Logout), {},
                        [this](const QJsonObject&) { backToLogin(); },
                        {.loading = QStringLiteral("正在退出，请稍候..."),
                         .again = [this] { logoutThroughServer(); },
                         .refusal = ScreenRequest::Refusal::RequestErrorText});
}

void AllControlViewController::endTheSession()
{
    // Replies still on their way belong to the ended session.
    Session::instance()->raiseSessionGeneration();
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral("0"), Unity::loginMarkerKey());
    defaults.setObject(QStringLiteral("0"), QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));
    LocalNotifications::cancelAllLocalNotifications();
    Session* app = Session::instance();
    NotificationCenter::defaultCenter().removeObserver(this, QString::fromLatin1(REFRESH_HOME_SCROLLVIEW));
    NotificationCenter::defaultCenter().removeObserver(AppScreens::mainScreenAs<AllControlViewController>());
    NotificationCenter::defaultCenter().removeObserver(this);
    ScaleLinkAccess::dropScaleLink();
    app->selectedUserIdArr().clear();
    // The next login's reminders must not be scheduled from these.
    app->setNotifyTimeStr(QString());
    app->setNotifyRepeatWeekDay(QString());
    // Nothing of the ended session may stay over the login screen: the
    // first-use overlay and loading views live on the window, not on a screen.
    if (PhoneWindow* window = PhoneWindow::keyWindow()) {
        // Unlike `closeInstructionsView`, this removes the overlay at once and writes no first-use
        // value, so an overlay never closed can show again after the next login.
        if (QWidget* mask = ViewTags::viewWithTag(window, kInstructionsTag)) {
            ViewTags::setTag(mask, 0);
            mask->hide();
            mask->deleteLater();
        }
        Unity::removeLoadingView(window);
    }
}

void AllControlViewController::showNewLoginScreen()
{
    AppScreens::showLoginScreen();
}

void AllControlViewController::convertToTheLogin()
{
    endTheSession();
    showNewLoginScreen();
}

void AllControlViewController::backToLogin()
{
    endTheSession();
    PhoneWindow* window = AppScreens::window();
    NavigationController* root = window ? window->rootViewController() : nullptr;
    const QList<ViewController*> stack = root ? root->viewControllers() : QList<ViewController*>();
    // If the root stack starts with another screen, this screen was pushed over it, and popping to
    // the root returns there instead of making a new login screen.
    if (!stack.isEmpty() && stack.first() != this) {
        // Registration pushed this screen over its login screen: go back to it.
        root->popToRootViewControllerAnimated(true);
        return;
    }
    showNewLoginScreen();
}
