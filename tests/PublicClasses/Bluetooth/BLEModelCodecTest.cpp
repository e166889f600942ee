/*
 * Checks how BLEModel decodes the scale's byte stream into measurement records. Bytes arrive in
 * arbitrary chunks through didRecieveData. The model buffers them and answers profile requests by
 * asking the weighed-user provider. It keeps the first measurement frame as a 50-digit hex extract
 * in firstStr until a second frame arrives, then emits one record, which a MeasurementListener
 * collects. The cases vary chunking, frame order, check bytes, noise and long status traffic. They
 * also check that every buffer is empty or bounded afterwards. The last test checks only that
 * BLEModel and Unity names return the same bytes as ScaleFrame.
 */
#include "PublicClasses/Bluetooth/BLEModel.h"
#include "PublicClasses/Widgets/Unity.h"
#include "support/ScaleLinkTestCase.h"

#include <vector>

namespace {

// The protocol's worked example: 62.5 kg, ZL0x1 480.5 ... 420.0, ZL0x7 410.5 ... 375.5.
const char* const kFirstFrame = "6495 1b08 0400 0000 0002 0040 f043 0020 eb43 0080 e343 0060 d743 0000 d243 da";
const char* const kSecondFrame = "6495 1b08 0400 007a 4202 0040 cd43 0000 c843 00a0 c543 0000 be43 00c0 bb43 7a";
// Floats are printed with six decimals. The weight comes first, then five values for each of the
// two groups.
const QString kExampleRecord = QStringLiteral(
    "weight:62.500000 | ZL0x1:480.500000,470.250000,455.000000,430.750000,420.000000"
    " | ZL0x7:410.500000,400.000000,395.250000,380.000000,375.500000");

QByteArray fromHex(const char* text)
{
    // The frames are written in groups of four digits for reading, so the spaces are removed
    // before conversion.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Sizes are taken in order, and any bytes left after them form one last chunk. For example, 62
// bytes cut by eight 7s give nine chunks, the last of 6 bytes.
QList<QByteArray> cut(const QByteArray& bytes, const std::vector<int>& sizes)
{
    QList<QByteArray> chunks;
    qsizetype at = 0;
    for (const int size : sizes) {
        chunks.append(bytes.mid(at, size));
        at += size;
    }
    if (at < bytes.size())
        chunks.append(bytes.mid(at));
    return chunks;
}

class Codec : public ScaleLinkTestCase {
protected:
    void SetUp() override
    {
        ScaleLinkTestCase::SetUp();
        // A fresh model per test means buffers and held frames never carry over between tests.
        model = std::make_unique<BLEModel>();
        // Each profile request the byte path answers asks who is weighed once.
        model->setWeighedUserProvider([this] {
            // The counter lets a test see how many profile requests were answered.
            ++answers;
            return QStringLiteral("1");
        });
    }
    void TearDown() override
    {
        // The model is destroyed before the base TearDown runs.
        model.reset();
        ScaleLinkTestCase::TearDown();
    }

    std::unique_ptr<BLEModel> model;
    int answers = 0;
};

} // namespace

TEST_F(Codec, workedMeasurementYieldsOneRecordWhateverTheChunksAndOnlyAtTheLastByte)
{
    // Each frame is 31 bytes, so both together make 62, which every split below covers.
    const QByteArray both = fromHex(kFirstFrame) + fromHex(kSecondFrame);
    struct Split {
        const char* name;
        std::vector<int> sizes;
    };
    const std::vector<Split> splits{
        {"20 and 11 per frame", {20, 11, 20, 11}},
        {"byte by byte", std::vector<int>(62, 1)},
        {"all at once", {62}},
        {"sevens", {7, 7, 7, 7, 7, 7, 7, 7}},
        {"across the frame border", {40, 22}},
    };
    for (const Split& split : splits) {
        SCOPED_TRACE(split.name);
        // A new codec and listener per split keep each split's record count independent.
        BLEModel codec;
        MeasurementListener listener;
        const QList<QByteArray> chunks = cut(both, split.sizes);
        for (qsizetype i = 0; i < chunks.size(); ++i) {
            codec.didRecieveData(chunks.at(i));
            // The record count must stay 0 until the final chunk and be exactly 1 after it. This
            // catches both early and duplicate emission.
            ASSERT_EQ(listener.records.size(), i + 1 == chunks.size() ? 1 : 0) << "after chunk " << i;
        }
        EXPECT_EQ(listener.records.value(0), kExampleRecord);
        EXPECT_TRUE(codec.receiveDataNew().isEmpty());
        EXPECT_TRUE(codec.firstStr().isEmpty());
        EXPECT_TRUE(codec.secondStr().isEmpty());
        EXPECT_TRUE(codec.receiveData().isEmpty());
    }
}

TEST_F(Codec, firstFrameIsHeldAsItsFiftyDigitExtractUntilTheSecondArrives)
{
    MeasurementListener listener;
    for (const QByteArray& chunk : cut(fromHex(kFirstFrame), {20, 11}))
        model->didRecieveData(chunk);
    EXPECT_EQ(model->firstStr(), QStringLiteral("000000000040f0430020eb430080e3430060d7430000d243da"));
    EXPECT_TRUE(model->secondStr().isEmpty());
    // The raw 31 bytes of the first frame stay in receiveDataNew alongside the extract.
    EXPECT_EQ(model->receiveDataNew().size(), 31);
    // A profile request between the two halves is answered and changes nothing.
    model->didRecieveData(fromHex("6495020200f1"));
    // The request is answered once, and the record below still pairs correctly, so the held
    // extract survives unrelated frames.
    EXPECT_EQ(answers, 1);
    for (const QByteArray& chunk : cut(fromHex(kSecondFrame), {20, 11}))
        model->didRecieveData(chunk);
    EXPECT_EQ(listener.records, QStringList{kExampleRecord});
}

// Frames are recognised by their byte pattern alone. The marker byte and check byte are not
// required to match, and the order of arrival decides which frame is first. With the frames
// swapped, the second frame's values land under ZL0x1 and the weight reads 0.
TEST_F(Codec, scanTakesFramesByPatternAloneInOrderOfArrival)
{
    QByteArray first = fromHex(kFirstFrame);
    QByteArray second = fromHex(kSecondFrame);
    QByteArray secondMarkedSeven = second;
    // Byte 4 of the second frame is the byte the case name calls the marker.
    secondMarkedSeven[4] = 0x07;
    QByteArray badChecks = first + second;
    // Indexes 30 and 61 are the final bytes of the two 31-byte frames, which hold the check
    // values.
    badChecks[30] = char(0x00);
    badChecks[61] = char(0x00);
    const QString swapped = QStringLiteral(
        "weight:0.000000 | ZL0x1:410.500000,400.000000,395.250000,380.000000,375.500000"
        " | ZL0x7:480.500000,470.250000,455.000000,430.750000,420.000000");

    struct Case {
        const char* name;
        QByteArray bytes;
        QString record;
    };
    const std::vector<Case> cases{
        {"marker ending in 7", first + secondMarkedSeven, kExampleRecord},
        {"second frame first", secondMarkedSeven + first, swapped},
        {"wrong check bytes", badChecks, kExampleRecord},
        // Shifted by half a byte: every candidate starts at an odd digit.
        {"odd digit positions", QByteArray::fromHex("0" + (first + second).toHex() + "0"), kExampleRecord},
        {"noise before", fromHex("01 02 64 95 03") + first + second, kExampleRecord},
        {"long status traffic before", fromHex("6495020700f4").repeated(300) + first + second, kExampleRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BLEModel codec;
        MeasurementListener listener;
        // There are size / 20 + 1 chunks of 20 bytes, which cover every byte. For example, 62
        // bytes become chunks of 20, 20, 20 and 2.
        for (const QByteArray& chunk : cut(c.bytes, std::vector<int>(c.bytes.size() / 20 + 1, 20)))
            codec.didRecieveData(chunk);
        EXPECT_EQ(listener.records, QStringList{c.record});
        // The byte path never keeps more than one frame.
        EXPECT_LE(codec.receiveData().size(), 258);
    }
}

TEST_F(Codec, trafficBetweenWeighingsDoesNotPileUp)
{
    MeasurementListener listener;
    const QByteArray status = fromHex("6495020700f4");
    for (int i = 0; i < 1000; ++i) {
        model->didRecieveData(status);
        // 31 is the length of one measurement frame.
        ASSERT_LE(model->receiveDataNew().size(), 31);
    }
    // A first frame arriving in pieces across the kept tail is still found.
    for (const QByteArray& chunk : cut(fromHex(kFirstFrame) + status + fromHex(kSecondFrame), {3, 5, 20, 9, 1, 30}))
        model->didRecieveData(chunk);
    EXPECT_EQ(listener.records, QStringList{kExampleRecord});
}

TEST_F(Codec, aFirstFrameHeldThroughLongTrafficKeepsOnlyTheLastBytesAndStillPairs)
{
    MeasurementListener listener;
    model->didRecieveData(fromHex(kFirstFrame));
    const QByteArray status = fromHex("6495020700f4");
    for (int i = 0; i < 3000; ++i) {
        model->didRecieveData(status);
        ASSERT_LE(model->receiveDataNew().size(), 31);
        ASSERT_EQ(model->firstStr().size(), 50);
    }
    for (const QByteArray& chunk : cut(fromHex(kSecondFrame), {20, 11}))
        model->didRecieveData(chunk);
    EXPECT_EQ(listener.records, QStringList{kExampleRecord});
    // Once a record has been emitted, the raw buffer is emptied.
    EXPECT_TRUE(model->receiveDataNew().isEmpty());
}

TEST_F(Codec, bytePathKeepsAtMostOneFrameAndAnswersEachProfileRequestOnce)
{
    struct Case {
        const char* name;
        std::vector<const char*> chunks; // nullptr: a chunk without a value
        const char* answersAfterEach;
        const char* bufferAfter;
    };
    const std::vector<Case> cases{
        {"no header", {"01020304"}, "0", ""},
        {"lone header byte", {"64"}, "0", "64"},
        {"lone other byte", {"95"}, "0", ""},
        {"header", {"6495"}, "0", "6495"},
        {"wrong second header byte", {"6595"}, "0", ""},
        {"profile request", {"6495020200f1"}, "1", ""},
        {"profile request in three chunks", {"64", "9502", "0200f1"}, "001", ""},
        {"profile request with a wrong check byte", {"6495020200f0"}, "0", ""},
        {"status frame", {"6495020700f4"}, "0", ""},
        {"measurement frame", {kFirstFrame}, "0", ""},
        {"frame still arriving", {"64950c0200"}, "0", "64950c0200"},
        {"a chunk without a value", {"64", nullptr}, "00", "64"},
        // Whole frames of commands the app does not use are dropped, or the
        // buffer would stall behind them for good.
        {"unknown command, whole", {"6495023300c0", "6495020200f1"}, "01", ""},
        {"unknown command, arriving", {"6495053300"}, "0", "6495053300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BLEModel codec;
        int answered = 0;
        codec.setWeighedUserProvider([&answered] {
            ++answered;
            return QStringLiteral("1");
        });
        QString answersSeen;
        for (const char* chunk : c.chunks) {
            // A null entry is sent as an empty array. The row expecting "64" shows that an empty
            // chunk leaves the buffer as it was.
            codec.didRecieveData(chunk ? fromHex(chunk) : QByteArray());
            answersSeen += QString::number(answered);
        }
        EXPECT_EQ(answersSeen, QLatin1String(c.answersAfterEach));
        EXPECT_EQ(hex(codec.receiveData()), hex(fromHex(c.bufferAfter)));
    }
}

// The frames and byte operations themselves are ScaleFrame's (ScaleFrameTest);
// the names BLEModel and Unity give them forward there.
TEST_F(Codec, theModelsNamesForwardToScaleFrame)
{
    UserInfoDetailModel profile;
    profile.setUser_id(QStringLiteral("1234567"));
    profile.setUser_stature(QStringLiteral("172"));
    profile.setUser_gender(QStringLiteral("2"));
    profile.setUser_birthDay(QStringLiteral("1985-06-15"));
    // The profile frame built from these four fields must match these bytes exactly. The second
    // call shows that a missing profile gives the same bytes through both names.
    EXPECT_EQ(hex(BLEModel::profileFrame(profile, 2016)), hex(fromHex("64 95 0C 02 00 00 00 00 00 00 00 87 AC 01 1F CA")));
    EXPECT_EQ(hex(BLEModel::profileFrame(std::nullopt, 2016)), hex(ScaleFrame::profileFrame(std::nullopt, 2016)));
    EXPECT_EQ(hex(BLEModel::resultFrame(0.0f)), hex(fromHex("6495051700000000E3")));
    EXPECT_EQ(hex(BLEModel::frame(0x02, fromHex("00"))), hex(fromHex("6495020200f1")));

    // The result is the F1 that ends the profile request 6495020200f1, computed from that frame
    // without its last byte.
    EXPECT_EQ(BLEModel::getYHResult(fromHex("6495020200")), 0xF1);
    // Only the low byte is kept: 300 mod 256 = 44 = 0x2C.
    EXPECT_EQ(BLEModel::getdata(QStringLiteral("300")), QByteArray(1, char(0x2C)));
    // The bytes are left-padded with zeros to the requested length of 8.
    EXPECT_EQ(hex(BLEModel::addDataNumber(8, fromHex("87"))), hex(fromHex("0000000000000087")));
    // These are 4 bytes from offset 5 of the second frame. Reversed, they read 427a0000, which as
    // a big-endian float is 62.5. floatToData produces the reversed, little-endian order.
    EXPECT_EQ(hex(BLEModel::getData(fromHex(kSecondFrame), 5, 4)), hex(fromHex("00007a42")));
    EXPECT_EQ(hex(BLEModel::ddMsg(fromHex("00007a42"))), hex(fromHex("427a0000")));
    EXPECT_EQ(hex(BLEModel::floatToData(62.5f)), hex(fromHex("00007a42")));
    EXPECT_EQ(BLEModel::getFloat(fromHex("427a0000")), 62.5f);

    // Mixed-case hex digits are accepted. An odd digit count such as "abc", or non-hex text such
    // as "zz", gives an empty array.
    EXPECT_EQ(hex(Unity::getDataFromString(QStringLiteral("00407aF0"))), hex(fromHex("00407af0")));
    EXPECT_TRUE(Unity::getDataFromString(QStringLiteral("abc")).isEmpty());
    EXPECT_TRUE(Unity::getDataFromString(QStringLiteral("zz")).isEmpty());
    // Bytes are read as a big-endian float: 43f04000 is 480.5. An empty array reads as 0.
    EXPECT_EQ(Unity::getFloatFromData(fromHex("43f04000")), 480.5f);
    EXPECT_EQ(Unity::getFloatFromData(QByteArray()), 0.0f);
}
