/*
 * Paints an ordered list of chart items, later ones on top, and animates their opacity, horizontal
 * offset and line drawing with a repaint at each step. A fade also snapshots its items into one
 * widget-sized picture. paintEvent draws that picture once, at the first member's place in the
 * order and with its opacity, instead of painting each member. This happens only while the members
 * share one opacity and offset, nothing between them overlaps a later member, and no earlier fade
 * claimed any of them; otherwise the items are painted one by one.
 */
#include "History/ChartCanvas.h"

#include "platform/Animation.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
namespace chart_canvas {

QPainterPath roundedPath(const QRectF& r, qreal radius, int corners)
{
    QPainterPath path;
    // The radius is clamped to half the width and height: a 10 by 4 rect with radius 5 uses 2, and
    // unflagged corners stay square.
    const qreal rad = std::min({radius, r.width() / 2, r.height() / 2});
    auto has = [corners](int corner) { return (corners & corner) != 0; };
    const qreal tl = has(ChartItem::TopLeft) ? rad : 0;
    const qreal tr = has(ChartItem::TopRight) ? rad : 0;
    const qreal bl = has(ChartItem::BottomLeft) ? rad : 0;
    const qreal br = has(ChartItem::BottomRight) ? rad : 0;
    // Goes clockwise from the end of the top-left corner; each arcTo sweeps -90 degrees, which is
    // clockwise in Qt's angles.
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

// The first `fraction` of the polyline by length.
QPolygonF partOf(const QPolygonF& points, qreal fraction)
{
    if (fraction >= 1 || points.size() < 2)
        return points;
    qreal total = 0;
    for (int i = 1; i < points.size(); ++i)
        total += QLineF(points[i - 1], points[i]).length();
    // Points (0,0), (3,0), (3,4) are 7 long. Fraction 0.5 leaves 3.5, which takes the whole first
    // segment and 0.5 of the second, ending at (3,0.5). A fraction of 0 keeps only the first
    // point.
    qreal left = total * std::max<qreal>(0, fraction);
    QPolygonF part;
    part << points.first();
    for (int i = 1; i < points.size() && left > 0; ++i) {
        const QLineF segment(points[i - 1], points[i]);
        if (segment.length() <= left) {
            part << points[i];
            left -= segment.length();
        } else {
            part << segment.pointAt(left / segment.length());
            left = 0;
        }
    }
    return part;
}

void paintText(QPainter& painter, const ChartItem& item, const QRectF& frame)
{
    if (item.runs.isEmpty()) {
        painter.setFont(item.font);
        painter.setPen(item.color);
        painter.drawText(frame, int(item.alignment), item.text);
        return;
    }
    // Runs sit side by side. Their summed width places them by alignment, and the baseline at
    // centre plus half of (max ascent − max descent) centres the line: ascent 10, descent 4 and
    // centre 20 give baseline 23, spanning 13 to 27.
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;
    for (const ChartTextRun& run : item.runs) {
        const QFontMetricsF metrics(run.font);
        width += metrics.horizontalAdvance(run.text);
        ascent = std::max(ascent, metrics.ascent());
        descent = std::max(descent, metrics.descent());
    }
    qreal x = frame.left();
    if (item.alignment & Qt::AlignHCenter)
        x = frame.center().x() - width / 2;
    else if (item.alignment & Qt::AlignRight)
        x = frame.right() - width;
    const qreal baseline = frame.center().y() + (ascent - descent) / 2;
    for (const ChartTextRun& run : item.runs) {
        painter.setFont(run.font);
        painter.setPen(run.color);
        painter.drawText(QPointF(x, baseline), run.text);
        x += QFontMetricsF(run.font).horizontalAdvance(run.text);
    }
}

} // namespace chart_canvas
} // namespace

ChartCanvas::ChartCanvas(QWidget* parent)
    : QWidget(parent)
{
}

int ChartCanvas::add(const ChartItem& item)
{
    m_items.append(item);
    update();
    // Indexes are positions in the list; fade, slide, drawStroke and item take them, and clear
    // ends them.
    return int(m_items.size()) - 1;
}

QList<ChartItem> ChartCanvas::itemsWithRole(const QString& role) const
{
    QList<ChartItem> found;
    for (const ChartItem& item : m_items) {
        if (item.role == role)
            found.append(item);
    }
    return found;
}

// Returns the first match; the pointer is valid only until the item list changes.
const ChartItem* ChartCanvas::itemWithTag(qint64 tag) const
{
    for (const ChartItem& item : m_items) {
        if (item.tag == tag)
            return &item;
    }
    return nullptr;
}

void ChartCanvas::clear()
{
    // Animations stop first because new items reuse indexes from 0, and a running fade or slide
    // would change them.
    Animation::stopAll(this);
    m_items.clear();
    m_fadeLayers.clear();
    update();
}

