#include "platform/DeviceInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVersionNumber>

#include <optional>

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

namespace {
QString& storedSystemVersion()
{
    static QString version = QStringLiteral("8.3");
    return version;
}
} // namespace

QString systemVersion()
{
    return storedSystemVersion();
}

void setSystemVersion(const QString& version)
{
    storedSystemVersion() = version;
}

bool systemVersionAtLeast(const QString& version)
{
    return QVersionNumber::fromString(storedSystemVersion()) >= QVersionNumber::fromString(version);
}

namespace {
std::optional<InterfaceIdiom>& chosenIdiom()
{
    static std::optional<InterfaceIdiom> idiom;
    return idiom;
}
} // namespace

InterfaceIdiom userInterfaceIdiom()
{
    if (chosenIdiom())
        return *chosenIdiom();
    return qEnvironmentVariable("BODYSCALE_INTERFACE_IDIOM").compare(QLatin1String("pad"), Qt::CaseInsensitive) == 0
        ? InterfaceIdiom::Pad
        : InterfaceIdiom::Phone;
}

void setUserInterfaceIdiom(InterfaceIdiom idiom)
{
    chosenIdiom() = idiom;
}

void resetUserInterfaceIdiom()
{
    chosenIdiom().reset();
}

} // namespace DeviceInfo
