/*
 * Checks that LocalNotifications keeps its schedule in a file at storePath, outside Documents, and
 * hands it back in the order it was scheduled until it is cancelled, and that a store that will
 * not parse reads as empty. It also checks delivery against a PlatformClock that moves only when
 * the test advances it. A weekly notification moves on a week after firing, and a one-off is
 * removed. One that falls due in the background reaches the delegate only on becomeActive. Ones
 * already past at startDelivery are not heard. The LocalNotificationDelivery fixture must reset
 * the app, fix the clock, attach the delegate and become active before a test schedules anything
 * and calls startDelivery.
 */
#include "support/AppTestCase.h"
#include "support/ScopedTimeZone.h"

#include "platform/AppPaths.h"
#include "platform/LocalNotifications.h"
#include "platform/PhoneApplication.h"
#include "platform/PlatformClock.h"

#include <QFile>

#include <ctime>

using LocalNotificationsTest = AppTestCase;

TEST_F(LocalNotificationsTest, theScheduleIsKeptOnDiskOutsideDocumentsUntilCancelled)
{
    // Checked first, so the list comparison below covers only the two notifications scheduled
    // here.
    EXPECT_TRUE(LocalNotifications::scheduledLocalNotifications().isEmpty());
    LocalNotification monday;
    monday.fireDate = QDateTime(QDate(2026, 12, 14), QTime(8, 0));
    monday.repeatsWeekly = true;
    monday.alertBody = QStringLiteral("该称体重了");
    monday.userInfo = {{QStringLiteral("key"), QStringLiteral("plovanterix1024")}};
    // A copy that differs only in its date, one day later. The equality below therefore also
    // covers the repeat flag, body and userInfo as read back.
    LocalNotification tuesday = monday;
    tuesday.fireDate = monday.fireDate.addDays(1);
    LocalNotifications::scheduleLocalNotification(monday);
    LocalNotifications::scheduleLocalNotification(tuesday);

    // Read back in scheduling order, Monday before Tuesday.
    EXPECT_EQ(LocalNotifications::scheduledLocalNotifications(), (QList<LocalNotification>{monday, tuesday}));
    EXPECT_FALSE(LocalNotifications::storePath().startsWith(AppPaths::documentsPath()));

    LocalNotifications::cancelAllLocalNotifications();
    EXPECT_TRUE(LocalNotifications::scheduledLocalNotifications().isEmpty());
}

