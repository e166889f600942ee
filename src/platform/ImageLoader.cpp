#include "platform/ImageLoader.h"

#include "platform/AppPaths.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/JpegScans.h"
#include "platform/LimitedReply.h"
#include "platform/LogCategories.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
constexpr const char* kWantedUrl = "_imageLoaderUrl";
// Pictures read at once; the rest wait their turn.
constexpr int kReaders = 2;

// The readers live as long as the process and nothing waits for them: an app
// that quits while a picture is being read ends without waiting for it.
QThreadPool& readerPool()
{
    static QThreadPool* const pool = [] {
        auto* readers = new QThreadPool;
        readers->setMaxThreadCount(kReaders);
        return readers;
    }();
    return *pool;
}

// While it lives, new files and folders are owner-only whatever the user's
// umask. The app's work runs on the main thread, so nothing else of it
// creates a file meanwhile.
class OwnerOnlyUmask {
public:
#ifdef Q_OS_UNIX
    OwnerOnlyUmask()
        : m_previous(::umask(077))
    {
    }
    ~OwnerOnlyUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
#endif
};

// QNetworkDiskCache makes its folders (and, in some Qt versions, its files)
// with the umask's mode and offers no other; its calls that create them run
// under an owner-only one.
class PrivateDiskCache : public QNetworkDiskCache {
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    void useFolder(const QString& folder)
    {
        OwnerOnlyUmask ownerOnly;
        setCacheDirectory(folder);
    }
    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override
    {
        OwnerOnlyUmask ownerOnly;
        return QNetworkDiskCache::prepare(metaData);
    }
    void insert(QIODevice* device) override
    {
        OwnerOnlyUmask ownerOnly;
        QNetworkDiskCache::insert(device);
    }
    void clear() override
    {
        OwnerOnlyUmask ownerOnly;
        QNetworkDiskCache::clear();
    }
};

bool isLoadable(const QUrl& url)
{
    // A file (or any other kind of) address from the backend is not read.
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty();
}