void ChartCanvas::fade(const QList<int>& indexes, qreal from, qreal to, qint64 ms)
{
    // Each index must be valid here; the step callback below tolerates a list that has since
    // shrunk.
    for (int index : indexes)
        m_items[index].opacity = from;
    FadeLayer layer;
    layer.indexes = indexes;
    // makeLayer and paintEvent read the first and last index as the lowest and highest, so the
    // list must be ascending and unique.
    std::sort(layer.indexes.begin(), layer.indexes.end());
    layer.indexes.erase(std::unique(layer.indexes.begin(), layer.indexes.end()), layer.indexes.end());
    // Made now, with the drawing, so that the frames of the fade only draw it.
    makeLayer(layer, devicePixelRatioF());
    m_fadeLayers.append(layer);
    Animation::start(this, ms, [this, indexes, from, to](qreal progress) {
        for (int index : indexes) {
            if (index < m_items.size())
                m_items[index].opacity = from + (to - from) * progress;
        }
        update();
    });
}

void ChartCanvas::slide(const QList<int>& indexes, qreal fromX, qreal toX, qint64 ms, QEasingCurve curve)
{
    for (int index : indexes)
        m_items[index].translationX = fromX;
    Animation::start(
        this, ms,
        [this, indexes, fromX, toX](qreal progress) {
            for (int index : indexes) {
                if (index < m_items.size())
                    m_items[index].translationX = fromX + (toX - fromX) * progress;
            }
            update();
        },
        {}, curve);
}

void ChartCanvas::drawStroke(int index, qint64 ms, QEasingCurve curve)
{
    // Starts with nothing drawn; partOf then draws the first strokeEnd of the line's length.
    m_items[index].strokeEnd = 0;
    Animation::start(
        this, ms,
        [this, index](qreal progress) {
            if (index < m_items.size())
                m_items[index].strokeEnd = progress;
            update();
        },
        {}, curve);
}

void ChartCanvas::paintItem(QPainter& painter, const ChartItem& item)
{
    paintItem(painter, item, item.opacity);
}

void ChartCanvas::paintItem(QPainter& painter, const ChartItem& item, qreal opacity)
{
    using namespace chart_canvas;
    // The opacity is a parameter so makeLayer can paint fade members at full strength and apply
    // the fade's opacity once to the whole picture.
    if (item.hidden || opacity <= 0)
        return;
    // save and restore keep this item's pen, brush and hints out of the next item.
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    const QRectF frame = item.canvasFrame();
    switch (item.kind) {
    case ChartItem::Kind::Rect:
        if (frame.width() > 0 && frame.height() > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(item.color);
            if (item.cornerRadius > 0 && item.corners != 0) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.drawPath(roundedPath(frame, item.cornerRadius, item.corners));
            } else {
                painter.drawRect(frame);
            }
        }
        break;
    case ChartItem::Kind::Polygon:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(item.color);
        // Points are relative to the frame, so they move with origin and translationX.
        painter.drawPolygon(item.points.translated(frame.topLeft()));
        break;
    case ChartItem::Kind::Disc:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(item.color);
        painter.drawEllipse(frame);
        break;
    case ChartItem::Kind::Polyline: {
        const QPolygonF part = partOf(item.points, item.strokeEnd).translated(frame.topLeft());
        if (part.size() >= 2 && item.strokeEnd > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(item.color, item.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(part);
        }
        break;
    }
    case ChartItem::Kind::Text:
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintText(painter, item, frame);
        break;
    case ChartItem::Kind::Image:
        if (!item.image.isNull())
            painter.drawImage(frame, item.image);
        break;
    }
    painter.restore();
}

QRectF ChartCanvas::lettersOf(const ChartItem& item)
{
    // Items with runs or no text have no single font and text to measure, so they give an empty
    // rect.
    if (item.kind != ChartItem::Kind::Text || !item.runs.isEmpty() || item.text.isEmpty())
        return {};
    // The line as drawText lays it out in the frame, then the glyphs' own
    // bounds on its baseline.
    const QFontMetricsF metrics(item.font);
    const QRectF line = metrics.boundingRect(item.canvasFrame(), int(item.alignment), item.text);
    // tightBoundingRect is relative to a baseline at the origin, so it is moved to the laid-out
    // line's left edge and baseline, its top plus ascent.
    return metrics.tightBoundingRect(item.text).translated(line.left(), line.top() + metrics.ascent());
}

