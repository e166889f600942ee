/*
 * Keeps the schedule as a JSON array in a private file and runs delivery off a single clock call.
 * Each public call reloads the file rather than holding the list in memory. A change is saved
 * first, then arm() replaces the pending call with one at the earliest fire date. That call runs
 * deliverDue, which takes the due entries out of the file, arms again and only then hands them to
 * PhoneApplication. Delivery runs only while the owner object made by startDelivery exists;
 * without it arm does nothing.
 */
#include "platform/LocalNotifications.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"
#include "platform/PhoneApplication.h"
#include "platform/PlatformClock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace local_notifications {

// Written without an offset, so that it is read back as local time.
const QString kDateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// A missing file reads as an empty schedule, and so does a file that is not a JSON array, which
// the next save writes over. Entries whose date does not parse are skipped one at a time.
QList<LocalNotification> load()
{
    QFile file(LocalNotifications::storePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray()) {
        qCWarning(lcPlatform) << "the local notification schedule is unreadable; starting empty";
        return {};
    }
    QList<LocalNotification> list;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        LocalNotification notification;
        notification.fireDate = QDateTime::fromString(object.value(QStringLiteral("fireDate")).toString(), kDateFormat);
        if (!notification.fireDate.isValid()) {
            qCWarning(lcPlatform) << "a local notification without a readable fire date is dropped";
            continue;
        }
        notification.repeatsWeekly = object.value(QStringLiteral("repeatsWeekly")).toBool();
        notification.alertBody = object.value(QStringLiteral("alertBody")).toString();
        notification.soundName = object.value(QStringLiteral("soundName")).toString();
        notification.userInfo = object.value(QStringLiteral("userInfo")).toObject().toVariantMap();
        list.append(notification);
    }
    return list;
}

void save(const QList<LocalNotification>& list)
{
    QJsonArray array;
    for (const LocalNotification& notification : list) {
        array.append(QJsonObject{
            {QStringLiteral("fireDate"), notification.fireDate.toLocalTime().toString(kDateFormat)},
            {QStringLiteral("repeatsWeekly"), notification.repeatsWeekly},
            {QStringLiteral("alertBody"), notification.alertBody},
            {QStringLiteral("soundName"), notification.soundName},
            {QStringLiteral("userInfo"), QJsonObject::fromVariantMap(notification.userInfo)},
        });
    }
    if (!AppPaths::writePrivateFile(LocalNotifications::storePath(), QJsonDocument(array).toJson()))
        qCWarning(lcPlatform) << "the local notification schedule could not be saved";
}

// The owner of the one pending clock call; null while nothing is delivered.
QObject*& deliveryOwner()
{
    static QObject* owner = nullptr;
    return owner;
}

// Takes what is due out of the schedule: one-offs go, weekly ones move on
// to their next fire date after now. Returns the due ones as they fired.
QList<LocalNotification> takeDue()
{
    const QDateTime now = PlatformClock::instance().now();
    QList<LocalNotification> kept;
    QList<LocalNotification> due;
    const QList<LocalNotification> list = load();
    for (LocalNotification notification : list) {
        notification.fireDate = notification.fireDate.toLocalTime();
        if (notification.fireDate > now) {
            kept.append(notification);
            continue;
        }
        due.append(notification);
        if (!notification.repeatsWeekly)
            continue;
        // For example, a weekly entry first due Monday 09:00, checked on the Wednesday of the next
        // week, gets 7 days added twice. That lands on the following Monday 09:00, the first date
        // after now.
        while (notification.fireDate <= now)
            notification.fireDate = notification.fireDate.addDays(7);
        kept.append(notification);
    }
    // The file is rewritten only when something fell due, so a call with nothing due leaves the
    // disk unchanged.
    if (!due.isEmpty())
        save(kept);
    return due;
}

// Declared ahead because arm and deliverDue call each other.
void deliverDue();

void arm()
{
    QObject* owner = deliveryOwner();
    if (!owner)
        return;
    PlatformClock& clock = PlatformClock::instance();
    // Any earlier call is cancelled first, so at most one is pending per owner; an empty schedule
    // leaves none.
    clock.cancelCalls(owner);
    QDateTime next;
    for (const LocalNotification& notification : load()) {
        if (!next.isValid() || notification.fireDate < next)
            next = notification.fireDate;
    }
    if (!next.isValid())
        return;
    // A fire date already past gives a delay of 0 rather than a negative one.
    const qint64 delay = qMax<qint64>(0, clock.now().msecsTo(next));
    clock.callAfter(delay, owner, [] { deliverDue(); });
}

void deliverDue()
{
    const QList<LocalNotification> due = takeDue();
    arm();
    // The receiver may schedule or cancel: the schedule is saved and armed first.
    for (const LocalNotification& notification : due)
        PhoneApplication::shared().receiveLocalNotification(notification);
}

} // namespace local_notifications
} // namespace

QString LocalNotifications::storePath()
{
    return AppPaths::privateFolder(QStringLiteral("LocalNotifications")) + QStringLiteral("/schedule.json");
}

void LocalNotifications::scheduleLocalNotification(const LocalNotification& notification)
{
    if (!notification.fireDate.isValid()) {
        qCWarning(lcPlatform) << "a local notification without a fire date is not scheduled";
        return;
    }
    QList<LocalNotification> list = local_notifications::load();
    list.append(notification);
    local_notifications::save(list);
    local_notifications::arm();
}

QList<LocalNotification> LocalNotifications::scheduledLocalNotifications()
{
    return local_notifications::load();
}

void LocalNotifications::cancelAllLocalNotifications()
{
    // An empty schedule is written only when a file exists, so cancelling creates no file; arm
    // then drops any pending call.
    if (QFile::exists(storePath()))
        local_notifications::save({});
    local_notifications::arm();
}

void LocalNotifications::startDelivery()
{
    // The owner is made on the first start and reused by later ones; takeDue then drops the missed
    // one-offs and moves the weekly ones on.
    if (!local_notifications::deliveryOwner())
        local_notifications::deliveryOwner() = new QObject;
    // Due while the app was not running: not delivered.
    const QList<LocalNotification> missed = local_notifications::takeDue();
    if (!missed.isEmpty())
        qCInfo(lcPlatform) << missed.size() << "local notification(s) fell due while the app was not running";
    local_notifications::arm();
}

void LocalNotifications::stopDelivery()
{
    // With the owner gone, later changes to the schedule arm nothing until startDelivery runs
    // again.
    delete local_notifications::deliveryOwner();
    local_notifications::deliveryOwner() = nullptr;
}

bool LocalNotifications::isDelivering()
{
    return local_notifications::deliveryOwner() != nullptr;
}