// In device pixels: the view's own size once it has one, else the screen's.
QSize pixelsShown(const ImageView* view)
{
    const QSize points = view->testAttribute(Qt::WA_Resized) && !view->size().isEmpty() ? view->size()
                                                                                         : DeviceScreen::size();
    return (QSizeF(points) * view->devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
}

QString cacheKey(const QUrl& url, const QSize& pixels)
{
    return url.toString(QUrl::FullyEncoded) + QStringLiteral("@%1x%2").arg(pixels.width()).arg(pixels.height());
}

struct ReadPicture {
    QImage image;
    QString problem; // why there is none, when it is an image
};

// Runs off the UI thread: touches nothing but its own reader.
ReadPicture readPicture(const QByteArray& data, const QSize& pixels)
{
    // A reader walks the whole picture once per scan.
    if (data.startsWith("\xFF\xD8") && JpegScans::tooMany(data))
        return {QImage(), QStringLiteral("more than %1 scans are too many").arg(JpegScans::kMax)};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    if (qint64(size.width()) * size.height() > ImageLoader::kMaxPixels)
        return {QImage(), QStringLiteral("%1 x %2 pixels are too many").arg(size.width()).arg(size.height())};
    if (size.width() > pixels.width() || size.height() > pixels.height())
        reader.setScaledSize(size.scaled(pixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return {reader.read(), QString()};
}

} // namespace

// A reader that finds the loader gone (null) neither begins nor answers.
struct ImageLoader::ReaderLink {
    QMutex mutex;
    ImageLoader* loader = nullptr;
};

ImageLoader& ImageLoader::shared()
{
    static QPointer<ImageLoader> loader;
    if (!loader)
        loader = new ImageLoader(QCoreApplication::instance());
    return *loader;
}

ImageLoader::ImageLoader(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_link(std::make_shared<ReaderLink>())
    , m_memory(kMemoryCacheBytes)
{
    m_network->setCache(new PrivateDiskCache(this));
    m_link->loader = this;
}

ImageLoader::~ImageLoader()
{
    // An answer a reader posted before this is dropped with the loader's
    // events; after it, none is posted.
    QMutexLocker locked(&m_link->mutex);
    m_link->loader = nullptr;
}

bool ImageLoader::hasCachedImage(const QUrl& url) const
{
    const QString prefix = url.toString(QUrl::FullyEncoded) + QLatin1Char('@');
    const QList<QString> keys = m_memory.keys();
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString& key) { return key.startsWith(prefix); });
}

void ImageLoader::followDataRoot()
{
    // The data root can move (tests); the disk cache follows it.
    const QString folder = AppPaths::dataRoot() + QLatin1String(kCacheFolder);
    if (folder == m_cacheFolder)
        return;
    m_cacheFolder = AppPaths::privateFolder(QString::fromLatin1(kCacheFolder));
    static_cast<PrivateDiskCache*>(m_network->cache())->useFolder(m_cacheFolder);
}

void ImageLoader::cancelLoad(ImageView* view)
{
    if (view)
        view->setProperty(kWantedUrl, QVariant());
}

void ImageLoader::loadImage(ImageView* view, const QUrl& url)
{
    if (!view)
        return;
    // An empty address wins too: a load still on its way for the view's
    // earlier address (a reused row) must not land.
    view->setProperty(kWantedUrl, url);
    if (!url.isValid())
        return;
    if (!isLoadable(url)) {
        qCWarning(lcPlatform).noquote() << "image address refused:" << url.scheme();
        return;
    }
    followDataRoot();
    const QSize pixels = pixelsShown(view);
    const QString key = cacheKey(url, pixels);
    if (const QPixmap* cached = m_memory.object(key)) {
        view->setImage(*cached);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply* reply = m_network->get(request);
    LimitedReply* limited = LimitedReply::attach(reply);
    QPointer<ImageView> target(view);
    connect(reply, &QNetworkReply::finished, this, [this, reply, limited, target, url, key, pixels] {
        reply->deleteLater();
        QString problem;
        if (limited->limit() == LimitedReply::Limit::TooLarge)
            problem = QStringLiteral("the answer is too large");
        else if (limited->limit() == LimitedReply::Limit::PastDeadline)
            problem = QStringLiteral("no whole answer within the deadline");
        else if (reply->error() != QNetworkReply::NoError)
            problem = reply->errorString();
        if (!problem.isEmpty()) {
            qCWarning(lcPlatform).noquote() << "image not loaded:" << url.toString() << problem;
            return;
        }
        // The view is looked at only back on the main thread; a loader
        // gone by then drops the picture.
        readerPool().start([link = m_link, data = limited->body(), pixels, url, key, target] {
            {
                QMutexLocker locked(&link->mutex);
                if (!link->loader)
                    return;
            }
            const ReadPicture read = readPicture(data, pixels);
            QMutexLocker locked(&link->mutex);
            if (ImageLoader* loader = link->loader) {
                QMetaObject::invokeMethod(
                    loader,
                    [loader, read, url, key, target] { loader->pictureRead(url, key, read.image, read.problem, target); },
                    Qt::QueuedConnection);
            }
        });
    });
}

void ImageLoader::pictureRead(const QUrl& url, const QString& key, const QImage& image, const QString& problem,
                              ImageView* view)
{
    if (image.isNull()) {
        if (problem.isEmpty())
            qCWarning(lcPlatform).noquote() << "not an image:" << url.toString();
        else
            qCWarning(lcPlatform).noquote() << "image not loaded:" << url.toString() << problem;
        return;
    }
    const QPixmap picture = QPixmap::fromImage(image);
    m_memory.insert(key, new QPixmap(picture), qMax<qsizetype>(1, image.sizeInBytes()));
    if (view && view->property(kWantedUrl).toUrl() == url)
        view->setImage(picture);
}
