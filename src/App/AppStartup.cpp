/*
 * Builds the app at launch and owns the choice of the window's root. The constructor first fills
 * the process-wide seams (the login refusal handler, the main screen's feature entries, the
 * cross-folder screens, the scale link's display and providers, the simulated radio), then
 * registers this object as the app delegate's navigator. The launch installs translations, starts
 * analytics, wipes stored markers and Documents while no login is recorded, registers
 * notifications and the share kits, shows the window with the main or login screen, and adds the
 * four-page guide on the first launch. The guide's scroll view, its dots and the root navigation
 * are tracked through QPointers, because a fade callback and later delegate calls can outlive
 * them.
 */
#include "App/AppStartup.h"

#include "App/LocalScaleSettings.h"

#include "Account/AccountFolderScreens.h"
#include "Account/AccountMainScreenEntries.h"
#include "Account/ProfileChainRun.h"
#include "App/AppDelegate.h"
#include "Coach/CoachFolderScreens.h"
#include "Coach/CoachMainScreenEntries.h"
#include "Account/LoginViewController.h"
#include "History/HistoryFolderScreens.h"
#include "Measure/MeasureFolderScreens.h"
#include "Measure/MeasureMainPages.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/ScaleLinkDisplay.h"
#include "PublicClasses/Bluetooth/ScaleLinkSeams.h"
#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "PublicClasses/Bluetooth/SimulatedScale.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/GuideMainView.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/ProfilePageChain.h"
#include "PublicClasses/Screens/ShareFlow.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/LoginSession.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingFrameView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "Social/GeTuiHelper.h"
#include "Social/ShareRun.h"
#include "Social/SocialFolderScreens.h"
#include "Social/SocialMainScreenEntries.h"
#include "platform/AnalyticsClient.h"
#include "platform/AppInfo.h"
#include "platform/AppPaths.h"
#include "platform/BleCentral.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/LocalNotifications.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/PhoneWindow.h"
#include "platform/QtTranslations.h"
#include "platform/ServiceKeys.h"
#include "platform/ShareKits.h"
#include "platform/SimulatedBle.h"
#include "platform/TextValue.h"
#include "platform/UserDefaults.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

// The seams are filled before the object becomes the navigator, so anything the delegate forwards
// from then on finds them set.
AppStartup::AppStartup(AppDelegate* app)
    : m_app(app)
{
    wireTheLayers();
    m_app->setNavigator(this);
}

AppStartup::~AppStartup()
{
    // Only unregisters itself while it is still the delegate's navigator, so a later navigator
    // stays in place; m_app is a QPointer and is null once the delegate is gone.
    if (m_app && m_app->navigator() == this)
        m_app->setNavigator(nullptr);
}

namespace {

// The scale link's notices are the progress overlay's, its picker green the theme's.
class WidgetsScaleLinkDisplay : public ScaleLinkDisplay {
public:
    // Each call forwards unchanged to the static LoadingFrameView overlay, so the Bluetooth layer
    // shows its notices without depending on the widgets layer.
    void autoDisappearTipview(const QString& text) override { LoadingFrameView::autoDisappearTipview(text); }
    void autoDisappearBlockingview(const QString& text) override { LoadingFrameView::autoDisappearBlockingview(text); }
    void showNoBlockingLoadingview(const QString& text) override { LoadingFrameView::showNoBlockingLoadingview(text); }
    void showLabelLoadingview(const QString& text) override { LoadingFrameView::showLabelLoadingview(text); }
    void directlyDisappear() override { LoadingFrameView::directlyDisappear(); }
    QColor getGreenColor() const override { return Unity::getGreenColor(); }
};

// The main screen's pages are the measuring screens'; each other feature
// adds its own entries.
class FeatureMainScreenParts : public MeasureMainPages {
public:
    // Each call makes a new entries object bound to the given host and parts; nothing is cached
    // here.
    std::unique_ptr<MainScreenAccountEntries> makeAccountEntries(MainScreenHost* host,
                                                                 MainScreenParts& parts) override
    {
        return std::make_unique<AccountMainScreenEntries>(host, parts);
    }
    std::unique_ptr<MainScreenCoachEntries> makeCoachEntries(MainScreenHost* host, MainScreenParts& parts) override
    {
        return std::make_unique<CoachMainScreenEntries>(host, parts);
    }
    std::unique_ptr<MainScreenSocialEntries> makeSocialEntries(MainScreenHost* host,
                                                               MainScreenParts& parts) override
    {
        return std::make_unique<SocialMainScreenEntries>(host, parts);
    }
};

} // namespace

