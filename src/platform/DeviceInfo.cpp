#include "platform/DeviceInfo.h"

#include <QGuiApplication>
#include <QScreen>

#include <sys/utsname.h>

namespace DeviceInfo {

QString machine()
{
    struct utsname info {};
    if (uname(&info) != 0)
        return QString();
    return QString::fromLatin1(info.machine);
}

qreal screenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace DeviceInfo
