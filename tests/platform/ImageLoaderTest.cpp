/*
 * Tests the shared ImageLoader against a stubbed backend. Pictures are read no larger than their
 * view shows them, and then cached. Answers that are oversized, over-pixelled, over-scanned, slow
 * or flooding are dropped with a logged warning and leave the placeholder. Only web addresses are
 * loaded, destroying the loader does not wait for a running reader, and the memory cache evicts by
 * bytes.
 */
#include "HeldImageFormat.h"
#include "support/BackendTestCase.h"
#include "support/JpegBytes.h"
#include "support/LogCapture.h"
#include "support/ThreadedLoopbackServer.h"

#include "platform/ImageLoader.h"
#include "platform/ImageView.h"
#include "platform/JpegScans.h"
#include "platform/LimitedReply.h"
#include "platform/PlatformClock.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

QByteArray jpeg(const QSize& size)
{
    return JpegBytes::of(size, QColor(30, 144, 255));
}

class ImageLoaderTest : public BackendTestCase {
protected:
    QUrl url(const QString& path) { return QUrl(backend().baseURL() + path); }

    // A view of that size showing a placeholder.
    static std::unique_ptr<ImageView> viewOf(const QSize& size)
    {
        auto view = std::make_unique<ImageView>();
        view->resize(size);
        QPixmap placeholder(4, 4);
        placeholder.fill(Qt::red);
        view->setImage(placeholder);
        return view;
    }
    // No loaded picture here is 4 x 4, so the size alone tells the placeholder apart.
    static bool showsPlaceholder(const ImageView& view) { return view.image().size() == QSize(4, 4); }
    static QSize pixelsOf(const ImageView& view, const QSize& points)
    {
        // Converts points to the pixels the view reads at for this screen's device pixel ratio.
        return (QSizeF(points) * view.devicePixelRatioF()).toSize();
    }

    // Waits for the loader's word about the address (eight mebibytes in
    // chunks take a while in a sanitizer build).
    static bool waitForWarning(const LogCapture& log, const QUrl& address, const QString& what)
    {
        return QTest::qWaitFor([&] { return log.contains(address.toString()) && log.contains(what); }, 30000);
    }
};

TEST_F(ImageLoaderTest, aPictureIsReadNoLargerThanItsViewShowsIt)
{
    backend().on(QStringLiteral("/large.jpg"), StubReply::raw(200, "image/jpeg", jpeg(QSize(1200, 900))));
    backend().on(QStringLiteral("/small.jpg"), StubReply::raw(200, "image/jpeg", jpeg(QSize(40, 30))));
    // As many scans as are read (six of the encoder's own).
    backend().on(QStringLiteral("/scans.jpg"),
                 StubReply::raw(200, "image/jpeg", JpegBytes::withRepeatedScan(QSize(40, 30), JpegScans::kMax - 6)));

    // A view that goes before its picture arrives is left alone.
    auto gone = viewOf(QSize(60, 60));
    // The view is destroyed at once, so this answer arrives with no view to fill; the loop below
    // loads the same address again into fresh views.
    ImageLoader::shared().loadImage(gone.get(), url(QStringLiteral("/large.jpg")));
    gone.reset();

    // A 1200 x 900 picture in a 60 x 60 view is read at 60 x 45 points, keeping 4:3. A 40 x 30 one
    // is not enlarged. kMax - 6 repeated scans plus the encoder's six make exactly kMax, which is
    // still read.
    const struct {
        const char* path;
        QSize read;
        bool inPoints; // else in pixels, as it is
    } cases[] = {
        {"/large.jpg", QSize(60, 45), true},
        {"/small.jpg", QSize(40, 30), false},
        {"/scans.jpg", QSize(40, 30), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto view = viewOf(QSize(60, 60));
        ImageLoader::shared().loadImage(view.get(), url(QLatin1String(c.path)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !showsPlaceholder(*view); }, 10000));
        EXPECT_EQ(view->image().size(), c.inPoints ? pixelsOf(*view, c.read) : c.read);
        EXPECT_TRUE(ImageLoader::shared().hasCachedImage(url(QLatin1String(c.path))));
    }
}