// Static and process-wide: every setter receives a handler or object that lower layers later call
// back. The lambdas look things up when they run, not when they are installed.
void AppStartup::wireTheLayers()
{
    // The backend refused the stored credentials: the session ends, and no
    // waiting request's overlay stays over the login screen.
    LoginSession::setRefusalHandler([] {
        // The main screen is looked up when the refusal happens; if the root is the login screen,
        // nothing converts, but the loading view over the key window is still removed.
        if (AllControlViewController* main = AppScreens::mainScreenAs<AllControlViewController>())
            main->convertToTheLogin();
        Unity::removeLoadingView(PhoneWindow::keyWindow());
    });
    // The main screen's pages other than settings, and every feature's entries.
    AllControlViewController::setPages(std::make_shared<FeatureMainScreenParts>());
    // Profile pages and shares are opened from several folders, one way each.
    ProfilePageChain::setRunner(&ProfileChainRun::run);
    ShareFlow::setRunner(&ShareRun::run);
    // Screens of one folder that another opens.
    ScreenSeams::setAccount(std::make_shared<AccountFolderScreens>());
    ScreenSeams::setHistory(std::make_shared<HistoryFolderScreens>());
    ScreenSeams::setMeasure(std::make_shared<MeasureFolderScreens>());
    ScreenSeams::setSocial(std::make_shared<SocialFolderScreens>());
    ScreenSeams::setCoach(std::make_shared<CoachFolderScreens>());
    BluetoothManager::setDisplay(std::make_shared<WidgetsScaleLinkDisplay>());
    // The scale link weighs the viewed user for the main screen's home page, over the link it made.
    ScaleLinkSeams::setViewedUserProvider([] { return Session::instance()->currentID(); });
    ScaleLinkSeams::setMainScreenProvider([]() -> ScaleMainScreen* {
        MainScreenParts* parts = MainScreenParts::current();
        // Null while no main screen parts exist, for example while the login screen is the root.
        return parts ? parts->home() : nullptr;
    });
    ScaleLinkSeams::setLinkProvider([] { return AppScreens::blueManager(); });
    // The simulated air holds the simulated scale, weighing what the local
    // run asks for.
    SimulatedRadio::setPopulator([](SimulatedRadio& radio) {
        // The scale's settings are read from the environment each time the radio is populated.
        radio.addPeripheral(new SimulatedScale(LocalScaleSettings::configFromEnvironment()));
    });
}

void AppStartup::installTheScaleStepOnKey(QWidget* window)
{
    // The shortcut is a child of the window and goes with it; the window is also the connection's
    // context, so the lambda cannot fire after the window is destroyed.
    auto* stepOn = new QShortcut(QKeySequence(QString::fromLatin1(kStepOnKey)), window);
    stepOn->setObjectName(QStringLiteral("stepOnShortcut"));
    connect(stepOn, &QShortcut::activated, window, [] { stepOnTheSimulatedScales(); });
}

int AppStartup::stepOnTheSimulatedScales()
{
    int stepped = 0;
    // Only connected scales count. For example, with two simulated scales and one of them linked,
    // one is stepped on and 1 is returned.
    for (SimulatedPeripheral* peripheral : SimulatedRadio::instance().peripherals()) {
        auto* scale = qobject_cast<SimulatedScale*>(peripheral);
        if (scale && scale->isConnected()) {
            scale->stepOn();
            ++stepped;
        }
    }
    if (stepped == 0)
        qCWarning(lcApp) << "no simulated scale is linked to step on: shake on the home tab (Ctrl+Shift+Z) and pick it";
    return stepped;
}

// Called on every activation, not only at launch; with no main screen, or no home page on it, only
// the push client is started.
void AppStartup::applicationDidBecomeActive()
{
    GeTuiHelper::helper().initGETUI();
    MainScreenParts* parts = MainScreenParts::current();
    if (MainScreenHomePage* home = parts ? parts->home() : nullptr)
        home->refreshTheScaleHint();
}

