/*
 * Scrolls by moving a content widget to minus the offset inside this widget. On each axis the
 * offset is kept between zero and the content size minus the bounds by clamped, before applyOffset
 * stores it. A press inside the bounds starts tracking, and movement beyond the slop becomes a
 * drag that follows the pointer. On release the view settles, onto a page when paging is on.
 * dragBy runs the same begin, apply and settle steps without a pointer. Drags, wheel turns and
 * setContentOffset first stop any running settle animation.
 */
#include "platform/ScrollView.h"

#include "platform/Animation.h"
#include "platform/GestureRecognizer.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
#include <cmath>

ScrollView::ScrollView(QWidget* parent)
    : QWidget(parent)
    , m_content(new QWidget(this))
{
    m_content->setObjectName(QStringLiteral("scrollContent"));
    // A drag that begins on the content (a label, a button) is the view's.
    GestureRecognizer::followTouches();
}

void ScrollView::setContentSize(const QSize& size)
{
    m_contentSize = size;
    resizeContent();
    applyOffset(clamped(m_offset));
}

void ScrollView::setOverflow(const QMargins& margins)
{
    m_overflow = margins;
    resizeContent();
    applyOffset(clamped(m_offset));
}

QSize ScrollView::boundsSize() const
{
    // The widget's size without the overflow margins, never negative.
    return size().shrunkBy(m_overflow).expandedTo(QSize(0, 0));
}

QRect ScrollView::bounds() const
{
    return QRect(m_offset, boundsSize());
}

// The content view also covers the overflow margin, so that what reaches
// outside the bounds is not clipped by it either.
void ScrollView::resizeContent()
{
    // Example: content 300×200, bounds 400×150 and a margin of 10 on every side give
    // max(300,400)+20 by max(200,150)+20, which is 420×220.
    m_content->resize(m_contentSize.expandedTo(boundsSize()).grownBy(m_overflow));
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resizeContent();
}

QPoint ScrollView::clamped(QPoint offset) const
{
    const QSize visible = boundsSize();
    // Example: content 1000 wide in bounds 250 wide gives maxX 750. Content that fits gives 0, so
    // it cannot scroll.
    const int maxX = qMax(0, m_contentSize.width() - visible.width());
    const int maxY = qMax(0, m_contentSize.height() - visible.height());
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
    // An instant change, or one that does not move, applies at once.
    if (!animated || target == m_offset) {
        applyOffset(target);
        return;
    }
    const QPoint from = m_offset;
    QPointer<ScrollView> self(this);
    // Linear progress from the start to the target; multiplying a QPoint by a qreal rounds each
    // coordinate.
    Animation::start(this, kSettleMs, [self, from, target](qreal progress) {
        if (self)
            self->applyOffset(from + (target - from) * progress);
    });
}

void ScrollView::beginDrag()
{
    Animation::stopAll(this);
    m_dragging = true;
    // The offset at the start of the drag is both the base the drag moves from and the page it
    // measures from.
    m_pressOffset = m_offset;
    if (ScrollViewDelegate* delegate = m_delegate.get())
        delegate->scrollViewWillBeginDragging(this);
}

void ScrollView::endDrag()
{
    m_dragging = false;
    QPoint target = m_offset;
    const int pageWidth = boundsSize().width();
    if (m_paging && pageWidth > 0) {
        // Integer division. Example: a page width of 320 and a press offset of 640 give page 2. A
        // move of +70 beats 64, the threshold, so the target is page 3 at 960; a move of +50
        // springs back to 640.
        const int page = m_pressOffset.x() / pageWidth;
        const int moved = m_offset.x() - m_pressOffset.x();
        int next = page;
        if (moved > pageWidth * kPageTurnFraction)
            next = page + 1;
        else if (moved < -pageWidth * kPageTurnFraction)
            next = page - 1;
        target = clamped(QPoint(next * pageWidth, m_offset.y()));
    }
    QPointer<ScrollView> self(this);
    const QPoint from = m_offset;
    // The settle animation runs even without paging, when the target is where the view already is,
    // so the delegate still hears of the rest after kSettleMs.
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
    if (!m_scrollEnabled)
        return;
    beginDrag();
    // A positive dx lowers the offset. Example: dx −100 from offset 0 moves to 100, clamped.
    applyOffset(clamped(m_pressOffset - QPoint(dx, 0)));
    endDrag();
}

bool ScrollView::scrollsHorizontally() const
{
    return m_scrollEnabled && m_contentSize.width() > boundsSize().width();
}

bool ScrollView::movesUnderSidewaysDrag(int dx) const
{
    // At an end, a view that does not bounce only gives way if clamping leaves some movement.
    return scrollsHorizontally() && (m_bounces || clamped(m_pressOffset - QPoint(dx, 0)).x() != m_pressOffset.x());
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    // Desktop wheels scroll content larger than the view; pages and content
    // that fits stay put.
    const QSize visible = boundsSize();
    const bool tall = m_contentSize.height() > visible.height();
    const bool wide = m_contentSize.width() > visible.width();
    if (!m_scrollEnabled || m_paging || (!tall && !wide)) {
        QWidget::wheelEvent(event);
        return;
    }
    const QPoint pixels = event->pixelDelta();
    // Without pixel deltas, a standard notch of 120 eighths of a degree becomes 40 pixels.
    const QPoint turned = !pixels.isNull() ? pixels : event->angleDelta() / 3;
    QPoint delta(wide ? turned.x() : 0, tall ? turned.y() : 0);
    // A plain wheel only turns up and down: on a strip that only scrolls
    // sideways that moves it sideways.
    if (!tall && delta.x() == 0)
        delta.setX(turned.y());
    Animation::stopAll(this);
    // Turning the wheel up gives a positive delta, which moves the view towards the start.
    applyOffset(clamped(m_offset - delta));
    event->accept();
}

void ScrollView::mousePressEvent(QMouseEvent* event)
{
    // The overflow margin shows content but takes no drags.
    if (!m_scrollEnabled || !QRect(contentOrigin(), boundsSize()).contains(event->position().toPoint())) {
        // Ignored presses go on to the parent widget.
        event->ignore();
        return;
    }
    // A touch ends a settling view where it was heading.
    Animation::stopAll(this);
    m_pressed = true;
    m_pressPos = event->position().toPoint();
    m_pressOffset = m_offset;
    event->accept();
}

bool ScrollView::dragTo(const QPoint& position)
{
    const QPoint delta = position - m_pressPos;
    // A drag begins once the finger has moved further than a tap may.
    if (!m_dragging) {
        // Example: a move of (6,5) has length 11 and starts a drag; (4,5) has length 9 and stays a
        // tap.
        if (delta.manhattanLength() <= kDragSlop)
            return false;
        beginDrag();
    }
    applyOffset(clamped(
        m_pressOffset - QPoint(delta.x(), m_contentSize.height() > boundsSize().height() ? delta.y() : 0)));
    return true;
}

void ScrollView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed)
        dragTo(event->position().toPoint());
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    // The release point is applied as a last move, so a release beyond the slop still starts the
    // drag and then ends it.
    mouseMoveEvent(event);
    m_pressed = false;
    // A tap that never became a drag ends without settling and without a delegate call.
    if (m_dragging)
        endDrag();
}
