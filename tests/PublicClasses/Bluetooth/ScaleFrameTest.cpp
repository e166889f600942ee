/*
 * Tests the scale's frame codec and its measurement scan without any link. It covers building
 * profile, result and measurement frames, checking a buffer for header, size and check byte, the
 * small byte and float helpers, and ScaleMeasurementScan, which pairs two measurement frames out
 * of chunked input. The last scan test compares ScaleMeasurementScan chunk by chunk against
 * PlainScan, a slow reference that rescans every byte held since the last measurement, so the two
 * must agree on every stream. Frames are compared as spaced hex text so that a failure prints
 * readable bytes.
 */
#include "PublicClasses/Bluetooth/ScaleFrame.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <string>
#include <vector>

// The scale's frames: layout, building, checking, the byte helpers and the
// measurement scan, without a link.

namespace {

// The protocol's worked example: 62.5 kg, ZL0x1 480.5 ... 420.0, ZL0x7 410.5 ... 375.5.
const char* const kFirstFrame = "6495 1b08 0400 0000 0002 0040 f043 0020 eb43 0080 e343 0060 d743 0000 d243 da";
const char* const kSecondFrame = "6495 1b08 0400 007a 4202 0040 cd43 0000 c843 00a0 c543 0000 be43 00c0 bb43 7a";
const ScaleMeasurement kExample{62.5f, {480.5f, 470.25f, 455.0f, 430.75f, 420.0f, 410.5f, 400.0f, 395.25f, 380.0f, 375.5f}};

QByteArray fromHex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

std::string hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

// "weight|ZL0x1 texts|ZL0x7 texts".
QString describe(const ScaleMeasurement& m)
{
    // Joining everything into one string lets a whole measurement be compared, and printed on
    // failure, with a single equality.
    return m.weightText() + QLatin1Char('|') + m.impedanceTexts(0).join(QLatin1Char(',')) + QLatin1Char('|')
        + m.impedanceTexts(1).join(QLatin1Char(','));
}

// The plain reading of the scan: the hex text of every byte since
// the last measurement, rescanned whole on every chunk.
class PlainScan {
public:
    QStringList records;

    // Each call appends the chunk's hex digits, rescans from the first digit and records a
    // measurement once a first and a second extract are both held. Positions count hex digits, so
    // a frame starting at an odd digit is matched too.
    void feed(const QByteArray& chunk)
    {
        m_text += chunk.toHex();
        // The loop works on a copy because m_text is cleared inside it when a measurement is
        // recorded. It then runs on over the old text, but with taken set and m_first empty,
        // nothing more is kept from it.
        const QByteArray text = m_text;
        if (text.size() < 30)
            return;
        bool taken = false;
        for (qsizetype i = 0; i + 21 <= text.size(); ++i) {
            const char* c = text.constData() + i;
            // A candidate has 64 95 as its first bytes, 8 as the low digit of byte 3, 4 or 7 as
            // the low digit of byte 4 (so a frame built with marker 0x07 matches too) and 2 as the
            // low digit of byte 9.
            if (c[0] != '6' || c[1] != '4' || c[2] != '9' || c[3] != '5' || c[7] != '8' || c[19] != '2' || (c[9] != '4' && c[9] != '7'))
                continue;
            // An extract needs 62 digits from i, so a candidate cut off at the end waits for the
            // next chunk. The extract is bytes 5-8 and bytes 10-30, 50 digits in all: the weight,
            // the impedances and the check byte.
            if (i + 61 < text.size()) {
                const QString extract = QString::fromLatin1(text.mid(i + 10, 8) + text.mid(i + 20, 42));
                // The first whole candidate in the text becomes m_first unless one is already held
                // from an earlier chunk. A later candidate fills m_second only once m_first is
                // full.
                if (taken) {
                    if (m_first.size() == 50)
                        m_second = extract;
                } else {
                    taken = true;
                    if (m_first.size() != 50)
                        m_first = extract;
                }
            }
            // Checked at every position, so the pair is recorded as soon as the second extract is
            // taken.
            if (m_first.size() == 50 && m_second.size() == 50) {
                records.append(describe(ScaleFrame::measurementFromExtracts(m_first, m_second)));
                m_text.clear();
                m_first.clear();
                m_second.clear();
            }
        }
    }

private:
    QByteArray m_text;
    QString m_first;
    QString m_second;
};

} // namespace

