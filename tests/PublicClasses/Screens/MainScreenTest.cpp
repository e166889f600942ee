/*
 * Drives the main screen against a stub backend: switching tabs and what that does to scale
 * observation and the print type, the first-use overlay, the no-network view, and every logout
 * path (confirmed, declined, failed, token expiry with a silent re-login, refused re-login). It
 * also covers account removal for the signed-in user and for another user, ending a session during
 * registration, and a coach action retried after the session expires. SetUp seeds a remembered
 * login for "1024", the phone number, an encrypted password, two profiles, a selection file and a
 * weekly reminder before anything launches. expectSessionEnded can then check which of these the
 * session end clears and which it keeps. launchMain, clickTab and confirmLogout are the steps the
 * tests share.
 */
#include "support/DevKeys.h"
#include "support/LaunchTestCase.h"

#include "Account/LoginMainView.h"
#include "Account/LoginViewController.h"
#include "Measure/HomeMainView.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/Screens/UserRemoval.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "PublicClasses/Widgets/NoNetworkView.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AlertView.h"
#include "platform/AnalyticsClient.h"
#include "platform/ImageView.h"
#include "platform/Keychain.h"
#include "platform/LocalNotifications.h"
#include "platform/NavigationController.h"
#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "platform/NotificationCenter.h"
#include "platform/PhoneWindow.h"
#include "platform/ScrollView.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

const QString kPhone = QStringLiteral("13800000000");
const QString kLoginPath = QString::fromLatin1(BackendPath::User_LoginExt);
const QString kLogoutPath = QString::fromLatin1(BackendPath::User_Logout);

// One for the measurement listener plus one for each of the three link notifications, so 4 means
// everything is registered and 0 means nothing is.
int scaleObservations(QObject* observer)
{
    // The link's three notifications and its measurements.
    int count = ScaleMeasurementListeners::isListening(observer) ? 1 : 0;
    for (const char* name : {BLUETOOTHMANAGER_LJSBCGBLUETOOTHMANAGER_LJSBCG, BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB,
                             CANCLESEARCHBLUETOOTH})
        count += NotificationCenter::defaultCenter().observationCount(observer, QString::fromLatin1(name));
    return count;
}

// An empty screen, pushed so that the main screen disappears and then comes back.
class Pushed : public ViewController {};

} // namespace

