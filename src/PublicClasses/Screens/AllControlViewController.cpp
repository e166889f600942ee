#include "PublicClasses/Screens/AllControlViewController.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/NoNetConnectViewController.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/Animation.h"
#include "platform/AppInfo.h"
#include "platform/ImageView.h"
#include "platform/LocalNotifications.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/PhoneApplication.h"
#include "platform/PhoneWindow.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"
#include "platform/UserDefaults.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QPushButton>

namespace {

const QString kPageName = QStringLiteral("AllControlViewController");

std::shared_ptr<MainScreenPages>& pageFactory()
{
    static std::shared_ptr<MainScreenPages> pages;
    return pages;
}

} // namespace

void AllControlViewController::setPages(std::shared_ptr<MainScreenPages> pages)
{
    pageFactory() = std::move(pages);
}

MainScreenPages* AllControlViewController::pageMaker()
{
    return pageFactory().get();
}

AllControlViewController::AllControlViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(kPageName);
}

AllControlViewController::~AllControlViewController()
{
    PlatformClock::instance().cancelCalls(this);
}

BluetoothManager* AllControlViewController::getBluetoothManager() const
{
    return bluetoothManager.data();
}

// --- Building the screen ------------------------------------------------------

void AllControlViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    showInstructionsView();

    Session* app = Session::instance();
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
    homePage = pageFactory() ? pageFactory()->makeHomePage(this) : nullptr;
    homeMainV = homePage ? homePage->view() : new QWidget(this);
    homeMainV->setObjectName(QStringLiteral("homeMainV"));
    ViewStyle::pin(homeMainV, pageArea);

    if (homePage) {
        if (auto stored = CoreDataManager::manager()->queryUserDetailModel(app->currentID()))
            homePage->personDetailInfoArr().append(*stored);
    }

    buildTheBodyThinPlanView();

    tabBar->raise();

    PlatformClock::instance().callAfter(kInitBlueToothDelayMs, this, [this] { initBlueTooth(); });
    getFamilyDataUseLoading();

    showTheCoachControls();

    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(REFRESH_HOME_SCROLLVIEW),
                                                    &AllControlViewController::test);

    typePrint = 0;
    m_canScale = 1;
}

void AllControlViewController::showTheCoachControls()
{
    if (!homePage)
        return;
    const bool coach = Unity::getIsHaveAdminister();
    homePage->getAddUserBtn()->setVisible(coach);
    homePage->waistLinesImagV()->setVisible(coach);
}

QWidget* AllControlViewController::placeBelowBar(QWidget* container, QWidget* content)
{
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
            if (auto* entries = socialEntries())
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
    if (tabBar)
        tabBar->raise();
    return container;
}

// --- Appearing and disappearing ------------------------------------------------

void AllControlViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(kPageName);
    if (needRefreshTheHomeView != 0) {
        if (homePage)
            homePage->refeshTheScrollViewShow();
        needRefreshTheHomeView = 0;
        refreshTheBodyAssessmentView();
    }
    if (needRefreshTheSettingView != 0) {
        refreshTheSettingView();
        newRefreshRemindSettingView();
    }
    // Back from becoming a coach on the settings tab: its rows change with it.
    rebuildTheSettingViewIfTheAccountKindChanged();
    ScaleLinkAccess::setGuestMode(false);
}

void AllControlViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    refreshTheScaleHint();
    cleanNotificationObservers();
    if (AllControlViewController* main = AppScreens::mainScreenAs<AllControlViewController>())
        main->setCanScale(1);
    observeScaleNotifications();
    if (m_isGotoTheUserManagerController != 0 && coachEntries())
        coachEntries()->fetchTheClientList();
}

void AllControlViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(kPageName);
    if (homePage) {
        homePage->stopPlayMusicImageViews();
        homePage->stopSound();
    }
}

void AllControlViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    m_canScale = 0;
    cleanNotificationObservers();
}

