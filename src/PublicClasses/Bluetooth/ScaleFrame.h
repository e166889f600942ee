#pragma once

#include "PublicClasses/Bluetooth/ScaleMeasurement.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

// The scale's frames and the byte helpers they are built with: pure
// functions, no state, no transport. BLEModel keeps its own
// names for them as forwarders; the simulated scale builds and checks its
// frames here too, so both ends of a link share one implementation.
//
// Frame, both ways:
//   0      0x64        header
//   1      0x95        header
//   2      LEN         bytes of command plus payload
//   3      CMD         0x02 profile request (scale) / profile (app, 16 bytes)
//                      0x07 scale status, not used
//                      0x08 half a measurement (31 bytes)
//                      0x17 result shown by the scale (app, 9 bytes)
//   4..    payload     LEN - 1 bytes
//   LEN+3  check       XOR of every byte before it
//
// Measurement frame (CMD 0x08, LEN 0x1B): byte 4 a marker ending in hex 4
// or 7, bytes 5-8 the weight (little-endian float, second frame only),
// byte 9 a marker ending in hex 2, bytes 10-29 five impedances. Two such
// frames make a measurement.
class ScaleFrame {
public:
    ScaleFrame() = delete;

    static constexpr quint8 kHeader1 = 0x64;
    static constexpr quint8 kHeader2 = 0x95;
    static constexpr quint8 kProfileCommand = 0x02;
    static constexpr quint8 kStatusCommand = 0x07;
    static constexpr quint8 kMeasurementCommand = 0x08;
    static constexpr quint8 kResultCommand = 0x17;
    static constexpr int kProfileFrameSize = 16;
    static constexpr int kMeasurementFrameSize = 31;
    static constexpr int kResultFrameSize = 9;
    // The longest frame: LEN 255.
    static constexpr int kMaxFrameSize = 255 + 4;

    // --- Building ------------------------------------------------------------

    // Header, LEN, command, payload, check byte.
    static QByteArray frame(quint8 command, const QByteArray& payload);
    // The app's answer to a profile request. Missing profile: id, height and
    // sex bytes 0, age from the year alone.
    static QByteArray profileFrame(const std::optional<UserInfoDetailModel>& profile, int currentYear);
    // The result frames: a value as it is...
    static QByteArray resultFrame(float value);
    // ...a value widened to double, plus 0.01, rounded back to single
    // (sendDataToScale: and sendDataToScaleValue:)...
    static QByteArray resultFrameAddingHundredth(float value);
    // ...and exactly 0.0 (sendDataToScaleNull:).
    static QByteArray nullResultFrame();
    // The scale's frames: its profile request (one payload byte 0) and one
    // measurement frame (marker, weight, marker 0x02, five impedances).
    static QByteArray profileRequestFrame();
    static QByteArray measurementFrame(quint8 marker, float weight, const std::array<float, 5>& impedances);
    // Frame `which` (0 the first, 1 the second) of the two that carry
    // `measurement`; the first carries weight 0, as the scale sends it.
    static QByteArray measurementFrame(const ScaleMeasurement& measurement, int which, quint8 marker = 0x04);

    // --- Checking ------------------------------------------------------------

    // Whether bytes so far can be the beginning of a frame: empty, 0x64, or
    // 0x64 0x95 and anything after it.
    static bool canBeginFrame(QByteArrayView bytes);
    enum class Check {
        Incomplete, // fewer than 4 bytes, or fewer than LEN + 4
        Whole,      // a whole frame of frameSize bytes with a good check byte
        BadCheck,   // a whole frame whose check byte is wrong
    };
    // The frame at the start of `bytes` (its header is not looked at).
    static Check check(QByteArrayView bytes);
    // LEN + 4, once LEN has arrived; 0 before.
    static qsizetype frameSize(QByteArrayView bytes);
    // The command of a frame with at least 4 bytes; 0 before.
    static quint8 command(QByteArrayView bytes);
    // The value of a whole result frame (CMD 0x17, 9 bytes), else nothing.
    static std::optional<float> resultValue(QByteArrayView frame);

    // --- Reading a measurement from the scan's extracts ----------------------

    // Digits of a measurement frame the scan keeps: bytes 5-8 and 10-30 as
    // lowercase hexadecimal text.
    static constexpr int kExtractLength = 50;
    // Eight hexadecimal digits of a little-endian float.
    static float extractFloat(const QString& digits);
    // The weight from the second extract, impedances 1-5 from each.
    static ScaleMeasurement measurementFromExtracts(const QString& first, const QString& second);

    // --- Byte helpers --------------------------------------------------------

    // XOR of all bytes (0 for none).
    static quint8 getYHResult(QByteArrayView data);
    // The low 8 bits of the text's lenient integer value, as one byte.
    static QByteArray getdata(const QString& text);
    // Left-padded with zero bytes to `number` bytes.
    static QByteArray addDataNumber(int number, const QByteArray& data);
    // `end` bytes from `index` (a count, despite the name); only what lies
    // inside the data, empty when end < 1.
    static QByteArray getData(const QByteArray& data, int index, int end);
    // The bytes in reverse order.
    static QByteArray ddMsg(const QByteArray& data);
    // A float's four bytes, little-endian.
    static QByteArray floatToData(float value);
    // One byte per pair of hexadecimal digits, first pair first. Empty (and a
    // warning) when the text is not an even number of hexadecimal digits.
    static QByteArray getDataFromString(const QString& string);
    // The float whose bits are the first four bytes read big-endian; 0.0 for
    // fewer than four bytes.
    static float getFloatFromData(const QByteArray& data);
};

// The measurement scan: finds measurement frames in everything received
// since the last measurement by their pattern in its hexadecimal text (a
// reading by pattern, which also takes frames whose check byte is
// wrong or that begin at an odd digit), and gives the measurement once two
// whole frames are found.
//
// Text positions of a candidate i (digits of the lowercase hex text):
// "6495" at i, '8' at i+7, '4' or '7' at i+9, '2' at i+19; it is whole once
// the 62 digits i ... i+61 are there. The first whole candidate since the
// last measurement is the first frame, the next one the second.
//
// Each chunk is scanned only at the positions it makes whole: a position
// that was whole before was looked at when it became whole, so scanning it
// again finds nothing new (a first frame met again is skipped by the
// pattern reading anyway). The result is the same as rescanning
// the whole text on every chunk, at a cost that depends only on the chunk.
// For the same reason only the last 31 bytes need to be kept: every
// position before them is whole and has been looked at.
class ScaleMeasurementScan {
public:
    // Appends one chunk (a null chunk appends nothing) and scans what it
    // completes. A measurement, when two whole frames are found, empties the
    // scan (the rest of the chunk included) and is returned.
    std::optional<ScaleMeasurement> feed(QByteArrayView chunk);
    void reset();

    // The bytes kept: at most the last 31 received since the last
    // measurement (all of them while fewer).
    const QByteArray& bytes() const { return m_bytes; }
    // Empty or the 50-digit extract of the first frame.
    const QString& firstExtract() const { return m_first; }
    // Empty outside feed(): a second extract completes the measurement.
    const QString& secondExtract() const { return m_second; }

private:
    QByteArray m_bytes;
    QString m_first;
    QString m_second;
};