// The main screen of a remembered login (token "0"), the first-use overlay
// already closed unless a test wants it.
class MainScreen : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        rememberLogin(QStringLiteral("1024"));
        setDefault(USER_LOGIN_TELNUMBER, kPhone);
        // Stored encrypted; the re-login test decrypts what is sent and expects "abc123".
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
        UserInfoDetailModel me;
        me.setUser_id(QStringLiteral("1024"));
        me.setUser_name(QStringLiteral("张三"));
        me.setUser_userType(QStringLiteral("0"));
        CoreDataManager::manager()->addIntoDataSource(me);
        UserInfoDetailModel other;
        other.setUser_id(QStringLiteral("77"));
        other.setUser_name(QStringLiteral("李四"));
        CoreDataManager::manager()->addIntoDataSource(other);
        // "1024" has "77" and "88" selected; removing "77" later must leave only "88".
        SaveFileManager::writeDictToLocalDocumentPath(
            {{QStringLiteral("1024"), QStringList{QStringLiteral("77"), QStringLiteral("88")}}},
            QStringLiteral("USER_SELECT_LOW_USERS_PATH1024"));
        // A weekly reminder is scheduled so that a session end has one to cancel.
        LocalNotification reminder;
        reminder.fireDate = QDateTime::currentDateTime();
        reminder.repeatsWeekly = true;
        reminder.userInfo = {{QStringLiteral("key"), QStringLiteral("plovanterix1024")}};
        LocalNotifications::scheduleLocalNotification(reminder);
    }

    void launchMain(bool overlayClosed = true)
    {
        // "12" is the mask value that closing the overlay writes, so launching with it skips the
        // overlay.
        if (overlayClosed)
            setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        launch();
        ASSERT_NE(mainScreen(), nullptr);
    }

    // Tab indices: 0 home, 1 assessment, 2 plan, 3 settings.
    void clickTab(int index)
    {
        QTest::mouseClick(child<MyCustomTabBar>(mainScreen(), QStringLiteral("tabBar"))->itemButton(index), Qt::LeftButton);
    }

    // Null while the first-use overlay is absent.
    QWidget* instructions() const { return ViewTags::viewWithTag(window(), AllControlViewController::kInstructionsTag); }

    // The session-end steps that every log-out path takes.
    void expectSessionEnded()
    {
        // The login marker and the current id both go back to "0", while the phone number and the
        // password are kept for the next login.
        EXPECT_EQ(UserDefaults::standard().stringForKey(loginMarkerKey()), QStringLiteral("0"));
        EXPECT_EQ(defaultsValue(APP_LOGIN_USER_CURRENT_LOGIN_ID), QStringLiteral("0"));
        EXPECT_TRUE(LocalNotifications::scheduledLocalNotifications().isEmpty());
        EXPECT_TRUE(Session::instance()->selectedUserIdArr().isEmpty());
        EXPECT_EQ(defaultsValue(USER_LOGIN_TELNUMBER), kPhone);
        EXPECT_FALSE(Keychain::item(QString::fromLatin1(USER_LOGIN_PASSWORD)).isEmpty());
        EXPECT_NE(loginScreen(), nullptr);
        EXPECT_EQ(ViewTags::viewWithTag(window(), LoadingView::kTag), nullptr);
        EXPECT_EQ(instructions(), nullptr);
    }

    void confirmLogout()
    {
        clickTab(3);
        QTest::mouseClick(child<QPushButton>(mainScreen(), QStringLiteral("logoutBtn")), Qt::LeftButton);
        ASSERT_EQ(alertMessages(), QStringList{QStringLiteral("确认退出当前账号？")});
        EXPECT_EQ(AlertView::lastAlert()->buttonTitles(), (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
        // Index 0 is the "yes" button, which goes ahead with the logout.
        AlertView::lastAlert()->clickButtonAtIndex(0);
    }
};

TEST_F(MainScreen, tabsSwapThePagesAndSetWhetherTheScaleMayAnswerAndWhatPrints)
{
    launchMain();
    AllControlViewController* main = mainScreen();
    auto* home = child<HomeMainView>(main, QStringLiteral("homeMainV"));
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(mainScreenParts()->home()->canScale(), 1);
    // On the home page the scale may answer and all four observations are in place.
    EXPECT_EQ(scaleObservations(main), 4);
    EXPECT_TRUE(child<ImageView>(main, QStringLiteral("firstImageV"))->isHighlighted());
    saveScreenshot(QStringLiteral("main_home"));

    struct Step {
        int tab;
        qint32 canScale;
        quint64 typePrint;
        int observations;
    };
    // The settings page leaves the print type of the page before it.
    const Step steps[] = {{2, 0, 2, 0}, {3, 0, 2, 0}, {1, 0, 1, 0}, {3, 0, 1, 0}, {0, 1, 0, 4}, {1, 0, 1, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tab);
        clickTab(step.tab);
        const char* pages[] = {"homeMainV", "bodyAssessmentBgView", "bodyThinPlanBgView", "setBgView"};
        for (int i = 0; i < 4; ++i) {
            // A page not built yet counts as not visible.
            QWidget* page = child(main, QLatin1String(pages[i]));
            EXPECT_EQ(page && page->isVisible(), i == step.tab) << i;
        }
        EXPECT_EQ(mainScreenParts()->home()->canScale(), step.canScale);
        EXPECT_EQ(main->getTypePrint(), step.typePrint);
        EXPECT_EQ(scaleObservations(main), step.observations);
        const char* icons[] = {"firstImageV", "secondImageV", "thirdImageV", "fourImageV"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(child<ImageView>(main, QLatin1String(icons[i]))->isHighlighted(), i == step.tab);
        if (step.tab == 3)
            saveScreenshot(QStringLiteral("main_settings"));
    }

    // The home tab again while it shows: nothing changes.
    clickTab(0);
    // The pager's rebuild count is taken before the second home click and compared after it.
    const int rebuilds = home->pagerRebuildCount();
    clickTab(0);
    EXPECT_EQ(home->pagerRebuildCount(), rebuilds);
    EXPECT_EQ(scaleObservations(main), 4);
}

TEST_F(MainScreen, returningFromAPushedScreenReRegistersTheScaleObserversOnAnyPage)
{
    launchMain();
    AllControlViewController* main = mainScreen();
    clickTab(3);
    // Once covered, even from the settings page, the main screen drops its observers and scale
    // permission; popping back restores both and records a begin event.
    main->navigationController()->pushViewController(new Pushed, false);
    EXPECT_EQ(scaleObservations(main), 0);
    EXPECT_EQ(mainScreenParts()->home()->canScale(), 0);
    main->navigationController()->popViewControllerAnimated(false);
    EXPECT_EQ(scaleObservations(main), 4);
    EXPECT_EQ(mainScreenParts()->home()->canScale(), 1);
    EXPECT_EQ(AnalyticsClient::shared().events().last(), QStringLiteral("begin:AllControlViewController"));
}

TEST_F(MainScreen, theFirstUseOverlayShowsOnceEverAlsoAfterLogoutAndLogin)
{
    launchMain(false);
    QWidget* overlay = instructions();
    ASSERT_NE(overlay, nullptr);
    saveScreenshot(QStringLiteral("main_first_use"));
    QTest::mouseClick(child<QPushButton>(overlay, QStringLiteral("instructionsKnownBtn")), Qt::LeftButton);
    // Time is advanced 600 ms before checking that the overlay has gone.
    advance(600);
    EXPECT_EQ(instructions(), nullptr);
    EXPECT_EQ(defaultsValue(USER_FIRST_USING_APP_MASK), QStringLiteral("12"));

    // Logs out locally, then back in; the saved mask keeps the overlay away on the new main
    // screen.
    mainScreen()->convertToTheLogin();
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-1"))));
    logIn(kPhone, QStringLiteral("abc123"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainScreen() != nullptr; }, 5000));
    EXPECT_EQ(instructions(), nullptr);
}

TEST_F(MainScreen, theNoNetworkViewLiesOnceOverAPage)
{
    launchMain();
    AllControlViewController* main = mainScreen();
    QWidget* plan = child(main, QStringLiteral("bodyThinPlanBgView"));
    main->showNoNetWorkViewSuperView(plan);
    // A second call adds no second view over the same page.
    main->showNoNetWorkViewSuperView(plan);
    EXPECT_EQ(plan->findChildren<NoNetworkView*>().size(), 1);
    // Its detail action pushes one screen, so the root stack holds two.
    plan->findChild<NoNetworkView*>()->gotoDetailClicked();
    EXPECT_EQ(rootStack().size(), 2);
}

TEST_F(MainScreen, logoutThroughTheBackendEndsTheSessionAndShowsANewLoginScreen)
{
    launchMain();
    backend().on(kLogoutPath, StubReply::envelope(0));
    QPointer<AllControlViewController> main = mainScreen();
    confirmLogout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loginScreen() != nullptr; }, 5000));
    expectSessionEnded();
    ASSERT_EQ(backend().countTo(kLogoutPath), 1);
    EXPECT_EQ(backend().requestsTo(kLogoutPath)[0].method, QStringLiteral("POST"));
    // The logout is a POST carrying the user id as a header.
    EXPECT_EQ(backend().requestsTo(kLogoutPath)[0].header("userid"), QByteArray("1024"));
    // The old main screen leaves no observations behind.
    EXPECT_EQ(NotificationCenter::defaultCenter().observationCount(main), 0);
    // The login screen fills in the stored phone number when its file exists.
    SaveFileManager::writeDictToLocalDocumentPath({{QStringLiteral("isRememberPassword"), QStringLiteral("1")}},
                                                  QStringLiteral("isRememberPassword"));
    AppScreens::showLoginScreen();
    EXPECT_EQ(child<QLineEdit>(loginScreen(), QStringLiteral("telTextField"))->text(), kPhone);
}