void AppStartup::convertToTheLogin()
{
    if (AllControlViewController* main = AppScreens::mainScreenAs<AllControlViewController>())
        main->convertToTheLogin();
}

void AppStartup::setPushDeviceToken(const QString& deviceToken)
{
    GeTuiHelper::helper().setDeviceToken(deviceToken);
}

namespace {

struct GuidePage {
    const char* headline;
    const char* firstLine;
    const char* secondLine; // null: hidden
    const char* picture;
};

// The array is sized by kGuidePages: an extra initializer fails to compile, and a missing one
// would leave null pointers. The third page has no second line, so its label is hidden.
constexpr GuidePage kGuidePagesContent[AppStartup::kGuidePages] = {
    {"更专业", "你的每一项数据", "我们精雕细琢", "pic_ios_更专业.jpg"},
    {"更懂你", "你的每一次改变", "我们用心纪念", "pic_ios_更懂你.jpg"},
    {"更健康", "80%营养+20%运动=真正健康", nullptr, "pic_ios_更健康.jpg"},
    {"更亲近", "与你一起", "为家人保驾护航", "pic_ios_更贴近.jpg"},
};

} // namespace

bool AppStartup::application(QApplication* application, const QVariantMap& didFinishLaunchingWithOptions)
{
    Q_UNUSED(application);
    Q_UNUSED(didFinishLaunchingWithOptions);
    // Translations come first, so every text set later during the launch is already translated.
    QtTranslations::install();
    umengTrack();
    // Runs before the login marker is read below, so the root is chosen on the state left after
    // any wipe.
    checkFirstUsingApp();

    // The app delegate asks for remote notifications once the settings are
    // reported (on the next turn, when it is the phone's delegate).
    PhoneApplication& phone = PhoneApplication::shared();
    phone.registerUserNotificationSettings(PhoneApplication::Alert | PhoneApplication::Badge
                                           | PhoneApplication::Sound);
    // The badge is reset only when it is positive.
    if (phone.applicationIconBadgeNumber() > 0)
        phone.setApplicationIconBadgeNumber(0);

#ifndef NDEBUG
    // The kit's debug output only in debug builds; it never carries the key or a token.
    WeiboKit::shared().enableDebugMode(true);
#endif
    WeiboKit::shared().registerApp(ServiceKeys::weiboAppKey());
    WeChatKit::shared().registerApp(ServiceKeys::weChatAppId(), QStringLiteral("悦衡"));

    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(m_app.data(), QString::fromLatin1(WXShareToFriend), &AppDelegate::sendContentToFriend);
    center.addObserver(m_app.data(), QString::fromLatin1(WXShareToFriendCircle), &AppDelegate::sendContentToFriendCircle);

    auto* window = new PhoneWindow;
    window->setWindowTitle(QStringLiteral("BodyScale"));
    // The window is stored before any root is set, because setRootNavigation looks for it in
    // AppScreens first.
    AppScreens::setWindow(window);
    phone.setStatusBarStyle(PhoneApplication::StatusBarStyle::LightContent);
    phone.setLifeCycleDelegate(m_app.data());
    LocalNotifications::startDelivery();
    window->makeKeyAndVisible();
    // The step-on shortcut exists only when the configured Bluetooth central is the simulated one.
    if (BleCentral::configuredKind() == BleCentral::Kind::Simulated)
        installTheScaleStepOnKey(window);

    // A marker of exactly "1" means a remembered login: the main screen becomes the root and the
    // session is rebuilt from the stored defaults. Any other value, empty included, leads to the
    // login screen.
    if (UserDefaults::standard().stringForKey(LoginSession::loginMarkerKey()) == QLatin1String("1")) {
        auto* main = new AllControlViewController;
        // Kept in m_rootNav so that the guide and its start button can reach the navigation after
        // it becomes the root.
        m_rootNav = newRootNavigation(main);
        AppScreens::setMainScreen(main);
        restoreTheSession();
    } else {
        m_rootNav = newRootNavigation(new LoginViewController);
    }

    // The guide goes over the new root whenever the first-use key is still empty;
    // firstLoginGotoStart sets it to "1".
    if (UserDefaults::standard().stringForKey(QString::fromLatin1(USER_FIRST_USING_APP)).isEmpty())
        showGuide(m_rootNav);

    // The root is set only after the guide has been added, so guide and screen appear together.
    setRootNavigation(m_rootNav);
    // From now on a hidden or minimised window is the background; the app
    // is active as the launch ends.
    phone.watchWindow(window);
    phone.becomeActive();
    return true;
}

