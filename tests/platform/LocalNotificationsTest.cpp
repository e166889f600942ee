#include "support/AppTestCase.h"

#include "platform/AppPaths.h"
#include "platform/LocalNotifications.h"

#include <QFile>

using LocalNotificationsTest = AppTestCase;

TEST_F(LocalNotificationsTest, theScheduleIsKeptOnDiskOutsideDocumentsUntilCancelled)
{
    EXPECT_TRUE(LocalNotifications::scheduledLocalNotifications().isEmpty());
    LocalNotification monday;
    monday.fireDate = QDateTime(QDate(2026, 12, 14), QTime(8, 0));
    monday.repeatsWeekly = true;
    monday.alertBody = QStringLiteral("该称体重了");
    monday.userInfo = {{QStringLiteral("key"), QStringLiteral("plovanterix1024")}};
    LocalNotification tuesday = monday;
    tuesday.fireDate = monday.fireDate.addDays(1);
    LocalNotifications::scheduleLocalNotification(monday);
    LocalNotifications::scheduleLocalNotification(tuesday);

    EXPECT_EQ(LocalNotifications::scheduledLocalNotifications(), (QList<LocalNotification>{monday, tuesday}));
    EXPECT_FALSE(LocalNotifications::storePath().startsWith(AppPaths::documentsPath()));

    LocalNotifications::cancelAllLocalNotifications();
    EXPECT_TRUE(LocalNotifications::scheduledLocalNotifications().isEmpty());
}

TEST_F(LocalNotificationsTest, anUnreadableScheduleReadsAsEmptyAndIsReplacedByTheNextOne)
{
    QFile file(LocalNotifications::storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not json");
    file.close();
    EXPECT_TRUE(LocalNotifications::scheduledLocalNotifications().isEmpty());
    LocalNotification one;
    one.fireDate = QDateTime(QDate(2026, 12, 14), QTime(8, 0));
    LocalNotifications::scheduleLocalNotification(one);
    EXPECT_EQ(LocalNotifications::scheduledLocalNotifications().size(), 1);
}