// 否 answers it, and so do Escape and Return: though 是 comes first, no key presses it.
TEST_F(MainScreen, answeringNoToTheLogoutQuestionByTapOrKeyChangesNothing)
{
    launchMain();
    clickTab(3);
    // The page scrolled to its last row, 退出.
    auto* page = child<ScrollView>(mainScreen(), QStringLiteral("setScrollView"));
    // Scrolls to the bottom so the logout row can be tapped through the window; qMax keeps the
    // offset at 0 when the content is shorter than the page, while content 900 high on a page 600
    // high gives 300.
    page->setContentOffset(QPoint(0, qMax(0, page->contentSize().height() - page->height())));
    // A tap on the second button, then Escape, then Return; none of them may log out.
    const std::function<void()> answers[] = {
        [] { tapThroughWindow(child(AlertView::lastAlert(), QStringLiteral("alertButton1"))); },
        [this] { QTest::keyClick(window()->windowHandle(), Qt::Key_Escape); },
        [this] { QTest::keyClick(window()->windowHandle(), Qt::Key_Return); },
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        tapThroughWindow(child<QPushButton>(mainScreen(), QStringLiteral("logoutBtn")));
        ASSERT_EQ(alertMessages(), QStringList{QStringLiteral("确认退出当前账号？")});
        answers[i]();
        // Gives any delayed reaction time to run before the checks.
        QTest::qWait(100);
        EXPECT_TRUE(alertMessages().isEmpty());
        EXPECT_EQ(backend().countTo(kLogoutPath), 0);
        ASSERT_NE(mainScreen(), nullptr);
        EXPECT_EQ(UserDefaults::standard().stringForKey(loginMarkerKey()), QStringLiteral("1"));
    }
}

