/*
 * Draws a picture in a widget and loads the app's bundled images. paintEvent chooses what to show:
 * an animation frame while the frame timer runs, else the highlighted image when highlighted and
 * one is set, else the plain image. It clips that to the style's corner radius, draws it
 * nine-patched by the cap insets or fitted and turned, then strokes the border over it. Each
 * setter stores its value and calls update(), so the next paint picks it up. ImageResources maps a
 * name to a resource under :/images/ and caches each decoded picture per path and requested size
 * in QPixmapCache.
 */
#include "platform/ImageView.h"

#include "platform/LogCategories.h"
#include "platform/PlatformClock.h"
#include "platform/ViewStyle.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <qdrawutil.h>
#include <QtMath>

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{
}

void ImageView::setImage(const QPixmap& image)
{
    m_image = image;
    update();
}

void ImageView::setHighlightedImage(const QPixmap& image)
{
    m_highlightedImage = image;
    update();
}

void ImageView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void ImageView::setRotation(qreal radians)
{
    // Animations hold a value for long stretches; no repaint for those.
    if (radians == m_rotation)
        return;
    m_rotation = radians;
    update();
}

void ImageView::startAnimating()
{
    if (m_frames.isEmpty())
        return;
    // The timer is made on the first start and reused by later ones; its timeout drives nextFrame.
    if (!m_frameTimer) {
        m_frameTimer = new PlatformTimer(this);
        connect(m_frameTimer, &PlatformTimer::timeout, this, &ImageView::nextFrame);
    }
    m_frame = 0;
    // Ticks left before the animation stops; frame 0 is already shown, hence the minus one. With 3
    // frames and a repeat count of 2 it is 5: the ticks show frames 1, 2, 0, 1 and 2, and the
    // sixth tick finds 0 and stops. A repeat count of 0 or less gives -1, which nextFrame never
    // counts down.
    m_framesLeft = m_repeatCount > 0 ? m_repeatCount * int(m_frames.size()) - 1 : -1;
    // No duration given: a thirtieth of a second per frame.
    const qint64 cycle = m_cycleMs > 0 ? m_cycleMs : qint64(m_frames.size()) * 1000 / 30;
    // Each tick gets an equal share of the cycle, at least 1 ms. Four frames with no duration give
    // a 133 ms cycle, so 33 ms a frame.
    m_frameTimer->start(qMax<qint64>(1, cycle / m_frames.size()), true);
    update();
}

void ImageView::stopAnimating()
{
    if (m_frameTimer)
        m_frameTimer->stop();
    update();
}

bool ImageView::isAnimating() const
{
    return m_frameTimer && m_frameTimer->isActive();
}

void ImageView::nextFrame()
{
    // Frames cleared while the timer runs also stop the animation.
    if (m_framesLeft == 0 || m_frames.isEmpty()) {
        stopAnimating();
        return;
    }
    if (m_framesLeft > 0)
        --m_framesLeft;
    m_frame = (m_frame + 1) % int(m_frames.size());
    update();
}

void ImageView::setCapInsets(const QMargins& capInsets)
{
    m_capInsets = capInsets;
    update();
}

