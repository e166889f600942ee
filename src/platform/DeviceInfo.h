#pragma once

#include <QString>

namespace DeviceInfo {
// The machine field of the system's identification (uname).
QString machine();
// Pixels per point of the main screen (the phone's scale factor).
qreal screenScale();
} // namespace DeviceInfo
