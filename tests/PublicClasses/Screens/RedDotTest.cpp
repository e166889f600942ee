/*
 * Tests the unread-message red dot on the main screen. showRedDot posts the remote-notification
 * name each time. On the first push it plays the recorded sound once, builds the settings page
 * hidden if it is missing, and adds dots tagged 335 on the tab bar and 336 on the settings
 * notification row; closeRedDot removes them. The unread check reads Message_HasMessage from the
 * stub and lights, clears or keeps the dots by the answer, renewing the session on status 3.
 * SystemSound records plays during each test and is reset in TearDown.
 */
#include "support/LaunchTestCase.h"
#include "support/LogCapture.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/State/UnreadMessages.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/Keychain.h"
#include "platform/LocalNotifications.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemSound.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QPushButton>
#include <QTest>

namespace {
namespace red_dot_test {

const QString kLoginId = QStringLiteral("1024");
const QString kHasMessagePath = QString::fromLatin1(BackendPath::Message_HasMessage);

// Counts the posts of the red dot's notification.
class Posts : public QObject {
public:
    // The lambda counts every post of the notification for as long as this object lives.
    Posts()
    {
        NotificationCenter::defaultCenter().addObserver(
            this, QString::fromLatin1(USER_RECIVE_REMOTE_NOTIFICATION_NAME), [this](const Notification&) { ++count; });
    }
    int count = 0;
};

// Only plays recorded under exactly this name count, so other sounds played during a test don't
// affect the number.
int vibrations()
{
    int n = 0;
    for (const SystemSound::Play& play : SystemSound::recordedPlays())
        n += play.name == QLatin1String("system:4095") ? 1 : 0;
    return n;
}

} // namespace red_dot_test
} // namespace

using namespace red_dot_test;

class RedDot : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        // With the recording kind, plays are kept for recordedPlays instead of being sounded;
        // TearDown clears both the kind and the recording.
        SystemSound::setConfiguredKind(SystemSound::Kind::Recording);
        rememberLogin(kLoginId);
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        UserInfoDetailModel me;
        me.setUser_id(kLoginId);
        me.setUser_name(QStringLiteral("张三"));
        me.setUser_userType(QStringLiteral("0"));
        CoreDataManager::manager()->addIntoDataSource(me);
    }
    void TearDown() override
    {
        SystemSound::setConfiguredKind(std::nullopt);
        SystemSound::resetRecording();
        LaunchTestCase::TearDown();
    }
    void launchMain()
    {
        launch();
        ASSERT_NE(mainScreen(), nullptr);
    }
    void openSettings() { QTest::mouseClick(mainScreen()->getTabBar()->itemButton(3), Qt::LeftButton); }
    QWidget* tabDot() const { return ViewTags::viewWithTag(mainScreen()->getTabBar(), 335); }
    QWidget* rowDot() const
    {
        SetingMainView* page = mainScreen()->getSetingMainView();
        return page ? ViewTags::viewWithTag(page->notificationBtn, 336) : nullptr;
    }
    // The whole window is searched, so a duplicate dot anywhere would raise the count above two.
    int dotCount() const
    {
        int n = 0;
        for (QWidget* w : window()->findChildren<QWidget*>())
            n += (ViewTags::tag(w) == 335 || ViewTags::tag(w) == 336) ? 1 : 0;
        return n;
    }
};

TEST_F(RedDot, aFirstPushBuildsTheHiddenSettingsPageVibratesOnceAndLightsBothDots)
{
    // Stored reminders and no refresh yet: the page's first build reschedules.
    UserDefaults::standard().setObject(QStringLiteral("1"), kLoginId + QLatin1String(USER_SET_NOTIFY_ON_OFF));
    UserDefaults::standard().setObject(QStringLiteral("7:30"), kLoginId + QLatin1String(USER_SET_NOTIFY_TIME_NAME));
    UserDefaults::standard().setObject(QStringLiteral("0:2:4"),
                                       kLoginId + QLatin1String(USER_SET_NOTIFY_REPEAT_WEEK_NAME));
    launchMain();
    Posts posts;
    // No settings page exists until the first push builds one.
    ASSERT_EQ(mainScreen()->getSetBgView(), nullptr);

    mainScreen()->showRedDot();
    EXPECT_EQ(posts.count, 1);
    EXPECT_EQ(vibrations(), 1);
    ASSERT_NE(tabDot(), nullptr);
    ASSERT_NE(rowDot(), nullptr);
    ASSERT_NE(mainScreen()->getSetBgView(), nullptr);
    EXPECT_TRUE(mainScreen()->getSetBgView()->isHidden());
    const QList<LocalNotification> reminders = LocalNotifications::scheduledLocalNotifications();
    ASSERT_EQ(reminders.size(), 3);
    for (const LocalNotification& n : reminders)
        EXPECT_EQ(n.fireDate.time(), QTime(7, 30));

    // A second push: posted again, nothing else.
    mainScreen()->showRedDot();
    EXPECT_EQ(posts.count, 2);
    EXPECT_EQ(vibrations(), 1);
    EXPECT_EQ(dotCount(), 2);

    // The tab then shows the page that was built, with its dot.
    QWidget* built = mainScreen()->getSetBgView();
    // Opening the tab sends the unread check; an answer of 2 keeps the dots lit.
    backend().on(kHasMessagePath, StubReply::envelope(0, 2));
    openSettings();
    // The tab reuses the widget built hidden by the push instead of building a new one.
    EXPECT_EQ(mainScreen()->getSetBgView(), built);
    EXPECT_FALSE(built->isHidden());
    EXPECT_TRUE(rowDot()->isVisible());
    saveScreenshot(QStringLiteral("settings_red_dots"));

    mainScreen()->closeRedDot();
    EXPECT_EQ(rowDot(), nullptr);
    EXPECT_EQ(tabDot(), nullptr);
}