// The stored login id becomes both the logged-in user and the viewed user. The same stored home
// selection fills both the selected list and the family list.
void AppStartup::restoreTheSession()
{
    const QString loginId = UserDefaults::standard().stringForKey(QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));
    Session::instance()->setCurrentLoginID(loginId);
    Session::instance()->setCurrentID(loginId);
    Session::instance()->setToken(QStringLiteral("0"));
    const QStringList selection = Session::storedHomeSelection(loginId);
    Session::instance()->setSelectedUserIdArr(selection);
    // The main screen empties the family list as it loads.
    Session::instance()->setFamilyUserIdArr(selection);
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(loginId);
    // The admin flag is set only when a profile exists and its user type parses to 1; otherwise it
    // is left unchanged.
    if (profile && TextValue::intValue(profile->user_userType()) == 1)
        Session::instance()->setIsHaveAdminister(true);
}

void AppStartup::umengTrack()
{
    AnalyticsClient& analytics = AnalyticsClient::shared();
    // The short version string is passed along with the analytics key; the online config answer
    // arrives later through the notification observed below.
    analytics.start(ServiceKeys::analyticsAppKey(), AppInfo::shortVersionString(), 0, QString());
    analytics.updateOnlineConfig();
    NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(AnalyticsClient::kOnlineConfigDidFinishNotification), &AppStartup::onlineConfigCallBack);
}

void AppStartup::onlineConfigCallBack(const Notification& note)
{
    // An empty userInfo is logged as "{}".
    qCInfo(lcApp).noquote() << QStringLiteral("online config has fininshed and note = %1")
                             .arg(QVariant(note.userInfo).toString().isEmpty()
                                      ? QStringLiteral("{}")
                                      : QVariant(note.userInfo).toString());
}

void AppStartup::checkFirstUsingApp()
{
    UserDefaults& defaults = UserDefaults::standard();
    // A recorded login means this is not a first use, so nothing is wiped.
    if (!defaults.stringForKey(LoginSession::loginMarkerKey()).isEmpty())
        return;
    for (const QString& key : defaults.allKeys()) {
        // Any key that contains the login-success name is removed, and the defaults are
        // synchronized after each removal.
        if (key.contains(QLatin1String(APP_LOGIN_SUCESS_SVAE_MSG))) {
            defaults.removeObjectForKey(key);
            defaults.synchronize();
        }
    }
    // The store's file goes too: let go of it first so the next use opens a new one.
    CoreDataManager::resetManager();
    const QDir documents(AppPaths::documentsPath());
    // Hidden and system entries are included; "." and ".." are excluded.
    const QFileInfoList items = documents.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& item : items) {
        qCInfo(lcApp).noquote() << QStringLiteral("filename = %1").arg(item.fileName());
        // Real folders are removed recursively. Symlinks, including links to folders, are removed
        // as files, so their targets are left alone.
        const bool removed = item.isDir() && !item.isSymLink() ? QDir(item.filePath()).removeRecursively()
                                                               : QFile::remove(item.filePath());
        if (removed)
            qCInfo(lcApp).noquote() << QStringLiteral("成功！");
    }
}

