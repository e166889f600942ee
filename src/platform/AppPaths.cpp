#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString& overriddenRoot()
{
    static QString root;
    return root;
}

void makePrivateFolder(const QString& path)
{
    // Made owner-only, never first with the umask's mode and tightened after.
    if (!QFileInfo::exists(path))
        QDir().mkdir(path, AppPaths::kPrivateFolder);
    QFile::setPermissions(path, AppPaths::kPrivateFolder);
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
    keepQtSettingsInDataRoot();
}

void AppPaths::keepQtSettingsInDataRoot()
{
    const QString folder = privateFolder(QStringLiteral("Preferences"));
    // Where Qt's dialogs write (QSettings(UserScope, "QtProject")); made
    // first, as the mode it finds is the one it keeps.
    ensurePrivateFile(folder + QStringLiteral("/QtProject.conf"));
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder);
}

QString AppPaths::privateFolder(const QString& relativePath)
{
    QString path = dataRoot();
    // The folders above the root are the user's own business.
    QDir().mkpath(QFileInfo(path).absolutePath());
    makePrivateFolder(path);
    for (const QString& part : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        makePrivateFolder(path);
    }
    return path;
}

bool AppPaths::ensurePrivateFile(const QString& path)
{
    QFile file(path);
    if (!file.exists()) // NewOnly: a file made meanwhile by someone else is left to the line below
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile);
    return file.setPermissions(kPrivateFile);
}

bool AppPaths::writePrivateFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // The rename at commit keeps the temporary file's mode.
    const bool written = file.open(QIODevice::WriteOnly) && file.setPermissions(kPrivateFile)
        && file.write(bytes) == bytes.size() && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

QString AppPaths::documentsPath()
{
    return privateFolder(QStringLiteral("Documents"));
}

QString AppPaths::userDefaultsFile()
{
    return privateFolder(QStringLiteral("Preferences")) + QStringLiteral("/UserDefaults.ini");
}

QString AppPaths::keychainPath()
{
    return privateFolder(QStringLiteral("Keychain"));
}

bool AppPaths::isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(u'\0'));
}