TEST(ScaleFrame, profileFrames)
{
    auto profile = [](const char* id, const char* stature, const char* gender, const char* birthday) {
        UserInfoDetailModel model;
        model.setUser_id(QLatin1String(id));
        model.setUser_stature(QLatin1String(stature));
        model.setUser_gender(QLatin1String(gender));
        model.setUser_birthDay(birthday ? QString::fromLatin1(birthday) : QString());
        return std::optional<UserInfoDetailModel>(model);
    };
    // 1234567 keeps its low byte 0x87 (it is 0x12D687), and 172 is 0xAC. Gender 2 gives 01, and
    // 2016 - 1985 gives age 31, which is 0x1F. The last byte is the check byte.
    EXPECT_EQ(hex(ScaleFrame::profileFrame(profile("1234567", "172", "2", "1985-06-15"), 2016)),
              hex(fromHex("64 95 0C 02 00 00 00 00 00 00 00 87 AC 01 1F CA")));
    EXPECT_EQ(hex(ScaleFrame::profileFrame(profile("8", "181", "1", "1990-01-01"), 2016)),
              hex(fromHex("64 95 0C 02 00 00 00 00 00 00 00 08 B5 00 1A 58")));

    // Bytes 11-14: id, height, sex, age.
    struct Case {
        const char* name;
        std::optional<UserInfoDetailModel> profile;
        const char* fields;
    };
    // Only the low byte and the leading integer of the text count. Id 256 gives 00, height 300
    // (0x12C) gives 2C, " 7kg" gives 07 and "150.9" gives 150 (0x96). A birthday of just "2000"
    // gives age 16 (0x10). An empty, null or absent birthday, or no profile at all, gives the same
    // age byte, E0.
    const std::vector<Case> cases{
        {"id 256, height 300", profile("256", "300", "2", "2000"), "00 2C 01 10"},
        {"id 0, empty birthday", profile("0", "170", "0", ""), "00 AA 00 E0"},
        {"no birthday, odd texts", profile(" 7kg", "150.9", "(null)", nullptr), "07 96 00 E0"},
        {"birthday without dashes", profile("1", "160", " 2", "1990"), "01 A0 01 1A"},
        {"nothing stored", std::nullopt, "00 00 00 E0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray frame = ScaleFrame::profileFrame(c.profile, 2016);
        ASSERT_EQ(frame.size(), ScaleFrame::kProfileFrameSize);
        EXPECT_EQ(hex(frame.left(11)), hex(fromHex("64 95 0C 02 00 00 00 00 00 00 00")));
        EXPECT_EQ(hex(frame.mid(11, 4)), hex(fromHex(c.fields)));
        EXPECT_EQ(quint8(frame.at(15)), ScaleFrame::getYHResult(frame.left(15)));
    }
}

TEST(ScaleFrame, resultFramesAndTheScalesFrames)
{
    // 23.5 becomes 23.51, which is 0x41BC147B, written little-endian as 7B 14 BC 41 and followed
    // by check byte 71.
    EXPECT_EQ(hex(ScaleFrame::resultFrameAddingHundredth(23.5f)), hex(fromHex("649505177B14BC4171")));
    EXPECT_EQ(hex(ScaleFrame::resultFrameAddingHundredth(25.0f).mid(4, 4)), hex(ScaleFrame::floatToData(25.01f)));
    EXPECT_EQ(hex(ScaleFrame::nullResultFrame()), hex(fromHex("6495051700000000E3")));
    EXPECT_EQ(hex(ScaleFrame::resultFrame(62.5f)), hex(ScaleFrame::frame(0x17, fromHex("00007a42"))));
    // resultValue reads the float back as sent, so the added hundredth shows: 23.51, not 23.5.
    EXPECT_EQ(ScaleFrame::resultValue(fromHex("649505177B14BC4171")), 23.51f);
    EXPECT_EQ(ScaleFrame::resultValue(fromHex("649505177B14BC4170")), std::nullopt); // check byte
    EXPECT_EQ(ScaleFrame::resultValue(fromHex("6495020200f1")), std::nullopt);       // not a result

    EXPECT_EQ(hex(ScaleFrame::profileRequestFrame()), hex(fromHex("6495020200f1")));
    EXPECT_EQ(hex(ScaleFrame::measurementFrame(kExample, 0)), hex(fromHex(kFirstFrame)));
    EXPECT_EQ(hex(ScaleFrame::measurementFrame(kExample, 1)), hex(fromHex(kSecondFrame)));
    // A marker of 0x07 changes only byte 4, so the expected frame is the second frame with that
    // byte replaced and the check byte recomputed over the first 30 bytes.
    QByteArray marked = fromHex(kSecondFrame);
    marked[4] = 0x07;
    marked[30] = char(ScaleFrame::getYHResult(marked.left(30)));
    EXPECT_EQ(hex(ScaleFrame::measurementFrame(kExample, 1, 0x07)), hex(marked));
}

TEST(ScaleFrame, checkingFrames)
{
    struct Case {
        const char* bytes;
        bool canBegin;
        ScaleFrame::Check check;
    };
    // canBeginFrame says whether the bytes so far can still start a frame, and the empty buffer
    // can. In these frames the third byte is four less than the whole size: 02 gives 6 bytes, 0C
    // gives 16 and 1B gives 31. check reports Incomplete until that many bytes are held, then
    // compares the check byte.
    const std::vector<Case> cases{
        {"", true, ScaleFrame::Check::Incomplete},
        {"64", true, ScaleFrame::Check::Incomplete},
        {"95", false, ScaleFrame::Check::Incomplete},
        {"6495", true, ScaleFrame::Check::Incomplete},
        {"6595", false, ScaleFrame::Check::Incomplete},
        {"64950c0200", true, ScaleFrame::Check::Incomplete},
        {"6495020200f1", true, ScaleFrame::Check::Whole},
        {"6495020200f1ffff", true, ScaleFrame::Check::Whole}, // what follows is not looked at
        {"6495020200f0", true, ScaleFrame::Check::BadCheck},
        {"6495023300c0", true, ScaleFrame::Check::Whole},
        {"0102010304", false, ScaleFrame::Check::BadCheck}, // the header is canBeginFrame's business
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ScaleFrame::canBeginFrame(fromHex(c.bytes)), c.canBegin);
        EXPECT_EQ(ScaleFrame::check(fromHex(c.bytes)), c.check);
    }
    EXPECT_EQ(ScaleFrame::frameSize(fromHex("6495")), 0);
    EXPECT_EQ(ScaleFrame::frameSize(fromHex(kFirstFrame)), ScaleFrame::kMeasurementFrameSize);
    EXPECT_EQ(ScaleFrame::command(fromHex(kFirstFrame)), ScaleFrame::kMeasurementCommand);
}

