#include "platform/LocalNotifications.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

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
        notification.fireDate = QDateTime::fromString(object.value(QStringLiteral("fireDate")).toString(), Qt::ISODateWithMs);
        notification.repeatsWeekly = object.value(QStringLiteral("repeatsWeekly")).toBool();
        notification.alertBody = object.value(QStringLiteral("alertBody")).toString();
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
            {QStringLiteral("fireDate"), notification.fireDate.toString(Qt::ISODateWithMs)},
            {QStringLiteral("repeatsWeekly"), notification.repeatsWeekly},
            {QStringLiteral("alertBody"), notification.alertBody},
            {QStringLiteral("userInfo"), QJsonObject::fromVariantMap(notification.userInfo)},
        });
    }
    if (!AppPaths::writePrivateFile(LocalNotifications::storePath(), QJsonDocument(array).toJson()))
        qCWarning(lcPlatform) << "the local notification schedule could not be saved";
}

} // namespace

QString LocalNotifications::storePath()
{
    return AppPaths::privateFolder(QStringLiteral("LocalNotifications")) + QStringLiteral("/schedule.json");
}

void LocalNotifications::scheduleLocalNotification(const LocalNotification& notification)
{
    QList<LocalNotification> list = load();
    list.append(notification);
    save(list);
}

QList<LocalNotification> LocalNotifications::scheduledLocalNotifications()
{
    return load();
}

void LocalNotifications::cancelAllLocalNotifications()
{
    if (QFile::exists(storePath()))
        save({});
}
