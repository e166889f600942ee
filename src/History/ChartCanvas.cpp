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
    const qreal rad = std::min({radius, r.width() / 2, r.height() / 2});
    auto has = [corners](int corner) { return (corners & corner) != 0; };
    const qreal tl = has(ChartItem::TopLeft) ? rad : 0;
    const qreal tr = has(ChartItem::TopRight) ? rad : 0;
    const qreal bl = has(ChartItem::BottomLeft) ? rad : 0;
    const qreal br = has(ChartItem::BottomRight) ? rad : 0;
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
    Animation::stopAll(this);
    m_items.clear();
    update();
}

void ChartCanvas::fade(const QList<int>& indexes, qreal from, qreal to, qint64 ms)
{
    for (int index : indexes)
        m_items[index].opacity = from;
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
    using namespace chart_canvas;
    if (item.hidden || item.opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * item.opacity);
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

void ChartCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isValid())
        painter.fillRect(rect(), m_background);
    for (const ChartItem& item : m_items)
        paintItem(painter, item);
}
