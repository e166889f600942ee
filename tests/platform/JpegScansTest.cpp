/*
 * Checks JpegScans::count and tooMany on pictures written by Qt, pictures built with repeated
 * scans, and hand-made byte runs. Scans are counted up to the end marker, passing over fill and
 * stray bytes. A too-short or cut-off segment ends the count. Counting stops one past its limit,
 * kMax when none is given.
 */
#include "support/JpegBytes.h"

#include "platform/JpegScans.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace {

QByteArray written(QImage::Format format, bool progressive)
{
    QImage image(64, 48, format);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A scan's head and a few bytes of coded data, a stuffed 0xFF and a restart
// among them.
const QByteArray kScan = QByteArrayLiteral("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00" "ab\xFF\x00" "c\xFF\xD0" "d");

} // namespace

TEST(JpegScans, countsTheScansOfAPictureAsADecoderMeetsThem)
{
    // No extra scans: just the six the encoder writes for this grey progressive picture.
    const QByteArray grey = JpegBytes::withRepeatedScan(QSize(64, 48), 0);
    const struct {
        const char* what;
        QByteArray picture;
        int scans;
    } cases[] = {
        {"a baseline picture", written(QImage::Format_RGB32, false), 1},
        {"a progressive colour picture", written(QImage::Format_RGB32, true), 10},
        {"a progressive grey picture", grey, 6},
        {"a scan after the end is not read", grey + kScan, 6},
        {"fill bytes and stray bytes before a marker are passed over",
         QByteArrayLiteral("\xFF\xD8") + kScan + "stray" + kScan + QByteArrayLiteral("\xFF\xFF\xFF") + kScan
             + QByteArrayLiteral("\xFF\xD9"),
         3},
        {"a length too short for its segment ends the picture",
         QByteArrayLiteral("\xFF\xD8") + kScan + QByteArrayLiteral("\xFF\xDA\x00\x01") + kScan, 1},
        {"a segment cut short", QByteArrayLiteral("\xFF\xD8") + kScan + QByteArrayLiteral("\xFF\xDA\x00"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 1000 is far above any case here, so this is the full count.
        EXPECT_EQ(JpegScans::count(c.picture, 1000), c.scans);
        EXPECT_FALSE(JpegScans::tooMany(c.picture));
    }
}

TEST(JpegScans, countingStopsPastTheLimit)
{
    const QByteArray atLimit = JpegBytes::withRepeatedScan(QSize(64, 48), JpegScans::kMax - 6);
    // 1000 repeated scans plus the encoder's six make 1006. With the default limit, counting stops
    // at kMax + 1, one past it, which is all tooMany needs.
    const QByteArray overLimit = JpegBytes::withRepeatedScan(QSize(64, 48), 1000);
    EXPECT_EQ(JpegScans::count(atLimit), JpegScans::kMax);
    EXPECT_FALSE(JpegScans::tooMany(atLimit));
    EXPECT_EQ(JpegScans::count(overLimit), JpegScans::kMax + 1);
    EXPECT_EQ(JpegScans::count(overLimit, 2000), 1006);
    EXPECT_TRUE(JpegScans::tooMany(overLimit));
}
