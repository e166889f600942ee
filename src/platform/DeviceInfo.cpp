/*
 * Answers questions about the device: the machine name from uname, the screen scale, a settable
 * system version, the interface idiom and a kept vendor UUID. The version and the chosen idiom
 * live in function-local statics that the setters replace, so tests can change them and put them
 * back.
 */
#include "platform/DeviceInfo.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"

#include <QFile>
#include <QUuid>

#include <QGuiApplication>
#include <QScreen>
#include <QVersionNumber>

#include <optional>

#include <sys/utsname.h>

namespace DeviceInfo {

QString machine()
{
    struct utsname info {};
    // If uname fails, the result is an empty string.
    if (uname(&info) != 0)
        return QString();
    return QString::fromLatin1(info.machine);
}

qreal screenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the scale is 1.0.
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
    // Parts compare as numbers, so "8.10" counts as at least "8.9".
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
    // An idiom set in code wins over the environment until resetUserInterfaceIdiom clears it.
    if (chosenIdiom())
        return *chosenIdiom();
    // The variable is read on every call and compared ignoring case, so "PAD" also means Pad; an
    // unset or other value means Phone.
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

QString identifierForVendor()
{
    // Read each time: tests point the data root elsewhere.
    const QString path = AppPaths::privateFolder(QStringLiteral("Device")) + QStringLiteral("/identifierForVendor");
    QFile file(path);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly)) {
            // At most 64 bytes are read and trimmed; text that is not a UUID parses to a null UUID
            // and falls through to making a new one.
            const QUuid kept = QUuid::fromString(QString::fromLatin1(file.read(64).trimmed()));
            if (!kept.isNull())
                return kept.toString(QUuid::WithoutBraces).toUpper();
        }
        // Reached when the file exists but cannot be opened or holds no UUID.
        qCWarning(lcPlatform) << "the kept vendor identifier does not read; a new one is made";
    }
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QString error;
    // A failed write is only logged and the new identifier is still returned, so the next call
    // would make another one.
    if (!AppPaths::writePrivateFile(path, made.toLatin1(), &error))
        qCWarning(lcPlatform).noquote() << "the vendor identifier could not be kept:" << error;
    return made;
}

} // namespace DeviceInfo
