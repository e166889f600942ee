/*
 * Drives the weight-reminder settings through the launched main screen against a manual clock
 * fixed to Wednesday 16 December 2026 in the Asia/Shanghai zone. Each test writes per-login values
 * into UserDefaults, then opens the settings tab or calls the social part's rescheduling. It then
 * reads the scheduled local notifications back as fire date and weekly flag, and checks the
 * alerts, sounds and labels that follow. Stored weekdays count Monday as 0, so "0:2:4" means
 * Monday, Wednesday and Friday. Logout must clear both the schedules and the session's working
 * copies before another login reschedules.
 */
#include "support/LaunchTestCase.h"
#include "support/ScopedTimeZone.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "Social/WeightRemindRules.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/AlertView.h"
#include "platform/LocalNotifications.h"
#include "platform/PlatformClock.h"
#include "platform/SystemSound.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <ctime>

namespace {
namespace weight_remind_test {

const QString kLoginId = QStringLiteral("1024");


// Wednesday 16 December 2026 at h:m:s local time, and the days around it.
QDateTime wednesdayAt(int h, int m = 0, int s = 0, int plusDays = 0)
{
    return QDateTime(QDate(2026, 12, 16).addDays(plusDays), QTime(h, m, s));
}

void setClock(const QDateTime& at)
{
    // Manual mode is switched off before it is set again with the new instant, so the clock always
    // ends up manual at exactly the given time.
    PlatformClock::instance().setManual(false);
    PlatformClock::instance().setManual(true, at);
}

void storeFor(const QString& loginId, const char* key, const QString& value)
{
    // Settings are stored per login: the key is the login id followed by the constant's text, so
    // "1024" and "2048" never share a value.
    UserDefaults::standard().setObject(value, loginId + QLatin1String(key));
}

QString storedFor(const QString& loginId, const char* key)
{
    return UserDefaults::standard().stringForKey(loginId + QLatin1String(key));
}

// A notification reduced to what the schedule tests compare; the defaulted equality lets EXPECT_EQ
// compare whole lists.
struct Scheduled {
    QDateTime fireDate;
    bool weekly = false;
    bool operator==(const Scheduled&) const = default;
};

// GoogleTest finds this overload by name and uses it in failure messages, printing the ISO fire
// date followed by "weekly" or "once".
void PrintTo(const Scheduled& s, std::ostream* os)
{
    *os << s.fireDate.toString(Qt::ISODate).toStdString() << (s.weekly ? " weekly" : " once");
}

// Keeps the order in which LocalNotifications reports its schedule, so the expected lists below
// follow weekday order, not fire-date order.
QList<Scheduled> scheduled()
{
    QList<Scheduled> list;
    for (const LocalNotification& n : LocalNotifications::scheduledLocalNotifications())
        list.append({n.fireDate, n.repeatsWeekly});
    return list;
}

// Collects the "key" entry of each notification's userInfo, which tells which login a reminder was
// scheduled for.
QStringList markersScheduled()
{
    QStringList markers;
    for (const LocalNotification& n : LocalNotifications::scheduledLocalNotifications())
        markers << n.userInfo.value(QStringLiteral("key")).toString();
    return markers;
}

// Adds a user record for the login id to the data store, so the launched main screen finds an
// account to show.
void storeAccount(const QString& loginId)
{
    UserInfoDetailModel me;
    me.setUser_id(loginId);
    me.setUser_name(QStringLiteral("张三"));
    me.setUser_userType(QStringLiteral("0"));
    CoreDataManager::manager()->addIntoDataSource(me);
}

} // namespace weight_remind_test
} // namespace

using namespace weight_remind_test;

class WeightRemindOnTheMainScreen : public LaunchTestCase {
protected:
    // The clock is set before launch, so everything the launch schedules is measured from
    // Wednesday 06:00.
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        setClock(wednesdayAt(6));
        rememberLogin(kLoginId);
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        storeAccount(kLoginId);
    }
    void TearDown() override
    {
        // Clears the sound kind and the recorded plays, so a test that records sounds does not
        // leave plays for the next one.
        SystemSound::setConfiguredKind(std::nullopt);
        SystemSound::resetRecording();
        LaunchTestCase::TearDown();
    }

    void launchMain()
    {
        launch();
        ASSERT_NE(mainScreen(), nullptr);
    }
    // The settings page sits behind tab bar item 3; opening it is what refreshes and reschedules
    // the reminder in most tests.
    void openSettings() { QTest::mouseClick(mainScreen()->getTabBar()->itemButton(3), Qt::LeftButton); }
    SetingMainView* page() const { return mainScreen()->getSetingMainView(); }

    // Built with the fixture, before SetUp runs, so every local wall-clock time from wednesdayAt
    // maps to the same instant on any host.
    ScopedTimeZone zone{"Asia/Shanghai"};
};