void AllControlViewController::refreshTheScaleHint()
{
    if (homePage)
        homePage->refreshTheScaleHint(ScaleLinkAccess::isScaleLinked());
}

// --- Tab pages ----------------------------------------------------------------

void AllControlViewController::showPageWithoutScale(QWidget* page)
{
    showPage(page);
    m_canScale = 0;
    cleanNotificationObservers();
}

void AllControlViewController::showPage(QWidget* page)
{
    for (QWidget* each : {static_cast<QWidget*>(homeMainV), bodyAssessmentBgView, bodyThinPlanBgView, setBgView}) {
        if (each)
            each->setVisible(each == page);
    }
    if (tabBar)
        tabBar->raise();
}

void AllControlViewController::firstItemSelected(QObject*)
{
    if (!ScaleLinkAccess::isScaleLinked())
        ljsbsb(nullptr);
    if (homeMainV->isVisible())
        return;
    cleanNotificationObservers();
    observeScaleNotifications();
    m_canScale = 1;
    refreshTheScaleHint();
    ScaleLinkAccess::setGuestMode(false);
    showPage(homeMainV);
    if (homePage)
        homePage->refeshTheScrollViewShow();
    showTheCoachControls();
    typePrint = 0;
    if (!Session::instance()->isHaveAdminister())
        reloadFamily();
}

// --- The assessment and plan tabs --------------------------------------------------

void AllControlViewController::secondItemSelected(QObject*)
{
    if (bodyAssessmentBgView && bodyAssessmentBgView->isVisible())
        return;
    ScaleLinkAccess::setGuestMode(false);
    if (!bodyAssessmentBgView) {
        bodyAssessmentBgView = makePageContainer(QStringLiteral("健康评估"), QStringLiteral("bodyAssessmentBgView"));
        addTheShareButton(bodyAssessmentBgView);
        assessmentPage = pageMaker() ? pageMaker()->makeAssessmentPage(this, bodyAssessmentBgView) : nullptr;
        bodyAssessmentMainV = placeBelowBar(bodyAssessmentBgView, assessmentPage ? assessmentPage->view() : nullptr);
        if (tabBar)
            tabBar->raise();
    }
    showPage(bodyAssessmentBgView);
    refreshTheBodyAssessmentView();
    m_canScale = 0;
    cleanNotificationObservers();
    typePrint = 1;
}

void AllControlViewController::scrollViewEndScrolling(QObject*)
{
    refreshTheBodyAssessmentView();
}


void AllControlViewController::buildTheBodyThinPlanView()
{
    bodyThinPlanBgView = makePageContainer(QStringLiteral("塑形方案"), QStringLiteral("bodyThinPlanBgView"));
    planPage = pageMaker() ? pageMaker()->makePlanPage(this, bodyThinPlanBgView) : nullptr;
    bodyThinPlanMainV = placeBelowBar(bodyThinPlanBgView, planPage ? planPage->view() : nullptr);
    addTheShareButton(bodyThinPlanBgView);
    bodyThinPlanBgView->hide();
    if (tabBar)
        tabBar->raise();
}

void AllControlViewController::thirdItemSelected(QObject*)
{
    if (bodyThinPlanBgView && bodyThinPlanBgView->isVisible())
        return;
    ScaleLinkAccess::setGuestMode(false);
    if (!bodyThinPlanBgView)
        buildTheBodyThinPlanView();
    showPage(bodyThinPlanBgView);
    Session* app = Session::instance();
    // Without a session there is nothing to ask for; the scale stays heard.
    if (app->currentID().isNull() || app->token().isNull())
        return;
    refeshTheThinData();
    m_canScale = 0;
    cleanNotificationObservers();
    typePrint = 2;
}

// --- First-use overlay --------------------------------------------------------