TEST_F(LocalNotificationsTest, anUnreadableScheduleReadsAsEmptyAndIsReplacedByTheNextOne)
{
    QFile file(LocalNotifications::storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bytes that are not JSON stand in the store's place.
    file.write("not json");
    file.close();
    EXPECT_TRUE(LocalNotifications::scheduledLocalNotifications().isEmpty());
    LocalNotification one;
    one.fireDate = QDateTime(QDate(2026, 12, 14), QTime(8, 0));
    LocalNotifications::scheduleLocalNotification(one);
    // One entry, so the unreadable contents were dropped rather than counted.
    EXPECT_EQ(LocalNotifications::scheduledLocalNotifications().size(), 1);
}

namespace {

// Hears the notifications the phone hands to the app.
class HeardNotifications : public ApplicationLifeCycleDelegate {
public:
    // Keeps only the alert body, in the order the notifications arrive, so tests can compare
    // sequences.
    void applicationDidReceiveLocalNotification(const LocalNotification& notification) override
    {
        heard.append(notification.alertBody);
    }
    QStringList heard;
};


// Monday 14 December 2026, 08:00 local time.
QDateTime monday8()
{
    return QDateTime(QDate(2026, 12, 14), QTime(8, 0));
}

LocalNotification notificationAt(const QDateTime& fireDate, bool weekly, const char* body)
{
    LocalNotification notification;
    notification.fireDate = fireDate;
    notification.repeatsWeekly = weekly;
    notification.alertBody = QString::fromUtf8(body);
    // Set explicitly so the time-zone test can check that the sound name survives a read.
    notification.soundName = LocalNotification::kDefaultSoundName;
    return notification;
}

} // namespace

class LocalNotificationDelivery : public AppTestCase {
protected:
    void SetUp() override
    {
        AppTestCase::SetUp();
        // Reset before anything else, so no delegate, state or schedule carries over from an
        // earlier test.
        PhoneApplication::shared().reset();
        // Freezes the clock at Monday 08:00. From here only advanceMinutes moves it.
        PlatformClock::instance().setManual(true, monday8());
        PhoneApplication::shared().setLifeCycleDelegate(&app);
        PhoneApplication::shared().becomeActive();
    }
    void TearDown() override
    {
        PhoneApplication::shared().reset();
        AppTestCase::TearDown();
    }
    // Minutes become milliseconds in 64 bits; for example 7 * 24 * 60 minutes is 604,800,000 ms.
    static void advanceMinutes(int minutes) { PlatformClock::instance().advance(qint64(minutes) * 60 * 1000); }
    static QList<QDateTime> fireDates()
    {
        QList<QDateTime> dates;
        for (const LocalNotification& n : LocalNotifications::scheduledLocalNotifications())
            dates << n.fireDate;
        return dates;
    }

    // Every wall-clock date in these tests is read in this zone for the fixture's lifetime.
    ScopedTimeZone zone{"Asia/Shanghai"};
    HeardNotifications app;
};

TEST_F(LocalNotificationDelivery, aWeeklyOneMovesOnAWeekAndAOneOffFiresOnce)
{
    LocalNotifications::scheduleLocalNotification(notificationAt(monday8().addSecs(3600), true, "weekly"));
    LocalNotifications::scheduleLocalNotification(notificationAt(monday8().addSecs(7200), false, "once"));
    LocalNotifications::startDelivery();

    advanceMinutes(59);
    EXPECT_TRUE(app.heard.isEmpty());
    // At 09:00 only the weekly one fires. Its date moves to 09:00 the next Monday, and it stays
    // first in the list, ahead of the 10:00 one-off.
    advanceMinutes(1);
    EXPECT_EQ(app.heard, QStringList{QStringLiteral("weekly")});
    EXPECT_EQ(fireDates(), (QList<QDateTime>{monday8().addDays(7).addSecs(3600), monday8().addSecs(7200)}));

    // At 10:00 the one-off fires and leaves the schedule.
    advanceMinutes(60);
    EXPECT_EQ(app.heard, (QStringList{QStringLiteral("weekly"), QStringLiteral("once")}));
    EXPECT_EQ(fireDates(), QList<QDateTime>{monday8().addDays(7).addSecs(3600)});

    // A week later (Monday 10:00) the 09:00 weekly has come due once. It is heard once and moves
    // to Monday 28 December, 09:00.
    advanceMinutes(7 * 24 * 60);
    EXPECT_EQ(app.heard, (QStringList{QStringLiteral("weekly"), QStringLiteral("once"), QStringLiteral("weekly")}));
    EXPECT_EQ(fireDates(), QList<QDateTime>{monday8().addDays(14).addSecs(3600)});

    // Cancelled: nothing more falls due.
    LocalNotifications::cancelAllLocalNotifications();
    // Eight more days cover the 28 December date, but the schedule is empty.
    advanceMinutes(8 * 24 * 60);
    EXPECT_EQ(app.heard.size(), 3);
}

TEST_F(LocalNotificationDelivery, oneDueInTheBackgroundReachesTheAppWhenItIsActiveAgain)
{
    LocalNotifications::scheduleLocalNotification(notificationAt(monday8().addSecs(60), false, "once"));
    LocalNotifications::startDelivery();
    // Due at 08:01 while in the background. By 08:05 it has left the schedule without being heard,
    // and it is held until the app is active again.
    PhoneApplication::shared().enterBackground();
    advanceMinutes(5);
    EXPECT_TRUE(app.heard.isEmpty());
    EXPECT_TRUE(LocalNotifications::scheduledLocalNotifications().isEmpty());
    PhoneApplication::shared().becomeActive();
    EXPECT_EQ(app.heard, QStringList{QStringLiteral("once")});
}

TEST_F(LocalNotificationDelivery, oneDueWhileTheAppWasNotRunningIsNotDelivered)
{
    // 07:59 has passed when delivery starts, so the one-off is dropped.
    LocalNotifications::scheduleLocalNotification(notificationAt(monday8().addSecs(-60), false, "missed once"));
    // 29 November 08:00 is a Sunday. 6 and 13 December have also passed, so the next date is 20
    // December, six days after monday8.
    LocalNotifications::scheduleLocalNotification(notificationAt(monday8().addDays(-15), true, "missed weekly"));
    LocalNotifications::startDelivery();
    advanceMinutes(1);
    EXPECT_TRUE(app.heard.isEmpty());
    // The weekly one keeps its weekday and hour: the next Sunday, 08:00.
    EXPECT_EQ(fireDates(), QList<QDateTime>{monday8().addDays(6)});
}

TEST_F(LocalNotificationDelivery, theFireDateIsWallClockTimeAndFollowsTheTimeZone)
{
    LocalNotifications::scheduleLocalNotification(notificationAt(monday8(), true, "weekly"));
    // Switched to Berlin after scheduling. Had the instant been stored, Shanghai 08:00 would read
    // as 01:00 here; the stored time stays 08:00.
    ScopedTimeZone berlin("Europe/Berlin");
    const QList<LocalNotification> read = LocalNotifications::scheduledLocalNotifications();
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first().fireDate.time(), QTime(8, 0));
    EXPECT_EQ(read.first().soundName, LocalNotification::kDefaultSoundName);
}
