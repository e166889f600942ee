#pragma once

#include <QCache>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QUrl>

#include <memory>

class ImageView;
class QNetworkAccessManager;

// Remote images with a memory cache and a disk cache under the data root.
// Only http and https addresses are loaded. An answer is read within the
// limits of the backend's (LimitedReply), and the picture is read off the UI
// thread at the size its view shows it; a JPEG of far more scans than
// encoders write is not read at all.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    // A picture of more pixels is not read at all: reading it smaller
    // still decodes every pixel of some formats.
    static constexpr qint64 kMaxPixels = qint64(4096) * 4096;
    // What the pictures kept in memory may take, in bytes of their pixels.
    static constexpr qint64 kMemoryCacheBytes = 16 * 1024 * 1024;

    static ImageLoader& shared();
    // Does not wait for a picture being read: its answer is dropped.
    ~ImageLoader() override;

    // The view keeps its current image until this one arrives; a failed load
    // leaves it as it was. The last URL asked for a view wins.
    void loadImage(ImageView* view, const QUrl& url);
    // At whatever size it was read.
    bool hasCachedImage(const QUrl& url) const;
    // A load under way for the view no longer shows when it arrives (a
    // reused row that now shows someone without an image).
    void cancelLoad(ImageView* view);

private:
    static constexpr const char* kCacheFolder = "/Caches/images";

    explicit ImageLoader(QObject* parent);
    void followDataRoot();
    // Back on the main thread with the picture read, or why there is none
    // (empty: it is not a picture).
    void pictureRead(const QUrl& url, const QString& key, const QImage& image, const QString& problem,
                     ImageView* view);

    // What the loader shares with its readers, which may outlive it.
    struct ReaderLink;

    QNetworkAccessManager* m_network;
    std::shared_ptr<ReaderLink> m_link;
    // By address and the size read at.
    QCache<QString, QPixmap> m_memory;
    QString m_cacheFolder;
};