void AppStartup::showGuide(NavigationController* navigation)
{
    const int width = DeviceScreen::width();
    const int height = DeviceScreen::height();
    // A full-screen paging scroll view with no bounce. Its content is kGuidePages screens wide;
    // for example, a width of 375 gives 1500.
    auto* scroll = new ScrollView(navigation);
    scroll->setObjectName(QStringLiteral("guideScrollView"));
    scroll->setGeometry(0, 0, width, height);
    scroll->setContentSize(QSize(kGuidePages * width, height - 20));
    scroll->setDelegate(this);
    scroll->setPagingEnabled(true);
    scroll->setBounces(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    // The default status bar style holds while the guide is up; firstLoginGotoStart picks the
    // style again afterwards.
    PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::Default);

    for (int i = 0; i < kGuidePages; ++i) {
        const GuidePage& content = kGuidePagesContent[i];
        auto* page = MyBaseMainView::create<GuideMainView>(scroll->contentView());
        page->setGeometry(i * width, 0, width, height);
        page->getTopLabel()->setText(QString::fromUtf8(content.headline));
        page->getBottomLabel()->setText(QString::fromUtf8(content.firstLine));
        if (content.secondLine)
            page->getBottomLabel1()->setText(QString::fromUtf8(content.secondLine));
        else
            page->getBottomLabel1()->hide();
        QPushButton* start = page->getBottomBtn();
        // Only the last page shows the start button, and only that button is connected.
        if (i < kGuidePages - 1) {
            start->hide();
        } else {
            start->show();
            connect(start, &QPushButton::clicked, this, &AppStartup::firstLoginGotoStart);
        }
        page->show();
    }
    // Must be stored before readGuidePictures, which returns early while there is no guide scroll
    // view.
    m_guideScrollView = scroll;
    // A full-screen picture each: the first page's is read now, the others'
    // when a swipe can show them.
    readGuidePictures(0, 0);
    scroll->show();
    scroll->raise();

    // 12 high rather than 10, so the 12-point dots are not clipped.
    auto* dots = new QWidget(navigation);
    dots->setObjectName(QStringLiteral("guideDots"));
    ViewTags::setTag(dots, kGuideTag);
    // The dots are centred horizontally; for example, a width of 375 gives x = 147. Four dots
    // placed 20 apart span 72 of the 80 pixels.
    dots->setGeometry((width - 80) / 2, height - 52 - 12, 80, 12);
    for (int i = 0; i < kGuidePages; ++i) {
        auto* dot = new ImageView(dots);
        ViewTags::setTag(dot, kFirstGuideDotTag + i);
        dot->setGeometry(20 * i, 0, 12, 12);
        dot->setImage(ImageResources::named(QStringLiteral("pic_启动页_分页2")));
        dot->setHighlightedImage(ImageResources::named(QStringLiteral("pic_启动页_分页1")));
        // The first dot starts highlighted, matching the initial page 0.
        dot->setHighlighted(i == 0);
    }
    dots->show();
    dots->raise();
}

void AppStartup::readGuidePictures(int first, int last)
{
    if (!m_guideScrollView)
        return;
    const QList<GuideMainView*> pages =
        m_guideScrollView->contentView()->findChildren<GuideMainView*>(QString(), Qt::FindDirectChildrenOnly);
    // Clamped to page 0 and to the lower of kGuidePages and the number of pages found. For
    // example, (-1, 1) reads pages 0 and 1.
    for (int i = qMax(0, first); i <= last && i < qMin(kGuidePages, int(pages.size())); ++i) {
        ImageView* picture = pages[i]->getMyImageView();
        // A picture that is already read is kept, so dragging back and forth does not read it
        // again.
        if (picture->image().isNull()) {
            // Read at the size it is shown: the pictures are drawn for wider screens.
            const QSize shown = GuideMainView::pictureFrame(pages[i]->rect()).size() * m_guideScrollView->devicePixelRatioF();
            picture->setImage(ImageResources::named(QString::fromUtf8(kGuidePagesContent[i].picture), shown));
        }
    }
}

void AppStartup::scrollViewWillBeginDragging(ScrollView* scrollView)
{
    // A swipe can show the page on either side.
    if (scrollView == m_guideScrollView) {
        // Integer division by the screen width: an offset of 750 at width 375 gives page 2, so
        // pages 1 to 3 are read.
        const int page = scrollView->contentOffset().x() / DeviceScreen::width();
        readGuidePictures(page - 1, page + 1);
    }
}

