#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QString>

class QWidget;

// Class-method helpers shared by every screen. Each group is implemented in
// its own source file (Unity.cpp, UnityBytes.cpp, UnityNetwork.cpp).
class Unity {
public:
    Unity() = delete;

    // --- Colours, fonts, alerts, layout, dates and numbers (Unity.cpp) ---

    // --- Bytes and hexadecimal texts of the scale protocol (UnityBytes.cpp) ---

    // --- Backend replies, session, password encryption and input validators (UnityNetwork.cpp) ---
};
