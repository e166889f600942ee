#include "platform/ImageLoader.h"

#include "platform/AppPaths.h"
#include "platform/ImageView.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>

namespace {
constexpr const char* kWantedUrl = "_imageLoaderUrl";
}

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
    auto* disk = new QNetworkDiskCache(this);
    disk->setCacheDirectory(AppPaths::dataRoot() + QStringLiteral("/Caches/images"));
    m_network->setCache(disk);
}

void ImageLoader::loadImage(ImageView* view, const QUrl& url)
{
    if (!view || !url.isValid())
        return;
    view->setProperty(kWantedUrl, url);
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
            qWarning().noquote() << "image not loaded:" << url.toString() << reply->errorString();
            return;
        }
        QPixmap image;
        if (!image.loadFromData(reply->readAll())) {
            qWarning().noquote() << "not an image:" << url.toString();
            return;
        }
        m_memory.insert(url, new QPixmap(image));
        if (target && target->property(kWantedUrl).toUrl() == url)
            target->setImage(image);
    });
}