void ImageView::paintEvent(QPaintEvent*)
{
    const QPixmap& still = m_highlighted && !m_highlightedImage.isNull() ? m_highlightedImage : m_image;
    // The range check covers frames replaced by a shorter list between ticks.
    const QPixmap& shown = isAnimating() && m_frame < m_frames.size() ? m_frames.at(m_frame) : still;
    const qreal radius = ViewStyle::cornerRadius(this);
    const qreal border = ViewStyle::borderWidth(this);
    // With neither a picture nor a border there is nothing to paint, so no painter is opened.
    if (shown.isNull() && border <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!shown.isNull()) {
        // save and restore undo the clip and the rotation before the border is drawn, so the
        // border is neither clipped nor turned.
        painter.save();
        if (radius > 0) {
            QPainterPath clip;
            clip.addRoundedRect(QRectF(rect()), radius, radius);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipPath(clip);
        }
        if (!m_capInsets.isNull()) {
            // Qt's nine-patch: source margins in the image's points, the same
            // margins kept on the view.
            qDrawBorderPixmap(&painter, rect(), m_capInsets, shown);
        } else {
            // Rotation applies only in this branch. The picture is fitted into the view (200x100
            // in a 50x50 view becomes 50x25), then drawn centred on the origin after it is moved
            // to the view's middle and turned.
            const QSize size = shown.size().scaled(this->size(), Qt::KeepAspectRatio);
            painter.translate(width() / 2.0, height() / 2.0);
            painter.rotate(qRadiansToDegrees(m_rotation));
            painter.drawPixmap(QRectF(-size.width() / 2.0, -size.height() / 2.0, size.width(), size.height()), shown,
                               shown.rect());
        }
        painter.restore();
    }
    // A border lies over the picture, inside the view's edge.
    if (border > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ViewStyle::borderColor(this), border));
        painter.setBrush(Qt::NoBrush);
        // A pen straddles its path, so the path is inset by half the width to keep the whole
        // stroke inside the view. The radius shrinks by the same half so the stroke's outer edge
        // follows the clip's corners: border 2 and radius 8 give an inset of 1 and a radius of 7.
        const QRectF edge = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        const qreal inner = qMax<qreal>(0, radius - border / 2);
        painter.drawRoundedRect(edge, inner, inner);
    }
}

namespace ImageResources {

namespace {
// Returns the resource path for a name, or an empty string. A name with an extension whose exact
// file exists is used as it is. Otherwise the stem is tried as .png, then .jpg; the stem is the
// name itself when it has no extension, else the name without its last suffix.
QString pathOf(const QString& name)
{
    const QString base = QStringLiteral(":/images/") + name;
    if (!QFileInfo(name).suffix().isEmpty() && QFile::exists(base))
        return base;
    // Found by name whatever the extension: "x.svg" or "x.jpg" may come as
    // x.png (vector images are drawn into pictures at build time).
    const QString stem = QFileInfo(name).suffix().isEmpty() ? name : QFileInfo(name).completeBaseName();
    for (const char* extension : {".png", ".jpg"}) {
        const QString candidate = QStringLiteral(":/images/") + stem + QLatin1String(extension);
        if (QFile::exists(candidate))
            return candidate;
    }
    return QString();
}
} // namespace

QPixmap named(const QString& name)
{
    return named(name, QSize());
}

QPixmap named(const QString& name, const QSize& pixels)
{
    const QString path = pathOf(name);
    if (path.isEmpty()) {
        qCWarning(lcPlatform).noquote() << "no image named" << name;
        return QPixmap();
    }
    // The requested size is part of the key, so each size is decoded and cached on its own. The
    // call without a size passes QSize(), whose -1 sides give it a key of its own.
    const QString key = QStringLiteral("bodyscale-image:%1@%2x%3").arg(path).arg(pixels.width()).arg(pixels.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Read as what its suffix says: left to guess, the reader loads and asks
    // every image plugin before its own decoders.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    // Reading only ever shrinks: a picture already within the box is read at its own size. A
    // 2000x1000 picture in a 400x400 box is read at 400x200, and expandedTo keeps a very thin
    // result at least one pixel wide and high.
    if (pixels.isValid()) {
        const QSize full = reader.size();
        if (full.isValid() && (full.width() > pixels.width() || full.height() > pixels.height()))
            reader.setScaledSize(full.scaled(pixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    const QImage image = reader.read();
    // A failed read is logged and not cached, so each later call reads the file again.
    if (image.isNull()) {
        qCWarning(lcPlatform).noquote() << "image" << name << "unreadable:" << reader.errorString();
        return QPixmap();
    }
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

bool exists(const QString& name)
{
    return !pathOf(name).isEmpty();
}

} // namespace ImageResources
