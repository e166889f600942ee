#pragma once

#include "platform/DelegatePointer.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewWillBeginDragging(ScrollView* scrollView) { Q_UNUSED(scrollView); }
    virtual void scrollViewDidEndDecelerating(ScrollView* scrollView) { Q_UNUSED(scrollView); }
};

// A view that shows a window onto a larger content view, dragged with the
// mouse (or a finger); content taller or wider than the view also scrolls
// with the wheel. With paging on it settles on whole pages of its own width and tells
// its delegate once it has come to rest.
//
// Clipping off: content may also show within an overflow margin around the
// bounds. Qt clips every widget to its rect, so then the view's rect covers
// the margin (give it frameFor(bounds)), and its bounds, pages and offsets
// are the part inside. Content coordinates are those of the bounds; a child
// of contentView() at content point p sits at p + contentOrigin().
class ScrollView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kSettleMs = 250;
    // A drag this far (of the width) turns the page.
    static constexpr qreal kPageTurnFraction = 0.2;
    // A touch that moves no further than this (Manhattan length) is a tap,
    // not a drag.
    static constexpr int kDragSlop = 10;

    explicit ScrollView(QWidget* parent = nullptr);

    // Add subviews to this; it is moved, never resized by the scroll view.
    QWidget* contentView() const { return m_content; }
    QSize contentSize() const { return m_contentSize; }
    void setContentSize(const QSize& size);
    QPoint contentOffset() const { return m_offset; }
    void setContentOffset(const QPoint& offset, bool animated = false);

    // The visible part in content coordinates: (offset, the view's size
    // without the overflow margin).
    QRect bounds() const;
    QMargins overflow() const { return m_overflow; }
    void setOverflow(const QMargins& margins);
    QRect frameFor(const QRect& boundsFrame) const { return boundsFrame.marginsAdded(m_overflow); }
    QPoint contentOrigin() const { return QPoint(m_overflow.left(), m_overflow.top()); }

    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool enabled) { m_paging = enabled; }
    // Off: a finger (or the wheel) cannot move it; only setContentOffset does.
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    // A finger can move it sideways: scrolling on and content wider than it.
    bool scrollsHorizontally() const;
    // A sideways drag of dx points from where the last touch began moves
    // it: at an end, only a view that bounces gives way.
    bool movesUnderSidewaysDrag(int dx) const;
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool showsHorizontalScrollIndicator() const { return m_horizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_horizontalIndicator = shows; }
    bool showsVerticalScrollIndicator() const { return m_verticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { m_verticalIndicator = shows; }

    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    // On by default. Qt clips a child to its parent on screen whatever this
    // says; the flag is the state a snapshot of the whole content switches
    // off and back on, as the phone's scroll views need.
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips) { m_clipsToBounds = clips; }

    // A person's horizontal drag by dx points (negative: towards the next
    // page), released at once; the view settles as after a real drag.
    void dragBy(int dx);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QSize boundsSize() const;
    void resizeContent();
    QPoint clamped(QPoint offset) const;
    void applyOffset(const QPoint& offset);
    void beginDrag();
    void endDrag();
    // Follows the finger from the press: false while it has not moved further than a tap may.
    bool dragTo(const QPoint& position);

    QWidget* m_content = nullptr;
    QSize m_contentSize;
    QPoint m_offset;
    QMargins m_overflow;
    bool m_clipsToBounds = true;
    bool m_paging = false;
    bool m_bounces = true;
    bool m_scrollEnabled = true;
    bool m_horizontalIndicator = true;
    bool m_verticalIndicator = true;
    DelegatePointer<ScrollViewDelegate> m_delegate;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_pressOffset;
};
