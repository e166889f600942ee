#pragma once

#include <QString>

namespace DeviceInfo {
// The machine field of the system's identification (uname).
QString machine();
// Pixels per point of the main screen (the phone's scale factor).
qreal screenScale();
// The phone system's version ("8.3" unless set): layouts made for older
// systems are chosen by it.
QString systemVersion();
void setSystemVersion(const QString& version);
// The system is this version or later (compared part by part, numerically).
bool systemVersionAtLeast(const QString& version);

// The kind of device the interface is made for: a phone unless the setting
// BODYSCALE_INTERFACE_IDIOM is "pad" (or a test says so).
enum class InterfaceIdiom { Phone, Pad };
InterfaceIdiom userInterfaceIdiom();
void setUserInterfaceIdiom(InterfaceIdiom idiom);
// Back to what the setting says.
void resetUserInterfaceIdiom();

// This app's identifier of the device: a UUID made once and kept under the
// data root.
QString identifierForVendor();
} // namespace DeviceInfo
