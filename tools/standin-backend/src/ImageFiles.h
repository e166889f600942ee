#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The pictures people upload (head images): JPEG files named by the
// stand-in, never by the request, in a folder of their own (beside the
// database), or in memory when there is no folder. Each has a small
// thumbnail beside it, the picture lists show.
class ImageFiles {
public:
    // A picture of more pixels is refused; the app's own are at most 640
    // on a side.
    static constexpr qint64 kMaxPixels = qint64(4096) * 4096;
    // The thumbnail's longer side at most, in pixels: a head image's view
    // on a dense screen.
    static constexpr int kThumbnailSide = 240;

    enum class Problem { None, NotAPicture, TooManyPixels };
    // The thumbnail of a JPEG; none when it is not one that reads (far more
    // scans than encoders write count as such), or has too many pixels.
    static std::optional<QByteArray> thumbnailOf(const QByteArray& jpeg, Problem* problem = nullptr);

    // An empty folder keeps the pictures in memory.
    explicit ImageFiles(const QString& folder);

    // The new picture's name (32 hexadecimal digits); empty on failure.
    QString store(const QByteArray& jpeg, const QByteArray& thumbnail);
    std::optional<QByteArray> read(const QString& name) const;
    // A picture kept before thumbnails were made gets its own now.
    std::optional<QByteArray> readThumbnail(const QString& name);
    void remove(const QString& name);

    // A name this store could have given.
    static bool isName(const QString& name);

private:
    static QString thumbnailName(const QString& name) { return name + QStringLiteral("_x1"); }
    QString pathOf(const QString& file) const;
    bool write(const QString& file, const QByteArray& bytes);
    std::optional<QByteArray> readFile(const QString& file) const;

    QString m_folder;
    QHash<QString, QByteArray> m_memory;
    // The files read lately, so that a picture asked for again and again
    // is neither read again nor held once per answer. Files never change
    // once written.
    mutable QHash<QString, QByteArray> m_recent;
    mutable qint64 m_recentBytes = 0;
};