QRectF ChartCanvas::paintedArea(const ChartItem& item)
{
    // A generous bound of what an item may cover, used by makeLayer's overlap test.
    const QRectF frame = item.canvasFrame();
    switch (item.kind) {
    case ChartItem::Kind::Polygon:
        return item.points.boundingRect().translated(frame.topLeft()).adjusted(-1, -1, 1, 1);
    case ChartItem::Kind::Polyline: {
        const qreal margin = item.lineWidth / 2 + 1;
        // The pen is centred on the points, so the margin is half the line width plus one.
        return item.points.boundingRect().translated(frame.topLeft()).adjusted(-margin, -margin, margin, margin);
    }
    case ChartItem::Kind::Text:
        // A text may run out of its frame.
        if (item.runs.isEmpty())
            return frame.united(QFontMetricsF(item.font).boundingRect(frame, int(item.alignment), item.text));
        // With runs the extent is not measured, so the frame is widened by its own size on every
        // side.
        return frame.adjusted(-frame.width(), -frame.height(), frame.width(), frame.height());
    default:
        return frame;
    }
}

void ChartCanvas::makeLayer(FadeLayer& layer, qreal pixelRatio) const
{
    // A 375 by 200 widget at ratio 2 gets 750 by 400 pixels; the ratio on the image lets painting
    // use widget coordinates.
    layer.picture = QImage((QSizeF(size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.picture.setDevicePixelRatio(pixelRatio);
    layer.translations.clear();
    // Since indexes ascend, checking the last covers all; a zero-size widget gives a null image
    // and no usable layer.
    layer.usable = !layer.indexes.isEmpty() && layer.indexes.last() < m_items.size() && !layer.picture.isNull();
    if (!layer.usable)
        return;
    // A new QImage holds undefined pixels, so it is cleared before painting.
    layer.picture.fill(Qt::transparent);
    {
        QPainter painter(&layer.picture);
        for (int index : layer.indexes) {
            paintItem(painter, m_items[index], 1);
            // Offsets are recorded so layerFits can tell when any member has moved.
            layer.translations.append(m_items[index].translationX);
        }
    }
    // The picture lies where the fade's first item does: an item painted
    // between two of them must not overlap a later one.
    QRectF later;
    int next = int(layer.indexes.size()) - 1;
    // Walks down from the last member: members add to `later`, and others are checked against it.
    // With indexes 2, 5 and 7, item 6 is checked against 7, and items 4 and 3 against 5 and 7
    // together.
    for (int index = layer.indexes.last(); index > layer.indexes.first(); --index) {
        if (next >= 0 && layer.indexes[next] == index) {
            later = later.united(paintedArea(m_items[index]));
            --next;
            continue;
        }
        const ChartItem& between = m_items[index];
        if (!between.hidden && between.opacity > 0 && paintedArea(between).intersects(later)) {
            layer.usable = false;
            return;
        }
    }
}

bool ChartCanvas::layerFits(const FadeLayer& layer, qreal pixelRatio) const
{
    if (!layer.usable || layer.indexes.last() >= m_items.size() || layer.picture.devicePixelRatio() != pixelRatio
        || layer.picture.size() != (QSizeF(size()) * pixelRatio).toSize())
        return false;
    // One opacity for all, and nobody moved since the picture was made.
    const qreal opacity = m_items[layer.indexes.first()].opacity;
    for (qsizetype i = 0; i < layer.indexes.size(); ++i) {
        const ChartItem& item = m_items[layer.indexes[i]];
        if (item.opacity != opacity || item.translationX != layer.translations[i])
            return false;
    }
    return true;
}

void ChartCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isValid())
        painter.fillRect(rect(), m_background);
    const qreal pixelRatio = painter.device()->devicePixelRatioF();
    // Which fade picture stands for each item; -1: the item itself.
    QList<int> layerOf;
    for (qsizetype l = 0; l < m_fadeLayers.size(); ++l) {
        FadeLayer& layer = m_fadeLayers[l];
        if (!layerFits(layer, pixelRatio)) {
            makeLayer(layer, pixelRatio);
            // A layer that still does not fit after remaking, such as one with members at mixed
            // opacities, leaves its items to be painted one by one.
            if (!layerFits(layer, pixelRatio))
                continue;
        }
        if (layerOf.isEmpty())
            layerOf.fill(-1, m_items.size());
        // A fade that shares items with an earlier one paints item by item.
        if (std::any_of(layer.indexes.cbegin(), layer.indexes.cend(), [&](int index) { return layerOf[index] != -1; }))
            continue;
        for (int index : layer.indexes)
            layerOf[index] = int(l);
    }
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const int l = layerOf.isEmpty() ? -1 : layerOf[index];
        if (l < 0) {
            paintItem(painter, m_items[index]);
            continue;
        }
        const FadeLayer& layer = m_fadeLayers[l];
        // Other members are already in the picture and are not painted again.
        if (layer.indexes.first() != index)
            continue;
        const qreal opacity = m_items[index].opacity;
        if (opacity <= 0)
            continue;
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        // The picture covers the whole widget, so it is drawn at the origin.
        painter.drawImage(QPointF(0, 0), layer.picture);
        painter.restore();
    }
}
