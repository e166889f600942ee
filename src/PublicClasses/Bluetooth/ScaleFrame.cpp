#include "PublicClasses/Bluetooth/ScaleFrame.h"

#include <QtEndian>

#include <cstring>

namespace {
int hexDigit(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

QByteArray ScaleFrame::getDataFromString(const QString& string)
{
    if (string.size() % 2 != 0) {
        qWarning("hexadecimal text of odd length");
        return QByteArray();
    }
    QByteArray bytes;
    bytes.reserve(string.size() / 2);
    for (qsizetype i = 0; i < string.size(); i += 2) {
        const int high = hexDigit(string.at(i).unicode());
        const int low = hexDigit(string.at(i + 1).unicode());
        if (high < 0 || low < 0) {
            qWarning("not a hexadecimal text");
            return QByteArray();
        }
        bytes.append(char(high << 4 | low));
    }
    return bytes;
}

float ScaleFrame::getFloatFromData(const QByteArray& data)
{
    if (data.size() < 4)
        return 0.0f;
    const quint32 bits = qFromBigEndian<quint32>(data.constData());
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
