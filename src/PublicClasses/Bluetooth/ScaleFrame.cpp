#include "PublicClasses/Bluetooth/ScaleFrame.h"

#include "platform/LogCategories.h"
#include "platform/TextValue.h"

#include <QtEndian>

#include <algorithm>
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

// --- Building ----------------------------------------------------------------

QByteArray ScaleFrame::frame(quint8 command, const QByteArray& payload)
{
    QByteArray bytes;
    bytes.reserve(payload.size() + 5);
    bytes.append(char(kHeader1)).append(char(kHeader2)).append(char(payload.size() + 1)).append(char(command));
    bytes.append(payload);
    bytes.append(char(getYHResult(bytes)));
    return bytes;
}

QByteArray ScaleFrame::profileFrame(const std::optional<UserInfoDetailModel>& profile, int currentYear)
{
    const UserInfoDetailModel record = profile.value_or(UserInfoDetailModel());
    const int birthYear = TextValue::intValue(record.user_birthDay().section(QLatin1Char('-'), 0, 0));
    QByteArray payload = addDataNumber(8, getdata(record.user_id()));
    payload.append(getdata(record.user_stature()));
    payload.append(char(TextValue::intValue(record.user_gender()) == 2 ? 0x01 : 0x00));
    payload.append(getdata(QString::asprintf("%d", currentYear - birthYear)));
    return frame(kProfileCommand, payload);
}

QByteArray ScaleFrame::resultFrame(float value)
{
    return frame(kResultCommand, floatToData(value));
}

QByteArray ScaleFrame::resultFrameAddingHundredth(float value)
{
    return resultFrame(float(double(value) + 0.01));
}

QByteArray ScaleFrame::nullResultFrame()
{
    return resultFrame(0.0f);
}

QByteArray ScaleFrame::profileRequestFrame()
{
    return frame(kProfileCommand, QByteArray(1, '\0'));
}

QByteArray ScaleFrame::measurementFrame(quint8 marker, float weight, const std::array<float, 5>& impedances)
{
    QByteArray payload;
    payload.reserve(kMeasurementFrameSize - 5);
    payload.append(char(marker));
    payload.append(floatToData(weight));
    payload.append(char(0x02));
    for (const float impedance : impedances)
        payload.append(floatToData(impedance));
    return frame(kMeasurementCommand, payload);
}

QByteArray ScaleFrame::measurementFrame(const ScaleMeasurement& measurement, int which, quint8 marker)
{
    const bool second = which != 0;
    std::array<float, 5> impedances{};
    std::copy_n(measurement.impedances.begin() + (second ? 5 : 0), 5, impedances.begin());
    // The first frame carries no weight.
    return measurementFrame(marker, second ? measurement.weight : 0.0f, impedances);
}

// --- Checking ----------------------------------------------------------------

bool ScaleFrame::canBeginFrame(QByteArrayView bytes)
{
    return bytes.isEmpty()
        || (quint8(bytes.at(0)) == kHeader1 && (bytes.size() < 2 || quint8(bytes.at(1)) == kHeader2));
}

qsizetype ScaleFrame::frameSize(QByteArrayView bytes)
{
    return bytes.size() < 4 ? 0 : qsizetype(quint8(bytes.at(2))) + 4;
}

ScaleFrame::Check ScaleFrame::check(QByteArrayView bytes)
{
    const qsizetype size = frameSize(bytes);
    if (size == 0 || bytes.size() < size)
        return Check::Incomplete;
    return getYHResult(bytes.first(size - 1)) == quint8(bytes.at(size - 1)) ? Check::Whole : Check::BadCheck;
}

quint8 ScaleFrame::command(QByteArrayView bytes)
{
    return bytes.size() < 4 ? 0 : quint8(bytes.at(3));
}

std::optional<float> ScaleFrame::resultValue(QByteArrayView frame)
{
    if (frame.size() != kResultFrameSize || command(frame) != kResultCommand || check(frame) != Check::Whole)
        return std::nullopt;
    return getFloatFromData(ddMsg(frame.sliced(4, 4).toByteArray()));
}

// --- Reading a measurement ---------------------------------------------------

float ScaleFrame::extractFloat(const QString& digits)
{
    return getFloatFromData(ddMsg(getDataFromString(digits)));
}

ScaleMeasurement ScaleFrame::measurementFromExtracts(const QString& first, const QString& second)
{
    ScaleMeasurement measurement;
    measurement.weight = extractFloat(second.left(8));
    for (int k = 0; k < 5; ++k) {
        measurement.impedances.at(std::size_t(k)) = extractFloat(first.mid(8 + 8 * k, 8));
        measurement.impedances.at(std::size_t(k + 5)) = extractFloat(second.mid(8 + 8 * k, 8));
    }
    return measurement;
}

// --- Byte helpers ------------------------------------------------------------

quint8 ScaleFrame::getYHResult(QByteArrayView data)
{
    quint8 check = 0;
    for (const char byte : data)
        check ^= quint8(byte);
    return check;
}

QByteArray ScaleFrame::getdata(const QString& text)
{
    return QByteArray(1, char(quint8(TextValue::intValue(text) & 0xFF)));
}

