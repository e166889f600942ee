/*
 * Wraps one process-wide QSettings INI file at the path AppPaths gives and reopens it whenever
 * that path changes. Every setter writes through to disk at once with sync.
 */
#include "platform/UserDefaults.h"

#include "platform/AppPaths.h"

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults;
    return defaults;
}

QSettings& UserDefaults::settings()
{
    // The data root can move (tests); follow it.
    const QString file = AppPaths::userDefaultsFile();
    if (!m_settings || m_settings->fileName() != file) {
        // The old file is flushed before it is dropped, so pending writes land there and not under
        // the new path.
        if (m_settings)
            m_settings->sync();
        // QSettings keeps the mode of the file it finds; a new one would get the umask's.
        AppPaths::ensurePrivateFile(file);
        m_settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    }
    return *m_settings;
}

QVariant UserDefaults::objectForKey(const QString& key)
{
    return settings().value(key);
}

QString UserDefaults::stringForKey(const QString& key)
{
    const QVariant value = objectForKey(key);
    return value.isValid() ? value.toString() : QString();
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    // An invalid QVariant means removal, so storing one deletes the key instead of writing a null
    // value.
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    settings().setValue(key, value);
    settings().sync();
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    settings().remove(key);
    settings().sync();
}

QStringList UserDefaults::allKeys()
{
    return settings().allKeys();
}

void UserDefaults::synchronize()
{
    settings().sync();
}