TEST(ScaleFrame, pureByteOperations)
{
    // The expected check bytes agree with an XOR of all bytes: 64 ^ 95 is F1 and the two 02
    // cancel. For "0102010304", 01 ^ 02 ^ 01 ^ 03 is 01, not 04, hence BadCheck above.
    EXPECT_EQ(ScaleFrame::getYHResult(fromHex("6495020200")), 0xF1);
    EXPECT_EQ(ScaleFrame::getYHResult(QByteArray()), 0x00);

    // getdata keeps the low byte of the leading integer. 1234567 is 0x12D687 and gives 87. -1
    // after leading spaces gives FF. Text without leading digits gives 00.
    const std::vector<std::pair<QString, int>> bytes{
        {QStringLiteral("149"), 0x95}, {QStringLiteral("300"), 0x2C},  {QStringLiteral(""), 0x00},
        {QString(), 0x00},             {QStringLiteral("  -1x"), 0xFF}, {QStringLiteral("1234567"), 0x87},
        {QStringLiteral("abc"), 0x00}, {QStringLiteral("99999999999"), 0xFF},
    };
    for (const auto& [text, value] : bytes)
        EXPECT_EQ(ScaleFrame::getdata(text), QByteArray(1, char(value))) << text.toStdString();

    EXPECT_EQ(hex(ScaleFrame::addDataNumber(8, fromHex("87"))), hex(fromHex("0000000000000087")));
    EXPECT_EQ(hex(ScaleFrame::addDataNumber(2, fromHex("010203"))), hex(fromHex("010203")));

    const QByteArray frame = fromHex(kSecondFrame);
    // getData(frame, start, length) is clipped at the frame's end: from 29 only two of the 31
    // bytes remain. A start outside the frame gives empty.
    EXPECT_EQ(hex(ScaleFrame::getData(frame, 5, 4)), hex(fromHex("00007a42")));
    EXPECT_TRUE(ScaleFrame::getData(frame, 5, 0).isEmpty());
    EXPECT_EQ(hex(ScaleFrame::getData(frame, 29, 10)), hex(fromHex("437a")));
    EXPECT_TRUE(ScaleFrame::getData(frame, 31, 1).isEmpty());
    EXPECT_TRUE(ScaleFrame::getData(frame, -1, 4).isEmpty());

    EXPECT_EQ(hex(ScaleFrame::ddMsg(fromHex("00007a42"))), hex(fromHex("427a0000")));
    EXPECT_EQ(hex(ScaleFrame::floatToData(62.5f)), hex(fromHex("00007a42")));

    EXPECT_EQ(hex(ScaleFrame::getDataFromString(QStringLiteral("00407aF0"))), hex(fromHex("00407af0")));
    EXPECT_TRUE(ScaleFrame::getDataFromString(QStringLiteral("abc")).isEmpty());
    EXPECT_TRUE(ScaleFrame::getDataFromString(QStringLiteral("zz")).isEmpty());
    // getFloatFromData reads its bytes big-endian (42 7a 00 00 is 62.5) and gives 0 for empty
    // input. extractFloat takes the little-endian hex as it stands in a frame.
    EXPECT_EQ(ScaleFrame::getFloatFromData(fromHex("43f04000")), 480.5f);
    EXPECT_EQ(ScaleFrame::getFloatFromData(fromHex("427a0000")), 62.5f);
    EXPECT_EQ(ScaleFrame::getFloatFromData(QByteArray()), 0.0f);
    EXPECT_EQ(ScaleFrame::extractFloat(QStringLiteral("00007a42")), 62.5f);
}

