#include "platform/ImageLoader.h"

#include "platform/AppPaths.h"
#include "platform/ImageView.h"
#include "platform/LogCategories.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
constexpr const char* kWantedUrl = "_imageLoaderUrl";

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
} // namespace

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
    , m_memory(64)
{
    m_network->setCache(new PrivateDiskCache(this));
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
    followDataRoot();
    if (const QPixmap* cached = m_memory.object(url)) {
        view->setImage(*cached);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply* reply = m_network->get(request);
    QPointer<ImageView> target(view);
    connect(reply, &QNetworkReply::finished, this, [this, reply, target, url] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            qCWarning(lcPlatform).noquote() << "image not loaded:" << url.toString() << reply->errorString();
            return;
        }
        QPixmap image;
        if (!image.loadFromData(reply->readAll())) {
            qCWarning(lcPlatform).noquote() << "not an image:" << url.toString();
            return;
        }
        m_memory.insert(url, new QPixmap(image));
        if (target && target->property(kWantedUrl).toUrl() == url)
            target->setImage(image);
    });
}
