#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// One scheduled local notification: when it fires first, whether it repeats
// every week, its text and the app's own user info.
struct LocalNotification {
    QDateTime fireDate;
    bool repeatsWeekly = false;
    QString alertBody;
    QVariantMap userInfo;

    bool operator==(const LocalNotification&) const = default;
};

// The app's scheduled local notifications, kept in a file under the data
// root (outside Documents, so the start-up wipe leaves them), so that the
// schedule survives a restart. Delivery is not part of this stand-in yet.
class LocalNotifications {
public:
    static void scheduleLocalNotification(const LocalNotification& notification);
    static QList<LocalNotification> scheduledLocalNotifications();
    static void cancelAllLocalNotifications();

    static QString storePath();
};
