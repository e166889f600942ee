#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// One scheduled local notification: when it fires first, whether it repeats
// every week, its text, its sound and the app's own user info. The fire date
// is local wall-clock time: it keeps its hour when the time zone changes.
struct LocalNotification {
    // The phone's default notification sound.
    static inline const QString kDefaultSoundName = QStringLiteral("default");

    QDateTime fireDate;
    bool repeatsWeekly = false;
    QString alertBody;
    QString soundName;
    QVariantMap userInfo;

    bool operator==(const LocalNotification&) const = default;
};

// The app's scheduled local notifications, kept in a file under the data
// root (outside Documents, so the start-up wipe leaves them), so that the
// schedule survives a restart.
//
// Delivery runs while the app runs (from startDelivery()): at each fire date
// the notification goes to PhoneApplication, a one-off is removed and a
// weekly one moves on a calendar week. What fell due while the app was not
// running is not delivered: startDelivery() drops such one-offs and moves
// such weekly ones on.
class LocalNotifications {
public:
    static void scheduleLocalNotification(const LocalNotification& notification);
    static QList<LocalNotification> scheduledLocalNotifications();
    static void cancelAllLocalNotifications();

    static void startDelivery();
    static void stopDelivery();
    static bool isDelivering();

    static QString storePath();
};
