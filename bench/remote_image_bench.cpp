// What one remote picture costs the app: the process's peak memory, the
// time the UI thread spends on it and its longest stall, for one load
// through the image loader into a 60 x 60 view. One case a run, since the
// peak is the process's:
//   bench_remote_image make-picture FILE   writes a 5700 x 5700 JPEG to FILE
//   bench_remote_image picture FILE        a backend serving FILE
//   bench_remote_image huge                a backend answering 1 GiB (a small
//                                          JPEG, then zeros), its length given
//   bench_remote_image huge-chunks         the same in chunks, its length not
//                                          given
// The backend runs on a thread of its own, so the UI thread's time is the
// loader's alone.
#include "platform/AppPaths.h"
#include "platform/ImageLoader.h"
#include "platform/ImageView.h"
#include "support/ThreadedLoopbackServer.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <ctime>

namespace {

constexpr qint64 kHugeBytes = qint64(1) << 30;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

int makePicture(const QString& file)
{
    // A few shapes on a plain ground: a baseline JPEG of about 230 KB.
    QImage image(5700, 5700, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 240));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv(i * 30, 120, 220));
        painter.drawEllipse(QPoint(400 + i * 420, 2850 + (i % 2 ? 900 : -900)), 500, 500);
    }
    painter.end();
    QImageWriter writer(file, "jpeg");
    writer.setQuality(40);
    writer.setOptimizedWrite(true);
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s\n", qPrintable(writer.errorString()));
        return 1;
    }
    std::printf("%s: %lld bytes\n", qPrintable(file), QFile(file).size());
    return 0;
}

// The head, then the start of the body and zeros up to the length, as fast
// as the client takes them; in chunks of a mebibyte, or with the length.
void answer(ThreadedLoopbackServer& server, const QByteArray& start, qint64 length, bool chunks)
{
    constexpr qint64 kChunk = 1024 * 1024;
    const QByteArray zeros(kChunk, '\0');
    const auto framed = [chunks](const QByteArray& data) {
        return chunks ? QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n" : data;
    };
    bool going = server.send("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n"
                             + (chunks ? QByteArray("Transfer-Encoding: chunked")
                                       : "Content-Length: " + QByteArray::number(length))
                             + "\r\n\r\n" + framed(start));
    for (qint64 body = start.size(); going && body < length; body += kChunk)
        going = server.send(framed(zeros.left(qMin(kChunk, length - body))));
    if (going && chunks)
        server.send("0\r\n\r\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString what = arguments.value(1);
    if (what == QLatin1String("make-picture") && arguments.size() == 3)
        return makePicture(arguments.at(2));

    QByteArray start;
    qint64 length = 0;
    if (what == QLatin1String("picture") && arguments.size() == 3) {
        QFile file(arguments.at(2));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        start = file.readAll();
        length = start.size();
    } else if (what == QLatin1String("huge") || what == QLatin1String("huge-chunks")) {
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(Qt::blue);
        QBuffer buffer(&start);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "JPEG");
        length = kHugeBytes;
    } else {
        std::fprintf(stderr, "usage: %s make-picture FILE | picture FILE | huge | huge-chunks\n", argv[0]);
        return 2;
    }

    QTemporaryDir root;
    AppPaths::setDataRoot(root.path());
    const bool chunks = what == QLatin1String("huge-chunks");
    ThreadedLoopbackServer backend([&](ThreadedLoopbackServer& server) { answer(server, start, length, chunks); });
    ImageView view;
    view.resize(60, 60);
    QPixmap placeholder(4, 4);
    placeholder.fill(Qt::red);
    view.setImage(placeholder);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/picture.jpg").arg(backend.port()));

    // A beat every 10 ms: the longest gap is the longest stall.
    QElapsedTimer beat;
    qint64 longestGapMs = 0;
    QTimer heart;
    QObject::connect(&heart, &QTimer::timeout, [&] {
        longestGapMs = qMax(longestGapMs, beat.restart());
    });

    static std::atomic<bool> warned = false;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg)
            warned = true;
        std::fprintf(stderr, "%s\n", qPrintable(message));
    });

    const double peakBefore = peakMiB();
    const double cpuBefore = threadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    beat.start();
    heart.start(10);
    ImageLoader::shared().loadImage(&view, url);
    while (!warned && !ImageLoader::shared().hasCachedImage(url) && wall.elapsed() < 300000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double cpu = threadCpuSeconds() - cpuBefore;
    const qint64 elapsed = wall.elapsed();
    // A stall at the very end had no beat after it.
    longestGapMs = qMax(longestGapMs, beat.elapsed());

    std::printf("case: %s\n", qPrintable(what));
    std::printf("outcome: %s, view %dx%d\n", ImageLoader::shared().hasCachedImage(url) ? "shown" : "refused",
                view.image().width(), view.image().height());
    std::printf("sent by the backend: %.1f MiB\n", double(backend.sent()) / (1024.0 * 1024.0));
    std::printf("peak memory: %.1f MiB (%.1f MiB before the load)\n", peakMiB(), peakBefore);
    std::printf("UI thread busy: %.3f s of %.3f s; longest stall %lld ms\n", cpu, double(elapsed) / 1000.0,
                longestGapMs);
    return 0;
}
