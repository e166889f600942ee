#pragma once

#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QMouseEvent;

// A drag that begins on a view that takes no drags itself (a label, a
// picture, a button) moves the scroll view or list around it, as a finger
// does on the phone; a tap stays the view's. The application's gesture
// filter tells it each press, move and release.
class DragPass {
public:
    // A new press on `target`, the widget under the finger.
    void pressed(QWidget* target, const QPoint& globalPos);
    // The press went on to `widget`, as the views below it let it by.
    void pressReached(QWidget* widget);
    // A move or the release on `receiver`: true once the drag is the
    // scroller's, which then has had the event instead.
    bool moved(QWidget* receiver, const QMouseEvent* event);
    bool released(QWidget* receiver, const QMouseEvent* event);
    // True while the scroller is being handed an event of this touch.
    bool handingOver() const { return m_handingOver; }

private:
    // The scroll view or list that a drag beginning on `target` moves; null
    // when the target is one itself or takes its own drags (a text field).
    static QWidget* scrollerFor(QWidget* target);
    bool handOver(QEvent::Type type, const QMouseEvent* like, const QPoint& globalPos);
    void reset();

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_scroller;
    QPoint m_pressPos;
    bool m_scrollerPressed = false;
    bool m_dragging = false;
    bool m_handingOver = false;
};
