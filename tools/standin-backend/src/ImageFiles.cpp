/*
 * Keeps uploaded JPEG pictures and their thumbnails as files in one folder, or in a hash in memory
 * when the folder is empty. store names each picture with 32 random lowercase hex digits and
 * writes the thumbnail before the picture. read, readThumbnail and remove accept only names of
 * that form before they build a path. File reads go through a cache of whole files with a byte
 * budget, and remove keeps that cache in step.
 */
#include "ImageFiles.h"

#include "platform/JpegScans.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

std::optional<QByteArray> ImageFiles::thumbnailOf(const QByteArray& jpeg, Problem* problem)
{
    // Each refusal reports its reason through problem when one is given; only the success path at
    // the end sets None.
    const auto refuse = [problem](Problem why) -> std::optional<QByteArray> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    // A reader walks the whole picture once per scan: one of far more scans
    // than encoders write is not read at all.
    if (JpegScans::tooMany(jpeg))
        return refuse(Problem::NotAPicture);
    QBuffer in;
    in.setData(jpeg);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in, "jpeg");
    // Decodes strictly as JPEG, so bytes in any other format are refused rather than decoded.
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return refuse(Problem::NotAPicture);
    // Checked before the pixels are read: they are what costs.
    if (qint64(size.width()) * size.height() > kMaxPixels)
        return refuse(Problem::TooManyPixels);
    // Scales inside the decoder to fit a square of kThumbnailSide: 640×480 becomes 240×180. A very
    // thin picture could scale to a zero side, which expandedTo raises to 1.
    if (size.width() > kThumbnailSide || size.height() > kThumbnailSide)
        reader.setScaledSize(size.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage image = reader.read();
    if (image.isNull())
        return refuse(Problem::NotAPicture);
    QByteArray thumbnail;
    QBuffer out(&thumbnail);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(85);
    if (!writer.write(image))
        return refuse(Problem::NotAPicture);
    if (problem)
        *problem = Problem::None;
    return thumbnail;
}

namespace {
// Room for the pictures of a screenful of people at their largest.
constexpr qint64 kRecentBytes = 32 * 1024 * 1024;
} // namespace

ImageFiles::ImageFiles(const QString& folder)
    : m_folder(folder)
{
}

bool ImageFiles::isName(const QString& name)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    return form.match(name).hasMatch();
}

QString ImageFiles::pathOf(const QString& file) const
{
    // A thumbnail's file is the picture's name plus "_x1", then ".jpg".
    return m_folder + QLatin1Char('/') + file + QStringLiteral(".jpg");
}

bool ImageFiles::write(const QString& file, const QByteArray& bytes)
{
    // Without a folder, writing cannot fail.
    if (m_folder.isEmpty()) {
        m_memory.insert(file, bytes);
        return true;
    }
    if (!QDir().mkpath(m_folder))
        return false;
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial file
    // behind.
    QSaveFile saved(pathOf(file));
    return saved.open(QIODevice::WriteOnly) && saved.write(bytes) == bytes.size() && saved.commit();
}

std::optional<QByteArray> ImageFiles::readFile(const QString& file) const
{
    if (m_folder.isEmpty()) {
        const auto found = m_memory.constFind(file);
        if (found == m_memory.constEnd())
            return std::nullopt;
        return found.value();
    }
    // The cache is used only with a folder; files never change once written.
    if (const auto recent = m_recent.constFind(file); recent != m_recent.constEnd())
        return recent.value();
    QFile kept(pathOf(file));
    if (!kept.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = kept.readAll();
    // Over budget, the whole cache is dropped, not single entries. With 30 MiB held, a 3 MiB read
    // clears it and leaves 3 MiB. A file larger than the budget is still kept.
    if (m_recentBytes + bytes.size() > kRecentBytes) {
        m_recent.clear();
        m_recentBytes = 0;
    }
    m_recent.insert(file, bytes);
    m_recentBytes += bytes.size();
    return bytes;
}

QString ImageFiles::store(const QByteArray& jpeg, const QByteArray& thumbnail)
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    // The 16 random bytes in hex give the 32 digits that isName accepts.
    const QString name = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
    // If either write fails, remove drops both, including a thumbnail already written.
    if (!write(thumbnailName(name), thumbnail) || !write(name, jpeg)) {
        remove(name);
        return QString();
    }
    return name;
}

std::optional<QByteArray> ImageFiles::read(const QString& name) const
{
    if (!isName(name))
        return std::nullopt;
    return readFile(name);
}

std::optional<QByteArray> ImageFiles::readThumbnail(const QString& name)
{
    if (!isName(name))
        return std::nullopt;
    if (std::optional<QByteArray> kept = readFile(thumbnailName(name)))
        return kept;
    // With no stored thumbnail, one is made from the picture and kept. A failed write is ignored,
    // and the made thumbnail is still returned.
    const std::optional<QByteArray> picture = readFile(name);
    std::optional<QByteArray> made = picture ? thumbnailOf(*picture) : std::nullopt;
    if (made)
        write(thumbnailName(name), *made);
    return made;
}

void ImageFiles::remove(const QString& name)
{
    // Only names of the store's own form reach pathOf, so no other file is removed.
    if (!isName(name))
        return;
    for (const QString& file : {name, thumbnailName(name)}) {
        if (m_folder.isEmpty()) {
            m_memory.remove(file);
        } else {
            // take on an uncached file yields an empty array and subtracts zero.
            m_recentBytes -= m_recent.take(file).size();
            QFile::remove(pathOf(file));
        }
    }
}
