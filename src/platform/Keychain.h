#pragma once

#include <QString>

// Secure credential store: one item per name, each in its own owner-only
// (0600) file under the data root, outside Documents. Values never reach a log.
class Keychain {
public:
    static bool setItem(const QString& name, const QString& secret);
    // Null text when there is no such item.
    static QString item(const QString& name);
    static bool removeItem(const QString& name);

    static QString itemPath(const QString& name);
};