TEST(ScaleFrame, scanGivesTheWorkedExampleAsATypedMeasurement)
{
    ScaleMeasurementScan scan;
    const QByteArray both = fromHex(kFirstFrame) + fromHex(kSecondFrame);
    // Chunks of 20, 11, 20 and 11 bytes. The 31-byte first frame completes with the second chunk,
    // so its extract is held before the last chunk completes the second frame.
    const QList<QByteArray> chunks{both.mid(0, 20), both.mid(20, 11), both.mid(31, 20), both.mid(51)};
    for (qsizetype i = 0; i + 1 < chunks.size(); ++i)
        EXPECT_FALSE(scan.feed(chunks.at(i)).has_value()) << "chunk " << i;
    EXPECT_EQ(scan.firstExtract(), QStringLiteral("000000000040f0430020eb430080e3430060d7430000d243da"));
    const std::optional<ScaleMeasurement> measurement = scan.feed(chunks.last());
    ASSERT_TRUE(measurement);
    EXPECT_EQ(measurement->weight, kExample.weight);
    EXPECT_EQ(measurement->impedances, kExample.impedances);
    EXPECT_EQ(measurement->weightText(), QStringLiteral("62.500000"));
    EXPECT_EQ(measurement->impedanceTexts(1).join(QLatin1Char(',')),
              QStringLiteral("410.500000,400.000000,395.250000,380.000000,375.500000"));
    // A measurement clears the held bytes and both extracts.
    EXPECT_TRUE(scan.bytes().isEmpty());
    EXPECT_TRUE(scan.firstExtract().isEmpty());
    EXPECT_TRUE(scan.secondExtract().isEmpty());
}

