#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QSize>

#include <algorithm>

// JPEG pictures as a backend serves them or a person uploads them.
namespace JpegBytes {

inline QByteArray of(const QSize& size, const QColor& colour = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpg").write(image);
    return bytes;
}

// The picture with a head that claims another size: what a reader would
// allocate for, though its data are those of the small one.
inline QByteArray claimingSize(QByteArray picture, int width, int height)
{
    // The baseline frame's head: marker, length, precision, height, width.
    const qsizetype frame = picture.indexOf(QByteArrayLiteral("\xFF\xC0"));
    if (frame < 0)
        return QByteArray();
    picture[frame + 5] = char(height >> 8);
    picture[frame + 6] = char(height & 0xFF);
    picture[frame + 7] = char(width >> 8);
    picture[frame + 8] = char(width & 0xFF);
    return picture;
}

// The picture made `bytes` long by comment segments after its start, as a
// large head image that costs a reader nothing to read.
inline QByteArray paddedTo(const QByteArray& picture, qsizetype bytes)
{
    QByteArray padded = picture.left(2);
    for (qsizetype left = bytes - picture.size(); left >= 4;) {
        qsizetype text = std::min<qsizetype>(left - 4, 65533);
        // Never fewer bytes left than a segment takes.
        if (const qsizetype rest = left - 4 - text; rest > 0 && rest < 4)
            text -= 4;
        padded += QByteArrayLiteral("\xFF\xFE") + char((text + 2) >> 8) + char((text + 2) & 0xFF) + QByteArray(text, 'x');
        left -= text + 4;
    }
    return padded + picture.mid(2);
}

// A progressive grey picture (6 scans, as encoders write it) whose last scan
// comes `extra` times more: readers still read it, walking the whole picture
// once per scan.
inline QByteArray withRepeatedScan(const QSize& size, int extra)
{
    QImage image(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.scanLine(y)[x] = uchar((x * 7 + y * 3) % 256);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image) || !bytes.endsWith(QByteArrayLiteral("\xFF\xD9")))
        return QByteArray();
    // Coded data never holds this marker: the last scan runs from it to the end.
    const qsizetype last = bytes.lastIndexOf(QByteArrayLiteral("\xFF\xDA"));
    const qsizetype end = bytes.size() - 2;
    return bytes.insert(end, bytes.mid(last, end - last).repeated(extra));
}

} // namespace JpegBytes