void AllControlViewController::showInstructionsView()
{
    if (!UserDefaults::standard().stringForKey(QString::fromLatin1(USER_FIRST_USING_APP_MASK)).isEmpty())
        return;
    PhoneWindow* window = PhoneWindow::keyWindow();
    if (!window || ViewTags::viewWithTag(window, kInstructionsTag))
        return;
    auto* mask = new QWidget(window);
    mask->setObjectName(QStringLiteral("instructionsView"));
    ViewTags::setTag(mask, kInstructionsTag);
    ViewStyle::setBackgroundColor(mask, QColor(0, 0, 0, 204));
    ViewStyle::pinToEdges(mask);

    // The pictures are drawn at twice the size they are shown: each is read
    // at the size it takes on this screen.
    const qreal pixelRatio = window->devicePixelRatioF();
    // The voice switch sits at the right end of the home view's top bar.
    auto* music = new ImageView(mask);
    music->setObjectName(QStringLiteral("instructionsMusicPicture"));
    music->setImage(ImageResources::named(QStringLiteral("mask_playmusic"), QSize(120, 100) * pixelRatio));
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
    const QRect knownFrame((window->width() - 146) / 2, bottomFrame.top() - 59 - 20, 146, 59);
    known->setGeometry(knownFrame);
    connect(known, &QPushButton::clicked, this, &AllControlViewController::closeInstructionsView);

    const AnimationSpec moveBottom{
        .keyPath = "transform.translation.y", .from = 200, .to = 0, .durationMs = 300, .curve = QEasingCurve::InQuad};
    for (const auto& [view, rest] : {std::pair<QWidget*, QRect>{bottom, bottomFrame}, {known, knownFrame}}) {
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
    isShowThinDataFaild = true;
    refeshTheThinData();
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
    alert->show();
}

void AllControlViewController::alertView(AlertView* alertView, int clickedButtonAtIndex)
{
    if (clickedButtonAtIndex != 0)
        return;
    if (alertView && alertView->tag() == kBackToHomeAlertTag) {
        if (tabBar)
            tabBar->firstItemBtnClicked(nullptr);
        return;
    }
    logoutThroughServer();
}

void AllControlViewController::logoutThroughServer()
{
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
    if (!stack.isEmpty() && stack.first() != this) {
        // Registration pushed this screen over its login screen: go back to it.
        root->popToRootViewControllerAnimated(true);
        return;
    }
    showNewLoginScreen();
}

void AllControlViewController::cleanTheCancelAccount(const QString& userId)
{
    Session* app = Session::instance();
    if (userId == app->currentLoginID()) {
        backToLogin();
        return;
    }
    auto* alert = new AlertView(QStringLiteral("提示"),
                                QStringLiteral("账户：%1 已经注销！").arg(nameInTheRemovalNotice(userId)), this,
                                QStringLiteral("确认"));
    alert->setTag(kBackToHomeAlertTag);
    alert->show();
    app->selectedUserIdArr().removeAll(userId);
    Session::storeHomeSelection(app->currentLoginID(), app->selectedUserIdArr());
    app->setCurrentID(app->currentLoginID());
    if (homePage) {
        homePage->setRealCurrentPage(0);
        homePage->refeshTheScrollViewShow();
    }
}

QString AllControlViewController::nameInTheRemovalNotice(const QString& userId)
{
    const auto stored = CoreDataManager::manager()->queryUserDetailModel(userId);
    const QString storedName = stored ? stored->user_name() : QString();
    return TextValue::isMissingText(storedName) ? userId : storedName;
}

// --- Scale link ------------------------------------------------------------------

void AllControlViewController::observeScaleNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(BLUETOOTHMANAGER_LJSBCGBLUETOOTHMANAGER_LJSBCG),
                       &AllControlViewController::ljsbcg);
    center.addObserver(this, QString::fromLatin1(BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB),
                       [this](const Notification& notification) { ljsbsb(&notification); });
    ScaleMeasurementListeners::listen(this, homePage ? homePage->measurementReceiver() : nullptr);
    center.addObserver(this, QString::fromLatin1(CANCLESEARCHBLUETOOTH),
                       &AllControlViewController::cancleSearchConnectBlueTooth);
}