TEST_F(RedDot, closingADotNeverLitChangesNothing)
{
    launchMain();
    mainScreen()->closeRedDot();
    EXPECT_EQ(mainScreen()->getSetBgView(), nullptr);
    EXPECT_EQ(dotCount(), 0);
}

TEST_F(RedDot, theUnreadCheckLightsOrClearsByTheAnswer)
{
    launchMain();
    // Unread given as the text "3" lights the dots just like a number, and 0 clears them. A server
    // error alerts its message and leaves the dots as they were; a transport failure only logs and
    // changes nothing.
    struct Case {
        const char* name;
        StubReply reply;
        bool litBefore;
        bool litAfter;
        const char* alert; // nullptr: none
    };
    const Case cases[] = {
        {"7 unread", StubReply::envelope(0, 7), false, true, nullptr},
        {"unread as text", StubReply::envelope(0, QStringLiteral("3")), false, true, nullptr},
        {"none", StubReply::envelope(0, 0), true, false, nullptr},
        {"server error", StubReply::envelope(5, QJsonValue::Undefined, QStringLiteral("服务器忙")), true, true,
         "服务器忙"},
        {"transport failure", StubReply::dropConnection(), true, true, nullptr},
        {"transport failure, unlit", StubReply::dropConnection(), false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dot state is set before each check, so every case starts from a known lit or unlit
        // state.
        if (c.litBefore)
            mainScreen()->showRedDot();
        else
            mainScreen()->closeRedDot();
        backend().clearScripts();
        backend().on(kHasMessagePath, c.reply);
        LogCapture log;
        UnreadMessages::checkServerNotificationCenter();
        // Until the answer has been acted on: a change, an alert or the failure's line.
        const auto answered = [&] {
            return (rowDot() != nullptr) != c.litBefore || !alertMessages().isEmpty()
                   || log.count(QStringLiteral("the unread-message check failed on the network")) > 0;
        };
        ASSERT_TRUE(QTest::qWaitFor(answered, 5000));
        EXPECT_EQ(rowDot() != nullptr, c.litAfter);
        EXPECT_EQ(tabDot() != nullptr, c.litAfter);
        EXPECT_EQ(alertMessages(), c.alert ? QStringList{QString::fromUtf8(c.alert)} : QStringList());
        dismissAlerts();
    }
}

TEST_F(RedDot, anExpiredSessionIsRenewedSilentlyAndTheCheckAskedOnceMore)
{
    UserDefaults::standard().setObject(QStringLiteral("13800000000"), QString::fromLatin1(USER_LOGIN_TELNUMBER));
    Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
    launchMain();
    const QString loginPath = QString::fromLatin1(BackendPath::User_LoginExt);
    backend().on(loginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
    // The first check gets status 3, which leads to one login; the repeat gets 4 unread and lights
    // the dots.
    backend().on(kHasMessagePath, StubReply::envelope(3));
    backend().on(kHasMessagePath, StubReply::envelope(0, 4));
    // Requests are cleared after launch so that the counts cover only this check.
    backend().clearRequests();

    UnreadMessages::checkServerNotificationCenter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowDot() != nullptr; }, 5000));
    EXPECT_EQ(backend().countTo(loginPath), 1);
    EXPECT_EQ(backend().countTo(kHasMessagePath), 2);
    // The repeat went out with the renewed session.
    EXPECT_EQ(backend().requestsTo(kHasMessagePath).value(1).header("ut"), QByteArray("tok-new"));
    EXPECT_NE(tabDot(), nullptr);
    EXPECT_TRUE(alertMessages().isEmpty());
}
