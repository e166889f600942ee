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
    // One byte per pair of hexadecimal digits, first pair first. Empty (and a
    // warning) when the text is not an even number of hexadecimal digits.
    static QByteArray getDataFromString(const QString& string);
    // The float whose bits are the first four bytes read big-endian; 0.0 for
    // fewer than four bytes.
    static float getFloatFromData(const QByteArray& data);

    // --- Backend replies, session, password encryption and input validators (UnityNetwork.cpp) ---
};