void AllControlViewController::cleanNotificationObservers()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const char* name : {BLUETOOTHMANAGER_LJSBCGBLUETOOTHMANAGER_LJSBCG, BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB,
                             CANCLESEARCHBLUETOOTH})
        center.removeObserver(this, QString::fromLatin1(name));
    ScaleMeasurementListeners::stopListening(this);
}

void AllControlViewController::initBlueTooth()
{
    if (bluetoothManager)
        return;
    bluetoothManager = new BluetoothManager(this);
    bluetoothManager->setShowInBaseView(this);
    AppScreens::setBlueManager(bluetoothManager);
    cleanNotificationObservers();
    observeScaleNotifications();
}

// --- The weighing ----------------------------------------------------------------

void AllControlViewController::theScaleBeginLoading()
{
    if (homePage)
        homePage->theScaleBeginLoading();
}

void AllControlViewController::fadeOutTheResultCards(QWidget* screen)
{
    if (!screen)
        return;
    // Every card of earlier answers goes, stacked ones too; untagged, a
    // fading card is not taken for an open one again.
    for (QWidget* card : screen->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const qint64 tag = ViewTags::tag(card);
        if (tag != kErrorCardBackdropTag && tag != kSuccessCardBackdropTag)
            continue;
        ViewTags::setTag(card, 0);
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPointer<QWidget> gone(card);
        ViewStyle::animateAlpha(card, 0.0, kResultCardFadeMs, [gone] {
            if (gone)
                gone->deleteLater();
        });
    }
}

void AllControlViewController::endTheScaleLoading()
{
    if (homePage)
        homePage->endTheScaleLoading();
}

void AllControlViewController::theScaleEndLoading()
{
    // The prompts go on: the result's own prompt replaces the beep.
    endTheScaleLoading();
}

void AllControlViewController::removeScaleLoading()
{
    endTheScaleLoading();
    if (homePage)
        homePage->stopSound();
}

void AllControlViewController::motionBegan()
{
    if (!homeMainV || homeMainV->isHidden())
        return;
    qCInfo(lcUi).noquote() << QStringLiteral("摇啊摇~~~~~~~");
    bleBeginConnecting(nullptr);
}

void AllControlViewController::bleBeginConnecting(QObject*)
{
    if (!bluetoothManager || ScaleLinkAccess::isScaleLinked() || bluetoothManager->isSearchingDevice())
        return;
    if (homePage)
        homePage->showTheScaleHint(0);
    bluetoothManager->connectCBManager();
}

void AllControlViewController::startPlayMusicImageViews_HomeMain_Version_2_5(QObject*)
{
    if (homePage)
        homePage->playSound();
}

void AllControlViewController::stopPlayMusicImageViews_HomeMain_Version_2_5(QObject*)
{
    if (homePage)
        homePage->stopSound();
}

ImageView* AllControlViewController::playMudictImageView() const
{
    return homePage ? qobject_cast<ImageView*>(homePage->getMusicImageView()) : nullptr;
}

// The link's displays belong to the home page.
void AllControlViewController::cancleSearchConnectBlueTooth()
{
    if (homePage)
        homePage->cancleSearchConnectBlueTooth();
}

void AllControlViewController::ljsbcg(const Notification& notification)
{
    if (homePage)
        homePage->ljsbcg(notification);
}

void AllControlViewController::ljsbsb(const Notification* notification)
{
    if (homePage)
        homePage->ljsbsb(notification);
}

void AllControlViewController::deleteNotUnderUser(const QString& userId)
{
    if (homePage)
        homePage->deleteNotUnderUser(userId);
}

void AllControlViewController::showScaleSuccessView()
{
    if (homePage)
        homePage->showScaleSuccessView();
}

void AllControlViewController::showScaleErrorView()
{
    if (homePage)
        homePage->showScaleErrorView();
}

// --- Work of the pages that comes with their own screens --------------------------