TEST_F(WeightRemindOnTheMainScreen, theSettingsTabSchedulesFromTheStoredTimeAndWeekdays)
{
    struct Case {
        const char* name;
        QDateTime now;
        const char* time;
        const char* weekdays;
        QList<Scheduled> expected;
    };
    // With weekdays "0:2:4" at 06:00, Monday is 5 days ahead, Wednesday is today and Friday is 2
    // days ahead. At 08:00 today's 07:30 has passed, so Wednesday moves 7 days on. Empty weekdays
    // give a single one-shot reminder: today before 21:00, tomorrow after it, and none at exactly
    // 21:00.
    const Case cases[] = {
        {"Wednesday 06:00", wednesdayAt(6), "7:30", "0:2:4",
         {{wednesdayAt(7, 30, 0, 5), true}, {wednesdayAt(7, 30), true}, {wednesdayAt(7, 30, 0, 2), true}}},
        {"Wednesday 08:00: today's is next week", wednesdayAt(8), "7:30", "0:2:4",
         {{wednesdayAt(7, 30, 0, 5), true}, {wednesdayAt(7, 30, 0, 7), true}, {wednesdayAt(7, 30, 0, 2), true}}},
        {"never, before the time", wednesdayAt(20), "21:0", "", {{wednesdayAt(21), false}}},
        {"never, after the time", wednesdayAt(22), "21:0", "", {{wednesdayAt(21, 0, 0, 1), false}}},
        {"never, at the very second", wednesdayAt(21), "21:0", "", {}},
    };
    launchMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes the clock and the stored values again before showing the main screen,
        // so no case depends on what the one before it scheduled.
        setClock(c.now);
        storeFor(kLoginId, USER_SET_NOTIFY_ON_OFF, QStringLiteral("1"));
        storeFor(kLoginId, USER_SET_NOTIFY_TIME_NAME, QString::fromLatin1(c.time));
        storeFor(kLoginId, USER_SET_NOTIFY_REPEAT_WEEK_NAME, QString::fromLatin1(c.weekdays));
        AppScreens::showMainScreen();
        openSettings();
        EXPECT_EQ(scheduled(), c.expected);
        EXPECT_TRUE(page()->remindBtn->isChecked());
        for (const LocalNotification& n : LocalNotifications::scheduledLocalNotifications()) {
            EXPECT_EQ(n.alertBody, QStringLiteral("亲，一起悦衡吧"));
            EXPECT_EQ(n.soundName, LocalNotification::kDefaultSoundName);
            // Each reminder carries a marker built from the login id ("1024" here), which the
            // logout test uses to tell one account's reminders from another's.
            EXPECT_EQ(n.userInfo, (QVariantMap{{QStringLiteral("key"), QStringLiteral("plovanterix1024")}}));
        }
    }
}

TEST(WeightRemindTexts, timeAndWeekdayTexts)
{
    // Weekday texts come out in Monday-first order whatever the stored order, as "4:0:2" shows. An
    // empty value gives the "never" text and all seven days give the "every day" text.
    const struct {
        const char* value;
        const char* text;
    } weekdays[] = {
        {"5:6", "周六、周日"},
        {"0:1:2:3:4", "周一、周二、周三、周四、周五"},
        {"", "永不"},
        {"0:1:2:3:4:5:6", "每天"},
        {"4:0:2", "周一、周三、周五"},
    };
    for (const auto& c : weekdays) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(WeightRemind::weekdayText(WeightRemind::weekdayFlags(QString::fromLatin1(c.value))),
                  QString::fromUtf8(c.text));
    }
    const struct {
        const char* value;
        const char* text;
    } times[] = {{"8:5", "08:05"}, {"12:0", "12:00"}, {"8:00", "08:00"}, {"", "00:00"}, {"21:30", "21:30"}};
    for (const auto& c : times) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(WeightRemind::timeText(QString::fromLatin1(c.value)), QString::fromLatin1(c.text));
    }
}

