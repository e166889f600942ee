#pragma once

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <memory>

// Small persistent key-value settings, kept outside Documents so that they
// survive the start-up wipe. Values are texts in practice.
class UserDefaults {
public:
    static UserDefaults& standard();

    QVariant objectForKey(const QString& key);
    // Null text when the key is missing.
    QString stringForKey(const QString& key);
    void setObject(const QVariant& value, const QString& key);
    void removeObjectForKey(const QString& key);
    QStringList allKeys();
    void synchronize();

private:
    QSettings& settings();

    std::unique_ptr<QSettings> m_settings;
};
