/*
 * Launches the app under different stored states and checks what startup does. A first launch with
 * an older login marker wipes the documents folder and the marker keys but keeps the phone number.
 * It registers the sharing kits, analytics and notifications, and shows a four-page guide over the
 * login screen until that guide's start button is pressed. The other tests cover an update while
 * logged in, a remembered login opening the main screen with the restored session, bad selection
 * files, marker zero, and app life-cycle events. The fixture helpers find the guide by object name
 * and read each page's picture and each page dot through view tags.
 */
#include "support/LaunchTestCase.h"

#include "App/AppStartup.h"
#include "Account/LoginViewController.h"
#include "Measure/BluetoothConnectingView.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/GuideMainView.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "platform/AnalyticsClient.h"
#include "platform/AppPaths.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/PhoneApplication.h"
#include "platform/PhoneWindow.h"
#include "platform/PushClient.h"
#include "platform/ServiceKeys.h"
#include "platform/ShareKits.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Lists the documents folder without the dot entries, so an empty list means files and folders
// alike were removed.
QStringList documentsEntries()
{
    return QDir(AppPaths::documentsPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Writes a one-byte file. A failing ASSERT here leaves only this helper, so the calling test goes
// on.
void writeDocument(const QString& name)
{
    QFile file(AppPaths::documentsPath() + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// In these tests a userType of "1" marks the coach, as the remembered-login case table shows.
UserInfoDetailModel profile(const QString& id, const QString& name, const QString& userType)
{
    UserInfoDetailModel model;
    model.setUser_id(id);
    model.setUser_name(name);
    model.setUser_userType(userType);
    return model;
}

} // namespace

class StartUp : public LaunchTestCase {
protected:
    // Null when no widget has that name, which is how the tests check that the guide is gone.
    ScrollView* guide() const { return child<ScrollView>(window(), QStringLiteral("guideScrollView")); }
    // The picture is null until the page's image has been read, so it shows which pages have
    // loaded.
    static QPixmap picture(GuideMainView* page) { return child<ImageView>(page, QStringLiteral("myImageView"))->image(); }
    // Direct children only, so views nested inside a page are not counted; the list is empty once
    // the guide is gone.
    QList<GuideMainView*> guidePages() const
    {
        return guide() ? guide()->contentView()->findChildren<GuideMainView*>(QString(), Qt::FindDirectChildrenOnly)
                     : QList<GuideMainView*>();
    }
    // The dot container is found by kGuideTag and dot i by kFirstGuideDotTag + i; with no
    // container the loop never runs and the list is empty.
    QList<bool> dotsHighlighted() const
    {
        QList<bool> states;
        QWidget* dots = ViewTags::viewWithTag(window()->rootViewController(), AppStartup::kGuideTag);
        for (int i = 0; dots && i < AppStartup::kGuidePages; ++i)
            states << qobject_cast<ImageView*>(ViewTags::viewWithTag(dots, AppStartup::kFirstGuideDotTag + i))
                          ->isHighlighted();
        return states;
    }
};

TEST_F(StartUp, firstLaunchWipesThenShowsTheGuideOverTheLoginScreenUntilItsStartButton)
{
    // What an older version left: its marker, a store file and a plist; the
    // phone number survives the wipe.
    UserDefaults::standard().setObject(QStringLiteral("1"), QString::fromLatin1(APP_LOGIN_SUCESS_SVAE_MSG) + "1.9");
    setDefault(USER_LOGIN_TELNUMBER, QStringLiteral("13800000000"));
    writeDocument(QStringLiteral("UserInfo.sqlite"));
    QDir().mkpath(AppPaths::documentsPath() + QStringLiteral("/cache"));

    launch();

    // The wipe removes the store file and the cache folder alike.
    EXPECT_TRUE(documentsEntries().isEmpty());
    for (const QString& key : UserDefaults::standard().allKeys())
        EXPECT_FALSE(key.contains(QLatin1String(APP_LOGIN_SUCESS_SVAE_MSG))) << key.toStdString();
    EXPECT_EQ(defaultsValue(USER_LOGIN_TELNUMBER), QStringLiteral("13800000000"));
    // The same launch also starts analytics, registers both sharing kits with the ServiceKeys
    // values and registers for remote notifications.
    EXPECT_TRUE(AnalyticsClient::shared().isStarted());
    EXPECT_EQ(WeChatKit::shared().appId(), ServiceKeys::weChatAppId());
    EXPECT_EQ(WeChatKit::shared().appDescription(), QStringLiteral("悦衡"));
    // The kit's debug mode only in debug builds.
#ifndef NDEBUG
    EXPECT_TRUE(WeiboKit::shared().isDebugMode());
#else
    EXPECT_FALSE(WeiboKit::shared().isDebugMode());
#endif
    EXPECT_EQ(WeiboKit::shared().appKey(), ServiceKeys::weiboAppKey());
    EXPECT_EQ(PhoneApplication::shared().registeredNotificationTypes(), 7);
    EXPECT_TRUE(PhoneApplication::shared().isRegisteredForRemoteNotifications());

    ASSERT_NE(loginScreen(), nullptr);
    const QList<GuideMainView*> pages = guidePages();
    ASSERT_EQ(pages.size(), 4);
    const QStringList headlines{QStringLiteral("更专业"), QStringLiteral("更懂你"), QStringLiteral("更健康"),
                                QStringLiteral("更亲近")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(child<QLabel>(pages[i], QStringLiteral("topLabel"))->text(), headlines[i]);
        // Only the shown page's picture is read at launch.
        EXPECT_EQ(picture(pages[i]).isNull(), i != 0) << i;
        EXPECT_EQ(child<QPushButton>(pages[i], QStringLiteral("bottomBtn"))->isVisible(), i == 3) << i;
        // Pages sit side by side 320 apart, so page i is at x = i * 320, the last one at 960.
        EXPECT_EQ(pages[i]->x(), i * 320);
    }
    // Read at the size it is shown, not at the 640 by 660 it is drawn in.
    EXPECT_EQ(picture(pages[0]).size(),
              QSize(640, 660).scaled(GuideMainView::pictureFrame(pages[0]->rect()).size(), Qt::KeepAspectRatio));
    EXPECT_EQ(child<QLabel>(pages[2], QStringLiteral("bottomLabel"))->text(), QStringLiteral("80%营养+20%运动=真正健康"));
    EXPECT_FALSE(child<QLabel>(pages[2], QStringLiteral("bottomLabel1"))->isVisible());
    EXPECT_EQ(child<QLabel>(pages[3], QStringLiteral("bottomLabel1"))->text(), QStringLiteral("为家人保驾护航"));
    EXPECT_EQ(dotsHighlighted(), (QList<bool>{true, false, false, false}));
    saveScreenshot(QStringLiteral("startup_guide_page1"));

    // Swiping twice to the third page: only dot 2 is lit.
    ScrollView* guide = this->guide();
    // Each 200-pixel leftward drag turns one page, so two drags give an offset of 2 * 320 = 640,
    // page index 2.
    guide->dragBy(-200);
    guide->dragBy(-200);
    EXPECT_EQ(guide->contentOffset().x(), 640);
    EXPECT_EQ(dotsHighlighted(), (QList<bool>{false, false, true, false}));
    // Each page a drag brought into view had its picture by then; the last is
    // still to come.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(picture(pages[i]).isNull()) << i;
    EXPECT_TRUE(picture(pages[3]).isNull());
    // A short drag does not turn the page.
    guide->dragBy(-30);
    EXPECT_EQ(guide->contentOffset().x(), 640);
    guide->dragBy(-200);
    EXPECT_FALSE(picture(pages[3]).isNull());
    saveScreenshot(QStringLiteral("startup_guide_page4"));

    QTest::mouseClick(child<QPushButton>(pages[3], QStringLiteral("bottomBtn")), Qt::LeftButton);
    // One second lets the guide's fade finish before the test checks that it is removed and that
    // the first-use flag is stored as "1".
    advance(1000);
    EXPECT_EQ(appStartup()->guideScrollView(), nullptr);
    EXPECT_EQ(ViewTags::viewWithTag(window(), AppStartup::kGuideTag), nullptr);
    EXPECT_EQ(defaultsValue(USER_FIRST_USING_APP), QStringLiteral("1"));
    EXPECT_TRUE(child<QPushButton>(loginScreen(), QStringLiteral("loginBtn"))->isVisible());
    EXPECT_EQ(PhoneApplication::shared().statusBarStyle(), PhoneApplication::StatusBarStyle::Default);
    saveScreenshot(QStringLiteral("startup_login"));
}

// With the first-use flag already set, the old marker still causes a wipe, but the guide is not
// shown.
TEST_F(StartUp, anUpdateWhileLoggedInWipesAndShowsTheLoginScreenWithoutTheGuide)
{
    UserDefaults::standard().setObject(QStringLiteral("1"), QString::fromLatin1(APP_LOGIN_SUCESS_SVAE_MSG) + "1.9");
    setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
    CoreDataManager::manager()->addIntoDataSource(profile(QStringLiteral("1024"), QStringLiteral("张三"), "0"));
    SaveFileManager::writeDictToLocalDocumentPath({{QStringLiteral("1024"), QStringList{QStringLiteral("7")}}},
                                                  QStringLiteral("USER_SELECT_LOW_USERS_PATH1024"));

    launch();

    EXPECT_TRUE(documentsEntries().isEmpty());
    EXPECT_TRUE(UserDefaults::standard().stringForKey(QString::fromLatin1(APP_LOGIN_SUCESS_SVAE_MSG) + "1.9").isNull());
    EXPECT_NE(loginScreen(), nullptr);
    EXPECT_EQ(guide(), nullptr);
    // The store opens afresh after the wipe.
    EXPECT_FALSE(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("1024")).has_value());
    CoreDataManager::manager()->addIntoDataSource(profile(QStringLiteral("5"), QStringLiteral("李四"), "0"));
    EXPECT_TRUE(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("5")).has_value());
}

TEST_F(StartUp, aRememberedLoginOpensTheMainScreenAtOnceWithTheRestoredSession)
{
    struct Case {
        const char* userType;
        bool coach;
    };
    // TearDown then SetUp gives each case a fresh fixture; on the first pass this replaces the
    // fixture's own initial setup.
    for (const Case& c : {Case{"1", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.userType);
        TearDown();
        SetUp();
        rememberLogin(QStringLiteral("1024"));
        CoreDataManager::manager()->addIntoDataSource(profile(QStringLiteral("1024"), QStringLiteral("张三"), c.userType));
        // The selection file maps the login id to the selected ids, which the session must restore
        // in order.
        SaveFileManager::writeDictToLocalDocumentPath(
            {{QStringLiteral("1024"), QStringList{QStringLiteral("77"), QStringLiteral("88")}}},
            QStringLiteral("USER_SELECT_LOW_USERS_PATH1024"));

        launch();

        ASSERT_NE(mainScreen(), nullptr);
        EXPECT_EQ(AppScreens::mainScreenAs<AllControlViewController>(), mainScreen());
        EXPECT_EQ(Session::instance()->token(), QStringLiteral("0"));
        EXPECT_EQ(Session::instance()->currentLoginID(), QStringLiteral("1024"));
        EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("1024"));
        EXPECT_EQ(Session::instance()->selectedUserIdArr(), (QStringList{QStringLiteral("77"), QStringLiteral("88")}));
        // The main screen empties the family list as it loads.
        EXPECT_TRUE(Session::instance()->familyUserIdArr().isEmpty());
        EXPECT_EQ(Session::instance()->isHaveAdminister(), c.coach);
        EXPECT_FALSE(Session::instance()->isFamilyManager());
        EXPECT_EQ(guide(), nullptr);
        // No wipe: the files are still there.
        EXPECT_TRUE(QFile::exists(documentsFile(QStringLiteral("USER_SELECT_LOW_USERS_PATH1024"))));
        // The coach entry is the coach's alone.
        EXPECT_EQ(child<QPushButton>(mainScreen(), QStringLiteral("addWaistLinesBtn"))->isVisible(), c.coach);
    }
}

TEST_F(StartUp, aMissingOrMalformedSelectionGivesAnEmptySelection)
{
    // These are no file, a file keyed by another id, and a plain string where a list belongs; each
    // must give an empty selection.
    const std::optional<QVariantMap> files[] = {
        std::nullopt,
        QVariantMap{{QStringLiteral("2048"), QStringList{QStringLiteral("77")}}},
        QVariantMap{{QStringLiteral("1024"), QStringLiteral("77")}},
    };
    for (const auto& file : files) {
        TearDown();
        SetUp();
        rememberLogin(QStringLiteral("1024"));
        CoreDataManager::manager()->addIntoDataSource(profile(QStringLiteral("1024"), QStringLiteral("张三"), "0"));
        if (file)
            SaveFileManager::writeDictToLocalDocumentPath(*file, QStringLiteral("USER_SELECT_LOW_USERS_PATH1024"));
        launch();
        ASSERT_NE(mainScreen(), nullptr);
        EXPECT_TRUE(Session::instance()->selectedUserIdArr().isEmpty());
        EXPECT_FALSE(Session::instance()->isHaveAdminister());
    }
}

TEST_F(StartUp, markerZeroShowsTheLoginScreenWithoutWiping)
{
    // Marker "0" with the first-use flag set opens the login screen and leaves the documents
    // folder as it is.
    UserDefaults::standard().setObject(QStringLiteral("0"), loginMarkerKey());
    setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
    writeDocument(QStringLiteral("isRememberPassword"));
    launch();
    EXPECT_NE(loginScreen(), nullptr);
    EXPECT_EQ(documentsEntries(), QStringList{QStringLiteral("isRememberPassword")});
}

TEST_F(StartUp, lifeCycleEventsDropTheLinkTellThePushClientAndRefreshTheScaleHint)
{
    // Before any login: badge and push client only.
    setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
    launch();
    EXPECT_TRUE(PushClient::shared().isRunning());
    // The badge is set before going to the background, so the zero after becoming active shows
    // that becoming active clears it.
    PhoneApplication::shared().setApplicationIconBadgeNumber(3);
    PhoneApplication::shared().enterBackground();
    EXPECT_EQ(PushClient::shared().backgroundCount(), 1);
    EXPECT_FALSE(PushClient::shared().isRunning());
    PhoneApplication::shared().becomeActive();
    EXPECT_EQ(PhoneApplication::shared().applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(PushClient::shared().isRunning());
    EXPECT_FALSE(PushClient::shared().runBackgroundEnabled());
    EXPECT_FALSE(PushClient::shared().lbsEnabled());

    // The window going away and coming back are the same two events.
    const int starts = PushClient::shared().startCount();
    window()->hide();
    EXPECT_EQ(PushClient::shared().backgroundCount(), 2);
    window()->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(PushClient::shared().startCount(), starts + 1);
}

TEST_F(StartUp, becomingActiveOnTheMainScreenShowsTheShakePromptWhileNoScaleIsLinked)
{
    rememberLogin(QStringLiteral("1024"));
    CoreDataManager::manager()->addIntoDataSource(profile(QStringLiteral("1024"), QStringLiteral("张三"), "0"));
    setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
    launch();
    ASSERT_NE(mainScreen(), nullptr);
    auto* hint = child<BluetoothConnectingView>(mainScreen(), QStringLiteral("bluetoothConnectingView"));
    ASSERT_NE(hint, nullptr);
    // Hiding the hint and setting its type first means its visibility afterwards can only come
    // from the return to active.
    hint->hide();
    hint->setViewType(0);
    PhoneApplication::shared().enterBackground();
    PhoneApplication::shared().becomeActive();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->hintText(), QStringLiteral("摇一摇再上秤哦~"));
}