void AppStartup::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    const int width = DeviceScreen::width();
    const int page = scrollView->contentOffset().x() / width;
    // The dots are found by tag under the scroll view's parent. After the start tap their tag is
    // 0, so from then on this returns early.
    QWidget* dots = scrollView->parentWidget() ? ViewTags::viewWithTag(scrollView->parentWidget(), kGuideTag) : nullptr;
    if (!dots)
        return;
    for (int i = 0; i < kGuidePages; ++i) {
        // The highlight follows the computed page; for example, at page 2 only the third dot is
        // lit.
        if (auto* dot = qobject_cast<ImageView*>(ViewTags::viewWithTag(dots, kFirstGuideDotTag + i)))
            dot->setHighlighted(i == page);
    }
}

void AppStartup::firstLoginGotoStart()
{
    if (PhoneWindow* key = PhoneWindow::keyWindow()) {
        QPalette pal = key->palette();
        // The window turns white so that the white layer faded in below matches what lies behind
        // it.
        pal.setColor(QPalette::Window, Qt::white);
        key->setPalette(pal);
    }
    // Guarded pointers, because the fade callback runs later and the navigation or dots may be
    // gone by then.
    QPointer<ScrollView> guide = m_guideScrollView;
    QPointer<NavigationController> nav = m_rootNav;
    QPointer<QWidget> dots = nav ? ViewTags::viewWithTag(nav, kGuideTag) : nullptr;
    if (guide) {
        // Only once, whatever taps come during the fade.
        guide->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (dots) {
            // Clearing the tag keeps scrollViewDidEndDecelerating from finding these dots while
            // they fade.
            ViewTags::setTag(dots, 0);
            dots->hide();
        }
        // The guide fades as one still picture of itself and the screen
        // comes back from half alpha under a white layer (the window is
        // white now): no opacity effect repaints the moving login controls
        // piecewise, which left stale half-transparent copies of them.
        const QPixmap picture = guide->grab();
        guide->hide();
        guide->deleteLater();
        // The picture fades from 1 to 0 over 500 ms. Then the dots are deleted, a white layer
        // fades from 0.5 to 0 over 300 ms, and the login screen, if it is at the bottom of the
        // stack, begins its animations.
        ViewStyle::fadePicture(nav, picture, 1.0, 0.0, 500, [dots, nav] {
            if (dots)
                dots->deleteLater();
            if (!nav)
                return;
            QPixmap white(nav->size());
            white.fill(Qt::white);
            ViewStyle::fadePicture(nav, white, 0.5, 0.0, 300);
            const QList<ViewController*> stack = nav->viewControllers();
            if (!stack.isEmpty()) {
                if (auto* login = qobject_cast<LoginViewController*>(stack.first()))
                    login->beginAnimations();
            }
        });
    }
    PhoneApplication& phone = PhoneApplication::shared();
    // Light content for a remembered login, default otherwise, matching the root chosen at launch.
    phone.setStatusBarStyle(UserDefaults::standard().stringForKey(LoginSession::loginMarkerKey()) == QLatin1String("1")
                                ? PhoneApplication::StatusBarStyle::LightContent
                                : PhoneApplication::StatusBarStyle::Default);
    m_guideScrollView = nullptr;
    // Marks the guide as seen, so the next launch skips it.
    UserDefaults::standard().setObject(QStringLiteral("1"), QString::fromLatin1(USER_FIRST_USING_APP));
}

// --- Roots of the window ----------------------------------------------------------

NavigationController* AppStartup::newRootNavigation(ViewController* root)
{
    // The bar is hidden and the navigation is sized to the full screen before it becomes a root.
    auto* navigation = new NavigationController(root);
    navigation->setNavigationBarHidden(true);
    navigation->resize(DeviceScreen::size());
    return navigation;
}

void AppStartup::setRootNavigation(NavigationController* navigation)
{
    // AppScreens' window is preferred, and the key window is the fallback. With neither, the
    // navigation is deleted, since nothing would own it.
    PhoneWindow* target = AppScreens::window() ? AppScreens::window() : PhoneWindow::keyWindow();
    if (!target) {
        delete navigation;
        return;
    }
    target->setRootViewController(navigation);
}

void AppStartup::showLoginScreen()
{
    setRootNavigation(newRootNavigation(new LoginViewController));
}

void AppStartup::showMainScreen()
{
    auto* main = new AllControlViewController;
    // Registered as the main screen before it becomes the root, so code run while setting the root
    // can already find it.
    AppScreens::setMainScreen(main);
    setRootNavigation(newRootNavigation(main));
}

