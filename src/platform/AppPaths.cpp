#include "platform/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString& overriddenRoot()
{
    static QString root;
    return root;
}

QString ensured(const QString& path)
{
    QDir().mkpath(path);
    return path;
}
} // namespace

QString AppPaths::dataRoot()
{
    if (!overriddenRoot().isEmpty())
        return overriddenRoot();
    const QString fromEnv = qEnvironmentVariable(kDataRootVariable);
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void AppPaths::setDataRoot(const QString& path)
{
    overriddenRoot() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QString AppPaths::documentsPath()
{
    return ensured(dataRoot() + QStringLiteral("/Documents"));
}

QString AppPaths::userDefaultsFile()
{
    return ensured(dataRoot() + QStringLiteral("/Preferences")) + QStringLiteral("/UserDefaults.ini");
}

QString AppPaths::keychainPath()
{
    const QString path = ensured(dataRoot() + QStringLiteral("/Keychain"));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

bool AppPaths::isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(u'\0'));
}