QByteArray ScaleFrame::addDataNumber(int number, const QByteArray& data)
{
    if (data.size() >= number)
        return data;
    return QByteArray(number - data.size(), '\0') + data;
}

QByteArray ScaleFrame::getData(const QByteArray& data, int index, int end)
{
    if (end < 1 || index < 0 || index >= data.size())
        return QByteArray();
    return data.mid(index, std::min<qsizetype>(end, data.size() - index));
}

QByteArray ScaleFrame::ddMsg(const QByteArray& data)
{
    QByteArray reversed = data;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

QByteArray ScaleFrame::floatToData(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(4, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

QByteArray ScaleFrame::getDataFromString(const QString& string)
{
    if (string.size() % 2 != 0) {
        qCWarning(lcBle, "hexadecimal text of odd length");
        return QByteArray();
    }
    QByteArray bytes;
    bytes.reserve(string.size() / 2);
    for (qsizetype i = 0; i < string.size(); i += 2) {
        const int high = hexDigit(string.at(i).unicode());
        const int low = hexDigit(string.at(i + 1).unicode());
        if (high < 0 || low < 0) {
            qCWarning(lcBle, "not a hexadecimal text");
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

// --- The measurement scan ----------------------------------------------------

namespace {
constexpr qsizetype kWholeDigits = 2 * ScaleFrame::kMeasurementFrameSize; // 62: digits p ... p+61

// What was kept, then the chunk, read as one sequence without joining them
// (a chunk may be long; nothing of it is copied but its last 31 bytes).
class Received {
public:
    Received(QByteArrayView kept, QByteArrayView chunk)
        : m_kept(kept)
        , m_chunk(chunk)
    {
    }
    qsizetype size() const { return m_kept.size() + m_chunk.size(); }
    // Digit p of the lowercase hexadecimal text, as its value: the high half
    // of byte p / 2 at an even p, the low half at an odd one.
    int digit(qsizetype p) const
    {
        const qsizetype k = p / 2;
        const quint8 byte = quint8(k < m_kept.size() ? m_kept[k] : m_chunk[k - m_kept.size()]);
        return p % 2 == 0 ? byte >> 4 : byte & 0x0F;
    }
    // `count` digits from p, as text.
    QString digits(qsizetype p, int count) const
    {
        static constexpr char kHex[] = "0123456789abcdef";
        QString text(count, Qt::Uninitialized);
        for (int k = 0; k < count; ++k)
            text[k] = QLatin1Char(kHex[digit(p + k)]);
        return text;
    }
    // "6495" at p, '8' at p+7, '4' or '7' at p+9, '2' at p+19.
    bool isCandidate(qsizetype p) const
    {
        return digit(p) == 6 && digit(p + 1) == 4 && digit(p + 2) == 9 && digit(p + 3) == 5 && digit(p + 7) == 8
            && digit(p + 19) == 2 && (digit(p + 9) == 4 || digit(p + 9) == 7);
    }

private:
    QByteArrayView m_kept;
    QByteArrayView m_chunk;
};
} // namespace

std::optional<ScaleMeasurement> ScaleMeasurementScan::feed(QByteArrayView chunk)
{
    const Received received(m_bytes, chunk);
    // Every position p with p + 61 < oldDigits was whole after the last
    // chunk and has been looked at; this chunk makes the positions from
    // there up to digits - 62 whole.
    const qsizetype oldDigits = 2 * m_bytes.size();
    const qsizetype digits = 2 * received.size();
    const qsizetype from = std::max<qsizetype>(0, oldDigits - (kWholeDigits - 1));
    // The first whole candidate since the last measurement is the first
    // frame; when it was found by an earlier chunk, every candidate here
    // comes after it.
    bool taken = m_first.size() == ScaleFrame::kExtractLength;
    for (qsizetype p = from; p + kWholeDigits <= digits; ++p) {
        if (!received.isCandidate(p))
            continue;
        // Bytes 5-8 and 10-30 of the frame.
        QString extract = received.digits(p + 10, 8) + received.digits(p + 20, 42);
        if (!taken) {
            taken = true;
            m_first = std::move(extract);
            continue;
        }
        m_second = std::move(extract);
        const ScaleMeasurement measurement = ScaleFrame::measurementFromExtracts(m_first, m_second);
        // Whatever followed in this chunk goes with it: after a measurement
        // the scan stores nothing more from the text it was found in.
        reset();
        return measurement;
    }
    // Every position before the last 31 bytes is whole and looked at.
    constexpr qsizetype kKeep = ScaleFrame::kMeasurementFrameSize;
    if (chunk.size() >= kKeep) {
        m_bytes.resize(0);
        m_bytes.append(chunk.last(kKeep));
    } else {
        m_bytes.append(chunk);
        if (m_bytes.size() > kKeep)
            m_bytes.remove(0, m_bytes.size() - kKeep);
    }
    return std::nullopt;
}

void ScaleMeasurementScan::reset()
{
    m_bytes.clear();
    m_first.clear();
    m_second.clear();
}
