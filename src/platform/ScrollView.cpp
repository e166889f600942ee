#include "platform/ScrollView.h"

#include "platform/Animation.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
#include <cmath>

ScrollView::ScrollView(QWidget* parent)
    : QWidget(parent)
    , m_content(new QWidget(this))
{
    m_content->setObjectName(QStringLiteral("scrollContent"));
}

void ScrollView::setContentSize(const QSize& size)
{
    m_contentSize = size;
    m_content->resize(size.expandedTo(this->size()));
    applyOffset(clamped(m_offset));
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_content->resize(m_contentSize.expandedTo(size()));
}

QPoint ScrollView::clamped(QPoint offset) const
{
    const int maxX = qMax(0, m_contentSize.width() - width());
    const int maxY = qMax(0, m_contentSize.height() - height());
    return QPoint(qBound(0, offset.x(), maxX), qBound(0, offset.y(), maxY));
}

void ScrollView::applyOffset(const QPoint& offset)
{
    m_offset = offset;
    m_content->move(-offset);
}

void ScrollView::setContentOffset(const QPoint& offset, bool animated)
{
    Animation::stopAll(this);
    const QPoint target = clamped(offset);
    if (!animated || target == m_offset) {
        applyOffset(target);
        return;
    }
    const QPoint from = m_offset;
    QPointer<ScrollView> self(this);
    Animation::start(this, kSettleMs, [self, from, target](qreal progress) {
        if (self)
            self->applyOffset(from + (target - from) * progress);
    });
}

void ScrollView::beginDrag()
{
    Animation::stopAll(this);
    m_dragging = true;
    m_pressOffset = m_offset;
    if (ScrollViewDelegate* delegate = m_delegate.get())
        delegate->scrollViewWillBeginDragging(this);
}

void ScrollView::endDrag()
{
    m_dragging = false;
    QPoint target = m_offset;
    if (m_paging && width() > 0) {
        const int page = m_pressOffset.x() / width();
        const int moved = m_offset.x() - m_pressOffset.x();
        int next = page;
        if (moved > width() * kPageTurnFraction)
            next = page + 1;
        else if (moved < -width() * kPageTurnFraction)
            next = page - 1;
        target = clamped(QPoint(next * width(), m_offset.y()));
    }
    QPointer<ScrollView> self(this);
    const QPoint from = m_offset;
    Animation::start(
        this, kSettleMs,
        [self, from, target](qreal progress) {
            if (self)
                self->applyOffset(from + (target - from) * progress);
        },
        [self](bool) {
            if (self) {
                if (ScrollViewDelegate* delegate = self->m_delegate.get())
                    delegate->scrollViewDidEndDecelerating(self);
            }
        },
        QEasingCurve::OutCubic);
}

void ScrollView::dragBy(int dx)
{
    beginDrag();
    applyOffset(clamped(m_pressOffset - QPoint(dx, 0)));
    endDrag();
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    // Desktop wheels scroll tall content; pages and short content stay put.
    if (m_paging || m_contentSize.height() <= height()) {
        QWidget::wheelEvent(event);
        return;
    }
    const QPoint pixels = event->pixelDelta();
    const int dy = !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 3;
    Animation::stopAll(this);
    applyOffset(clamped(m_offset - QPoint(0, dy)));
    event->accept();
}

void ScrollView::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->position().toPoint();
    beginDrag();
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint delta = event->position().toPoint() - m_pressPos;
    applyOffset(clamped(m_pressOffset - QPoint(delta.x(), m_contentSize.height() > height() ? delta.y() : 0)));
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    mouseMoveEvent(event);
    endDrag();
}