TEST_F(MainScreen, aFailedLogoutKeepsTheSession)
{
    struct Case {
        StubReply reply;
        QString message;
    };
    const Case cases[] = {
        {StubReply::envelope(5, QJsonValue::Undefined, QStringLiteral("退出失败")), QStringLiteral("退出失败")},
        {StubReply::dropConnection(), QStringLiteral("网络请求失败，请检查您的网络设置！")},
    };
    launchMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        backend().clearScripts();
        backend().on(kLogoutPath, c.reply);
        confirmLogout();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alertMessages().isEmpty(); }, 5000));
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        dismissAlerts();
        EXPECT_NE(mainScreen(), nullptr);
        EXPECT_EQ(ViewTags::viewWithTag(mainScreen(), LoadingView::kTag), nullptr);
        EXPECT_EQ(UserDefaults::standard().stringForKey(loginMarkerKey()), QStringLiteral("1"));
    }
}

TEST_F(MainScreen, onTheRestoredScreenAnExpiredTokenRunsTheSilentReLoginAndTheLogoutRepeats)
{
    launchMain();
    // Status 3 to the first logout, made with token "0", sets off a re-login with the stored phone
    // and decrypted password; the repeat carries "tok-new" and then succeeds.
    backend().on(kLogoutPath, StubReply::envelope(3));
    backend().on(kLogoutPath, StubReply::envelope(0));
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
    confirmLogout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loginScreen() != nullptr; }, 5000));
    const auto logouts = backend().requestsTo(kLogoutPath);
    ASSERT_EQ(logouts.size(), 2);
    EXPECT_EQ(logouts[0].header("ut"), QByteArray("0"));
    EXPECT_EQ(logouts[1].header("ut"), QByteArray("tok-new"));
    const auto relogin = backend().requestsTo(kLoginPath);
    ASSERT_EQ(relogin.size(), 1);
    EXPECT_EQ(relogin[0].queryValue(QStringLiteral("phone")), kPhone);
    EXPECT_EQ(DevKeys::decrypt(relogin[0].queryValue(QStringLiteral("pwd"))), QByteArray("abc123"));
    expectSessionEnded();
}

TEST_F(MainScreen, aRefusedReLoginShowsANewLoginScreenWithNoOverlayLeftOverIt)
{
    launchMain(false);
    ASSERT_NE(instructions(), nullptr);
    // A request whose loading view outlives the screen is answered with status 3, and the re-login
    // is refused.
    const QString path = NetworkURLManager::getUserTestHistoryListURL().path();
    backend().on(path, StubReply::envelope(3));
    backend().on(kLoginPath, StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("密码错误")));
    int successes = 0;
    ScreenRequest::get(
        mainScreen(), NetworkURLManager::getUserTestHistoryListURL().toString(),
        {{QStringLiteral("userid"), QStringLiteral("1024")}}, [&](const QJsonObject&) { ++successes; },
        ScreenRequest::outliving(QStringLiteral("正在加载，请稍候...")));
    ASSERT_NE(ViewTags::viewWithTag(window(), LoadingView::kTag), nullptr);
    // The new login screen appears with the overlay and loading view gone and no alert shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loginScreen() != nullptr; }, 5000));
    QTest::qWait(100);
    expectSessionEnded();
    EXPECT_EQ(successes, 0);
    // The request is never repeated and its success handler never runs.
    EXPECT_EQ(backend().countTo(path), 1);
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(MainScreen, error1002ForTheAccountItselfEndsTheSession)
{
    launchMain();
    // Removal of the signed-in account ends the session locally, with no logout request and no
    // alert.
    UserRemoval::cleanTheCancelAccount(QStringLiteral("1024"));
    expectSessionEnded();
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_EQ(backend().countTo(kLogoutPath), 0);
}

