/*
 * Posts and reads the keyboard-did-show notification on the default notification center, with the
 * begin frame's height in its user info.
 */
#include "platform/Keyboard.h"

#include "platform/NotificationCenter.h"

namespace Keyboard {

void postDidShow(double beginFrameHeight)
{
    NotificationCenter::defaultCenter().postNotificationName(
        QString::fromLatin1(kDidShowNotification), QVariant(),
        QVariantMap{{QString::fromLatin1(kBeginFrameHeightKey), beginFrameHeight}});
}

double beginFrameHeight(const Notification& notification)
{
    return notification.userInfo.value(QString::fromLatin1(kBeginFrameHeightKey)).toDouble();
}

} // namespace Keyboard