// The cost of a chunk must not grow with the traffic while a first frame is
// held: the scan keeps only the last 31 bytes, and still pairs the frames.
TEST(ScaleFrame, scanHoldingAFirstFrameKeepsOnlyTheLastBytes)
{
    ScaleMeasurementScan scan;
    EXPECT_FALSE(scan.feed(fromHex(kFirstFrame)).has_value());
    // Twenty-byte chunks of six-byte status frames cut frames at varying points. 5000 of them pass
    // 100000 bytes, yet the held bytes never exceed one measurement frame.
    const QByteArray status = fromHex("6495020700f4").repeated(4).left(20);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_FALSE(scan.feed(status).has_value());
        ASSERT_LE(scan.bytes().size(), ScaleFrame::kMeasurementFrameSize);
        ASSERT_EQ(scan.firstExtract().size(), ScaleFrame::kExtractLength);
    }
    const QByteArray second = fromHex(kSecondFrame);
    EXPECT_FALSE(scan.feed(second.left(30)).has_value());
    const std::optional<ScaleMeasurement> measurement = scan.feed(second.mid(30));
    ASSERT_TRUE(measurement);
    EXPECT_EQ(describe(*measurement), describe(kExample));
}

// Scanning only what a chunk completes finds what rescanning everything
// finds, on streams of frames, pieces of frames, look-alikes and noise cut
// at random (the fuzzer does this at length).
TEST(ScaleFrame, scanFindsWhatRescanningEverythingFinds)
{
    // A fixed seed draws the same streams on every run, so a failure printed with its round and
    // stream can be replayed.
    QRandomGenerator random(20160601);
    const QByteArray first = fromHex(kFirstFrame);
    const QByteArray second = fromHex(kSecondFrame);
    // The last piece is a frame shifted by half a byte. PlainScan finds it at odd digit positions,
    // so the scan must find it too.
    const QList<QByteArray> pieces{
        first, second, ScaleFrame::measurementFrame(kExample, 1, 0x07), first.left(17), second.mid(9),
        fromHex("6495020700f4"), fromHex("64"), fromHex("6495"), fromHex("46495"), fromHex("0102"),
        QByteArray::fromHex("0" + first.toHex() + "0"), // a frame at odd digits
    };
    int measurements = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray stream;
        const int count = int(random.bounded(1, 12));
        for (int k = 0; k < count; ++k) {
            stream.append(pieces.at(random.bounded(pieces.size())));
            if (random.bounded(4) == 0)
                stream.append(char(random.bounded(256)));
        }
        ScaleMeasurementScan scan;
        PlainScan plain;
        QStringList found;
        qsizetype at = 0;
        while (at < stream.size()) {
            // About one chunk in ten is empty; the rest take 1 to 40 bytes.
            const bool none = random.bounded(10) == 0;
            const QByteArray chunk = none ? QByteArray() : stream.mid(at, random.bounded(1, 41));
            at += chunk.size();
            if (const auto measurement = scan.feed(chunk))
                found.append(describe(*measurement));
            plain.feed(chunk);
            // Compared after every chunk, so the scan must report each measurement on the same
            // chunk as the rescan.
            ASSERT_EQ(found, plain.records) << "round " << round << ", stream " << stream.toHex().toStdString();
            ASSERT_LE(scan.bytes().size(), ScaleFrame::kMeasurementFrameSize);
        }
        measurements += int(found.size());
    }
    EXPECT_GT(measurements, 100); // the streams do make measurements
}