// REFRESH_HOME_SCROLLVIEW: a profile or goal changed.
void AllControlViewController::test(const Notification&)
{
    refeshTheHomeViewData();
    if (homePage)
        homePage->refeshTheScrollViewShow();
}

void AllControlViewController::refeshTheHomeViewData()
{
    if (homePage)
        homePage->refeshTheHomeViewData();
}


// --- The features' entries ------------------------------------------------------

namespace {

// A feature's entries, made by the factory on first use.
template <typename Entries>
Entries* madeOnce(std::unique_ptr<Entries>& entries, MainScreenPages* maker,
                  std::unique_ptr<Entries> (MainScreenPages::*make)(AllControlViewController*),
                  AllControlViewController* host)
{
    if (!entries && maker)
        entries = (maker->*make)(host);
    return entries.get();
}

} // namespace

MainScreenMeasureEntries* AllControlViewController::measureEntries()
{
    return madeOnce(m_measureEntries, pageMaker(), &MainScreenPages::makeMeasureEntries, this);
}

MainScreenAccountEntries* AllControlViewController::accountEntries()
{
    return madeOnce(m_accountEntries, pageMaker(), &MainScreenPages::makeAccountEntries, this);
}

MainScreenCoachEntries* AllControlViewController::coachEntries()
{
    return madeOnce(m_coachEntries, pageMaker(), &MainScreenPages::makeCoachEntries, this);
}

MainScreenSocialEntries* AllControlViewController::socialEntries()
{
    return madeOnce(m_socialEntries, pageMaker(), &MainScreenPages::makeSocialEntries, this);
}

// Each entry is answered by the feature that owns it; without its maker nothing happens.
#define BODYSCALE_ENTRY(entries, call) \
    do {                                \
        if (auto* owner = entries())    \
            owner->call;                \
    } while (false)

void AllControlViewController::refreshTheBodyAssessmentView() { BODYSCALE_ENTRY(measureEntries, refreshTheBodyAssessmentView()); }
void AllControlViewController::refeshTheThinData() { BODYSCALE_ENTRY(measureEntries, refeshTheThinData()); }

void AllControlViewController::changeTheUserInfo(QObject*) { BODYSCALE_ENTRY(accountEntries, changeTheUserInfo()); }
void AllControlViewController::getFamilyDataUseLoading() { BODYSCALE_ENTRY(accountEntries, getFamilyDataUseLoading()); }
void AllControlViewController::reloadFamily() { BODYSCALE_ENTRY(accountEntries, reloadFamily()); }

void AllControlViewController::managerTheUser(QObject*) { BODYSCALE_ENTRY(coachEntries, managerTheUser()); }

void AllControlViewController::refreshTheSettingView() { BODYSCALE_ENTRY(socialEntries, refreshTheSettingView()); }
void AllControlViewController::newRefreshRemindSettingView() { BODYSCALE_ENTRY(socialEntries, newRefreshRemindSettingView()); }

void AllControlViewController::weightRemindSwitchBtnClicked(QObject* sender)
{
    auto* button = qobject_cast<QPushButton*>(sender);
    BODYSCALE_ENTRY(socialEntries, weightRemindSwitchBtnClicked(button && button->isChecked()));
}

#undef BODYSCALE_ENTRY

void AllControlViewController::refreshTheBodyThinPlanView(const QJsonObject& shapingWeight)
{
    if (planPage)
        planPage->refreshTheBodyThinPlanView(shapingWeight);
}

void AllControlViewController::gotoTheAddNewWaistLinesDataNewHidden(QObject*)
{
    QWidget* menu = homePage ? homePage->subSelectedView() : nullptr;
    if (!menu || menu->isHidden())
        return;
    ViewStyle::setAlpha(menu, 1);
    QPointer<QWidget> fading(menu);
    ViewStyle::animateAlpha(menu, 0, 300, [fading] {
        if (fading)
            fading->hide();
    });
}