TEST_F(WeightRemindOnTheMainScreen, aNewLoginGetsTheDefaultsStoredAndNoReminder)
{
    launchMain();
    openSettings();
    // Opening the settings for a login with nothing stored writes the defaults, 8:00 on all seven
    // days. The switch value stays unset, so no reminder is scheduled.
    EXPECT_EQ(storedFor(kLoginId, USER_SET_NOTIFY_TIME_NAME), QStringLiteral("8:00"));
    EXPECT_EQ(storedFor(kLoginId, USER_SET_NOTIFY_REPEAT_WEEK_NAME), QStringLiteral("0:1:2:3:4:5:6"));
    EXPECT_TRUE(storedFor(kLoginId, USER_SET_NOTIFY_ON_OFF).isNull());
    EXPECT_EQ(page()->timeLabel->text(), QStringLiteral("08:00"));
    EXPECT_EQ(page()->weekLabel->text(), QStringLiteral("每天"));
    EXPECT_FALSE(page()->remindBtn->isChecked());
    EXPECT_TRUE(scheduled().isEmpty());
    saveScreenshot(QStringLiteral("settings_reminder_defaults"));
}

TEST_F(WeightRemindOnTheMainScreen, theSwitchSchedulesWhatTheRowShowsAndStoresItsState)
{
    storeFor(kLoginId, USER_SET_NOTIFY_TIME_NAME, QStringLiteral("7:30"));
    // Only weekday 2 is stored, so the row reads Wednesday. With the clock at 06:00, turning the
    // switch on schedules today at 07:30 as a weekly reminder.
    storeFor(kLoginId, USER_SET_NOTIFY_REPEAT_WEEK_NAME, QStringLiteral("2"));
    launchMain();
    openSettings();
    EXPECT_EQ(page()->weekLabel->text(), QStringLiteral("周三"));

    QTest::mouseClick(page()->remindBtn, Qt::LeftButton);
    EXPECT_TRUE(page()->remindBtn->isChecked());
    EXPECT_EQ(storedFor(kLoginId, USER_SET_NOTIFY_ON_OFF), QStringLiteral("1"));
    EXPECT_EQ(scheduled(), (QList<Scheduled>{{wednesdayAt(7, 30), true}}));
    saveScreenshot(QStringLiteral("settings_reminder_on"));

    // Switching off stores "0" rather than removing the key, and removes every scheduled reminder.
    QTest::mouseClick(page()->remindBtn, Qt::LeftButton);
    EXPECT_FALSE(page()->remindBtn->isChecked());
    EXPECT_EQ(storedFor(kLoginId, USER_SET_NOTIFY_ON_OFF), QStringLiteral("0"));
    EXPECT_TRUE(scheduled().isEmpty());
}

TEST_F(WeightRemindOnTheMainScreen, aReminderReachingTheMainScreenVibratesAndAlertsButNotTheLoginScreen)
{
    SystemSound::setConfiguredKind(SystemSound::Kind::Recording);
    storeFor(kLoginId, USER_SET_NOTIFY_ON_OFF, QStringLiteral("1"));
    // The reminder is due at 06:01 and the clock starts at 06:00. So 59 seconds show nothing, and
    // the next second fires the alert and one recorded sound.
    storeFor(kLoginId, USER_SET_NOTIFY_TIME_NAME, QStringLiteral("6:01"));
    storeFor(kLoginId, USER_SET_NOTIFY_REPEAT_WEEK_NAME, QStringLiteral("2"));
    launchMain();
    openSettings();
    advance(59 * 1000);
    EXPECT_TRUE(alertMessages().isEmpty());
    advance(1000);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("亲，一起悦衡吧")});
    ASSERT_EQ(SystemSound::recordedPlays().size(), 1);
    EXPECT_EQ(SystemSound::recordedPlays().first().name, QStringLiteral("system:4095"));
    saveScreenshot(QStringLiteral("reminder_alert"));
    dismissAlerts();

    // Logged out: the reminders are gone; one that still arrives shows nothing.
    mainScreen()->convertToTheLogin();
    ASSERT_NE(loginScreen(), nullptr);
    EXPECT_TRUE(scheduled().isEmpty());
    LocalNotification stray;
    // A notification scheduled by hand after logout carries no login marker. Letting it fire must
    // add no alert and no second sound play.
    stray.fireDate = PlatformClock::instance().now().addSecs(60);
    stray.alertBody = QStringLiteral("亲，一起悦衡吧");
    LocalNotifications::scheduleLocalNotification(stray);
    advance(61 * 1000);
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_EQ(SystemSound::recordedPlays().size(), 1);
}

