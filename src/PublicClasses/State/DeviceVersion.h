#pragma once

#include <QString>

// The app's version and the phone model, as the backend and the feedback take them.
class DeviceVersion {
public:
    DeviceVersion() = delete;

    static QString getCurrentVersion();
    static QString deviceVersion();
    static QString getCurrentDeviceVersion(const QString& unused = QString());
    static QString deviceNameForMachine(const QString& machine);
};