TEST_F(ImageLoaderTest, aPictureOverTheSizeCapOrOfTooManyPixelsOrScansIsNotShown)
{
    // A JPEG reads whatever follows its end: padded, it still shows.
    QByteArray padded = jpeg(QSize(40, 30));
    // Pads to one byte over kMaxBytes, so only the size cap can refuse it. The chunked variant
    // checks that the cap also holds when the body comes in chunks.
    padded.append(QByteArray(LimitedReply::kMaxBytes + 1 - padded.size(), '\0'));
    // In the scans case, kMax - 5 repeated scans plus the encoder's six give kMax + 1, one over
    // the limit.
    const struct {
        const char* path;
        StubReply reply;
        const char* said;
    } cases[] = {
        {"/long.jpg", StubReply::raw(200, "image/jpeg", padded), "the answer is too large"},
        {"/chunks.jpg", StubReply::raw(200, "image/jpeg", padded).inChunks(), "the answer is too large"},
        {"/wide.jpg", StubReply::raw(200, "image/jpeg", JpegBytes::claimingSize(jpeg(QSize(16, 16)), 5700, 5700)),
         "5700 x 5700 pixels are too many"},
        {"/scans.jpg",
         StubReply::raw(200, "image/jpeg", JpegBytes::withRepeatedScan(QSize(40, 30), JpegScans::kMax - 5)),
         "more than 64 scans are too many"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        backend().on(QLatin1String(c.path), c.reply);
        LogCapture log;
        auto view = viewOf(QSize(60, 60));
        const QUrl address = url(QLatin1String(c.path));
        ImageLoader::shared().loadImage(view.get(), address);
        ASSERT_TRUE(waitForWarning(log, address, QLatin1String(c.said))) << log.lines().join(u'\n').toStdString();
        EXPECT_TRUE(showsPlaceholder(*view));
        EXPECT_FALSE(ImageLoader::shared().hasCachedImage(address));
    }
}

TEST_F(ImageLoaderTest, aPictureThatTricklesIsGivenUpAtTheDeadline)
{
    // With the manual clock, the deadline passes only when the test advances it, so the trickle
    // can never finish first.
    useManualClock();
    backend().on(QStringLiteral("/slow.jpg"), StubReply::trickling());
    backend().on(QStringLiteral("/moved.jpg"), StubReply::redirectTo("/slow.jpg"));
    // Directly, and after a redirect: the deadline runs from the first request.
    for (const char* path : {"/slow.jpg", "/moved.jpg"}) {
        SCOPED_TRACE(path);
        backend().clearRequests();
        LogCapture log;
        auto view = viewOf(QSize(60, 60));
        const QUrl address = url(QLatin1String(path));
        ImageLoader::shared().loadImage(view.get(), address);
        // Waiting for the request to reach /slow.jpg, after the redirect in the second case,
        // ensures the clock moves only once loading is under way.
        ASSERT_TRUE(backend().waitForRequestsTo(QStringLiteral("/slow.jpg"), 1));

        // Exactly kDeadlineMs is advanced and no more, so a deadline restarted by the redirect
        // would not yet have passed.
        PlatformClock::instance().advance(LimitedReply::kDeadlineMs);
        ASSERT_TRUE(waitForWarning(log, address, QStringLiteral("no whole answer within the deadline")));
        EXPECT_TRUE(showsPlaceholder(*view));
    }
}

TEST_F(ImageLoaderTest, aPictureRedirectedToAFloodStopsNearTheSizeCap)
{
    // A body without end, in chunks, as fast as the client takes it.
    constexpr qint64 kChunkBytes = 64 * 1024;
    // The server would send up to 64 MiB in 64 KiB chunks. The loader must stop near the size cap,
    // so less than half of that is ever sent.
    constexpr qint64 kMostBytes = 64 * 1024 * 1024;
    ThreadedLoopbackServer flood(ThreadedLoopbackServer::chunkedFlood("image/jpeg", kChunkBytes, kMostBytes));
    ASSERT_NE(flood.port(), 0);
    backend().on(QStringLiteral("/moved.jpg"),
                 StubReply::redirectTo(QStringLiteral("http://127.0.0.1:%1/flood.jpg").arg(flood.port()).toLatin1()));
    LogCapture log;
    auto view = viewOf(QSize(60, 60));
    const QUrl address = url(QStringLiteral("/moved.jpg"));
    ImageLoader::shared().loadImage(view.get(), address);

    ASSERT_TRUE(waitForWarning(log, address, QStringLiteral("the answer is too large")));
    // The flood is reached through a redirect, so this checks the cap after a redirect, not only
    // on the first answer.
    EXPECT_TRUE(flood.requestArrived());
    // Qt read no further ahead than its buffer after the redirect either.
    EXPECT_LT(flood.sent(), kMostBytes / 2);
    EXPECT_TRUE(showsPlaceholder(*view));
}

TEST_F(ImageLoaderTest, theLoaderGoesWithoutWaitingForAPictureBeingRead)
{
    // While the Hold lives, the reader blocks inside its read, so the loader is destroyed with a
    // read still running.
    HeldImageFormat::Hold hold;
    backend().on(QStringLiteral("/held.pic"), StubReply::raw(200, "application/octet-stream", HeldImageFormat::picture()));
    auto view = viewOf(QSize(60, 60));
    ImageLoader::shared().loadImage(view.get(), url(QStringLiteral("/held.pic")));
    ASSERT_TRUE(QTest::qWaitFor([] { return HeldImageFormat::readersWaiting() == 1; }, 10000));

    // As when the app quits.
    delete &ImageLoader::shared();
    EXPECT_EQ(HeldImageFormat::readersWaiting(), 1) << "the loader waited for its reader";
    EXPECT_EQ(HeldImageFormat::readsEnded(), 0);

    // The reader ends later, and its picture goes nowhere.
    hold.release();
    ASSERT_TRUE(QTest::qWaitFor([] { return HeldImageFormat::readsEnded() == 1; }, 10000));
    // shared() is used again after the delete, and a new load still completes, while the first
    // view never gets the held picture.
    backend().on(QStringLiteral("/after.jpg"), StubReply::raw(200, "image/jpeg", jpeg(QSize(40, 30))));
    auto next = viewOf(QSize(60, 60));
    ImageLoader::shared().loadImage(next.get(), url(QStringLiteral("/after.jpg")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !showsPlaceholder(*next); }, 10000));
    EXPECT_EQ(next->image().size(), QSize(40, 30));
    EXPECT_TRUE(showsPlaceholder(*view));
}