TEST_F(MainScreen, error1002ForAnotherUserDropsThemFromTheHomePagerWithANotice)
{
    launchMain();
    AllControlViewController* main = mainScreen();
    Session::instance()->setCurrentID(QStringLiteral("77"));
    // Views "77" on the third pager page before the removal.
    child<HomeMainView>(main, QStringLiteral("homeMainV"))->setRealCurrentPage(2);
    const int rebuilds = child<HomeMainView>(main, QStringLiteral("homeMainV"))->pagerRebuildCount();
    clickTab(3);

    UserRemoval::cleanTheCancelAccount(QStringLiteral("77"));

    // The notice names the removed user; the selection and its file keep only "88", the view
    // returns to "1024" on page 0 with a rebuilt pager, and the session stays.
    ASSERT_EQ(alertMessages(), QStringList{QStringLiteral("账户：李四 已经注销！")});
    EXPECT_EQ(AlertView::lastAlert()->tag(), AllControlViewController::kBackToHomeAlertTag);
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), QStringList{QStringLiteral("88")});
    const auto file = SaveFileManager::getDataDictionaryFromDocumentPath(QStringLiteral("USER_SELECT_LOW_USERS_PATH1024"));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->value(QStringLiteral("1024")).toStringList(), QStringList{QStringLiteral("88")});
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("1024"));
    EXPECT_EQ(child<HomeMainView>(main, QStringLiteral("homeMainV"))->realCurrentPage(), 0);
    EXPECT_GT(child<HomeMainView>(main, QStringLiteral("homeMainV"))->pagerRebuildCount(), rebuilds);
    EXPECT_EQ(UserDefaults::standard().stringForKey(loginMarkerKey()), QStringLiteral("1"));

    // "确认" goes back to the home page.
    AlertView::lastAlert()->clickButtonAtIndex(0);
    EXPECT_TRUE(child<HomeMainView>(main, QStringLiteral("homeMainV"))->isVisible());
    EXPECT_EQ(mainScreenParts()->home()->canScale(), 1);
}

TEST_F(MainScreen, endingASessionUnderARegistrationPopsBackOnlyOnTheBackToLoginPath)
{
    launchMain();
    // backToLogin pops back to the existing login screen and keeps it; convertToTheLogin replaces
    // it, so the old one is deleted. Either way the root stack holds one screen.
    for (bool local : {false, true}) {
        SCOPED_TRACE(local);
        // Registration step 2 pushes a main screen over its login screen.
        AppScreens::showLoginScreen();
        QPointer<LoginViewController> login = loginScreen();
        auto* main = new AllControlViewController;
        AppScreens::setMainScreen(main);
        login->navigationController()->pushViewController(main, false);
        if (local)
            main->convertToTheLogin();
        else
            main->backToLogin();
        advance(1000);
        // Runs pending deleteLater calls so the QPointer reflects a deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(login.isNull(), local);
        EXPECT_EQ(rootStack().size(), 1);
        EXPECT_NE(loginScreen(), nullptr);
    }
}

TEST_F(MainScreen, aCoachActivationFollowedByAnExpiredSessionStillOpensTheClientList)
{
    launchMain();
    AllControlViewController* main = mainScreen();
    const QString path = NetworkURLManager::getCoachGetAllUsersURL().path();
    backend().on(path, StubReply::envelope(3));
    backend().on(path, StubReply::envelope(0, QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("501")},
                                                                     {QStringLiteral("username"), QStringLiteral("王五")}}}));
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
    // With the flag set, the push and pop make the main screen reappear, and it then asks for the
    // coach's clients.
    mainScreenParts()->coach()->setIsGotoTheUserManagerController(1);
    main->navigationController()->pushViewController(new Pushed, false);
    main->navigationController()->popViewControllerAnimated(false);
    // Cleared as the request goes out: the repeat after the re-login is the request's own.
    EXPECT_EQ(mainScreenParts()->coach()->isGotoTheUserManagerController(), 0);
    // Status 3, a re-login with "tok-new", then a repeat for "1024" that stores client "501" and
    // opens the account-manager screen with no loading view left.
    ASSERT_TRUE(QTest::qWaitFor([&] { return CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("501")).has_value(); }, 5000));
    const auto sends = backend().requestsTo(path);
    ASSERT_EQ(sends.size(), 2);
    EXPECT_EQ(sends[1].queryValue(QStringLiteral("ut")), QStringLiteral("tok-new"));
    EXPECT_EQ(sends[1].queryValue(QStringLiteral("userid")), QStringLiteral("1024"));
    EXPECT_TRUE(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("501")).has_value());
    EXPECT_EQ(main->navigationController()->topViewController()->objectName(), QStringLiteral("UserAccountManageViewController"));
    EXPECT_EQ(ViewTags::viewWithTag(main, LoadingView::kTag), nullptr);
}