// Rescheduling before the settings tab was opened (as a red dot builds the
// page first) must not schedule from empty working copies at 00:00.
TEST_F(WeightRemindOnTheMainScreen, reschedulingBeforeAnyRefreshUsesTheStoredValues)
{
    storeFor(kLoginId, USER_SET_NOTIFY_ON_OFF, QStringLiteral("1"));
    storeFor(kLoginId, USER_SET_NOTIFY_TIME_NAME, QStringLiteral("7:30"));
    storeFor(kLoginId, USER_SET_NOTIFY_REPEAT_WEEK_NAME, QStringLiteral("0:2:4"));
    launchMain();
    // The session's working copy of the time is still empty here, which proves the rescheduling
    // below reads the stored values.
    ASSERT_TRUE(Session::instance()->notifyTimeStr().isEmpty());
    mainScreenParts()->social()->newRefreshRemindSettingView();
    EXPECT_EQ(scheduled(), (QList<Scheduled>{{wednesdayAt(7, 30, 0, 5), true},
                                             {wednesdayAt(7, 30), true},
                                             {wednesdayAt(7, 30, 0, 2), true}}));
}

TEST_F(WeightRemindOnTheMainScreen, afterLogoutTheNextAccountGetsOnlyItsOwnRemindersOnceItOpensTheSettingsTab)
{
    storeFor(kLoginId, USER_SET_NOTIFY_ON_OFF, QStringLiteral("1"));
    storeFor(kLoginId, USER_SET_NOTIFY_TIME_NAME, QStringLiteral("7:30"));
    storeFor(kLoginId, USER_SET_NOTIFY_REPEAT_WEEK_NAME, QStringLiteral("0:2:4"));
    // A second login with different values, used to check that only the account that is logged in
    // gets reminders.
    const QString other = QStringLiteral("2048");
    storeFor(other, USER_SET_NOTIFY_ON_OFF, QStringLiteral("1"));
    storeFor(other, USER_SET_NOTIFY_TIME_NAME, QStringLiteral("21:15"));
    storeFor(other, USER_SET_NOTIFY_REPEAT_WEEK_NAME, QStringLiteral("5"));
    launchMain();
    openSettings();
    EXPECT_EQ(scheduled().size(), 3);

    mainScreen()->convertToTheLogin();
    EXPECT_TRUE(scheduled().isEmpty());
    // Logout also empties the session's time and weekday copies, so a rescheduling after the next
    // login cannot reuse the first account's values.
    EXPECT_TRUE(Session::instance()->notifyTimeStr().isEmpty());
    EXPECT_TRUE(Session::instance()->notifyRepeatWeekDay().isEmpty());

    storeAccount(other);
    backend().on(QString::fromLatin1(BackendPath::User_LoginExt),
                 StubReply::json(loginAnswer(QStringLiteral("tok-2"), other)));
    logIn(QStringLiteral("13900000000"), QStringLiteral("abc123"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainScreen() != nullptr; }, 5000));
    // Logging in alone schedules nothing; the reminders wait for a rescheduling or for the
    // settings tab to open.
    EXPECT_TRUE(scheduled().isEmpty());

    // Straight to a rescheduling, as a red dot would: the new login's values.
    mainScreenParts()->social()->newRefreshRemindSettingView();
    // Weekday 5 is Saturday, 3 days after Wednesday, at 21:15. Only the marker for "2048" is
    // present.
    EXPECT_EQ(scheduled(), (QList<Scheduled>{{wednesdayAt(21, 15, 0, 3), true}}));
    EXPECT_EQ(markersScheduled(), QStringList{QStringLiteral("plovanterix2048")});
    dismissAlerts();
    openSettings();
    // Opening the tab afterwards keeps the same single reminder rather than adding a second one.
    EXPECT_EQ(scheduled(), (QList<Scheduled>{{wednesdayAt(21, 15, 0, 3), true}}));
    EXPECT_EQ(page()->timeLabel->text(), QStringLiteral("21:15"));
    EXPECT_EQ(page()->weekLabel->text(), QStringLiteral("周六"));
}