TEST_F(ImageLoaderTest, onlyWebAddressesAreLoaded)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString file = dataRoot() + QStringLiteral("/picture.png");
    ASSERT_TRUE(picture.save(file));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    backend().on(QStringLiteral("/web.png"), StubReply::raw(200, "image/png", png));

    // A local file and a data address are refused at once: the log is checked right after
    // loadImage, without waiting.
    const QUrl refused[] = {
        QUrl::fromLocalFile(file),
        QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64())),
    };
    std::vector<std::unique_ptr<ImageView>> views;
    LogCapture log;
    for (const QUrl& address : refused) {
        views.push_back(viewOf(QSize(60, 60)));
        ImageLoader::shared().loadImage(views.back().get(), address);
        EXPECT_TRUE(log.contains(QStringLiteral("image address refused: ") + address.scheme())) << address.scheme().toStdString();
    }
    // By the time a web picture has come, the others would have too.
    auto web = viewOf(QSize(60, 60));
    ImageLoader::shared().loadImage(web.get(), url(QStringLiteral("/web.png")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !showsPlaceholder(*web); }, 10000));
    for (const auto& view : views)
        EXPECT_TRUE(showsPlaceholder(*view));
}

TEST_F(ImageLoaderTest, theMemoryCacheKeepsPicturesUpToItsBytes)
{
    // Read at this size, each picture takes over half of what is kept.
    const int side = int(std::ceil(std::sqrt(ImageLoader::kMemoryCacheBytes / 8.0))) + 8;
    backend().on(QStringLiteral("/first.jpg"), StubReply::raw(200, "image/jpeg", jpeg(QSize(side, side))));
    backend().on(QStringLiteral("/second.jpg"), StubReply::raw(200, "image/jpeg", jpeg(QSize(side, side))));
    for (const char* path : {"/first.jpg", "/second.jpg"}) {
        // The view is the picture's own size, so the picture is read at full size, not scaled
        // below that threshold.
        auto view = viewOf(QSize(side, side));
        ImageLoader::shared().loadImage(view.get(), url(QLatin1String(path)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !showsPlaceholder(*view); }, 20000)) << path;
    }
    EXPECT_FALSE(ImageLoader::shared().hasCachedImage(url(QStringLiteral("/first.jpg"))));
    EXPECT_TRUE(ImageLoader::shared().hasCachedImage(url(QStringLiteral("/second.jpg"))));
}

} // namespace
