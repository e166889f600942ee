#pragma once

#include <QByteArray>
#include <QString>

// The scale's frames and the byte helpers they are built with.
class ScaleFrame {
public:
    ScaleFrame() = delete;

    // One byte per pair of hexadecimal digits, first pair first. Empty (and a
    // warning) when the text is not an even number of hexadecimal digits.
    static QByteArray getDataFromString(const QString& string);
    // The float whose bits are the first four bytes read big-endian; 0.0 for
    // fewer than four bytes.
    static float getFloatFromData(const QByteArray& data);
};
