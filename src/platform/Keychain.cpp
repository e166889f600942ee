/*
 * Keeps each secret as a UTF-8 file named after its item in the keychain folder. itemPath turns a
 * name that AppPaths::isPlainFileName refuses into an empty path, which each other function treats
 * as failure.
 */
#include "platform/Keychain.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"

#include <QFile>
#include <QSaveFile>

QString Keychain::itemPath(const QString& name)
{
    if (!AppPaths::isPlainFileName(name))
        return QString();
    return AppPaths::keychainPath() + QLatin1Char('/') + name;
}

bool Keychain::setItem(const QString& name, const QString& secret)
{
    const QString path = itemPath(name);
    if (path.isEmpty()) {
        qCWarning(lcPlatform).noquote() << "keychain: invalid item name";
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the item only on commit, so a failed write
    // leaves the old secret in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcPlatform).noquote() << "keychain: cannot write item" << name;
        return false;
    }
    // Owner-only before a byte is written; the rename keeps the mode.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(secret.toUtf8());
    if (!file.commit()) {
        qCWarning(lcPlatform).noquote() << "keychain: cannot save item" << name;
        return false;
    }
    return true;
}

QString Keychain::item(const QString& name)
{
    const QString path = itemPath(name);
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

bool Keychain::removeItem(const QString& name)
{
    const QString path = itemPath(name);
    // Removing an item that is not there counts as success.
    return !path.isEmpty() && (!QFile::exists(path) || QFile::remove(path));
}
