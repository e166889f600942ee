#pragma once

#include <QCache>
#include <QObject>
#include <QPixmap>
#include <QUrl>

class ImageView;
class QNetworkAccessManager;

// Remote images with a memory cache and a disk cache under the data root.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    static ImageLoader& shared();

    // The view keeps its current image until this one arrives; a failed load
    // leaves it as it was. The last URL asked for a view wins.
    void loadImage(ImageView* view, const QUrl& url);
    bool hasCachedImage(const QUrl& url) const { return m_memory.contains(url); }
    // A load under way for the view no longer shows when it arrives (a
    // reused row that now shows someone without an image).
    void cancelLoad(ImageView* view);

private:
    static constexpr const char* kCacheFolder = "/Caches/images";

    explicit ImageLoader(QObject* parent);
    void followDataRoot();

    QNetworkAccessManager* m_network;
    QCache<QUrl, QPixmap> m_memory;
    QString m_cacheFolder;
};
