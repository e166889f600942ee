/*
 * Hands a drag that starts on a widget that takes no drags to the nearest scroller above it.
 * pressed finds the scroller and remembers the target and the press point. pressReached notes
 * whether the propagating press already got to the scroller. Once a move passes the tap slop,
 * moved sends the scroller a press at the press point if it had none, then forwards each move;
 * released forwards the release and resets. m_handingOver is true only while a handed event is
 * being sent.
 */
#include "platform/DragPass.h"

#include "platform/GestureRecognizer.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// A finger moves it: content larger than the view one way or the other.
bool movable(const ScrollView* scroll)
{
    const QSize content = scroll->contentSize();
    const QSize shown = scroll->bounds().size();
    // Scrolling must be enabled, and the content must exceed the bounds in at least one direction.
    return scroll->isScrollEnabled() && (content.width() > shown.width() || content.height() > shown.height());
}

bool takesItsOwnDrags(const QWidget* view)
{
    return qobject_cast<const QLineEdit*>(view) || qobject_cast<const QAbstractScrollArea*>(view)
        || qobject_cast<const QAbstractSlider*>(view);
}

} // namespace

QWidget* DragPass::scrollerFor(QWidget* target)
{
    // The walk stops at the window and never climbs into the widget that holds a window.
    for (QWidget* view = target; view; view = view->isWindow() ? nullptr : view->parentWidget()) {
        auto* scroll = qobject_cast<ScrollView*>(view);
        // One whose content fits leaves the drag to what holds it.
        if ((scroll && movable(scroll)) || qobject_cast<TableView*>(view))
            return view == target ? nullptr : view;
        // A text field, scroll area or slider on the way up keeps the drag, ending the search.
        if (takesItsOwnDrags(view))
            return nullptr;
    }
    return nullptr;
}

void DragPass::reset()
{
    m_target = nullptr;
    m_scroller = nullptr;
    m_scrollerPressed = false;
    m_dragging = false;
}

void DragPass::pressed(QWidget* target, const QPoint& globalPos)
{
    // Each press starts clean; with no scroller, m_target stays null, so moved and released do
    // nothing for this touch.
    reset();
    m_scroller = scrollerFor(target);
    if (m_scroller) {
        m_target = target;
        m_pressPos = globalPos;
    }
}

void DragPass::pressReached(QWidget* widget)
{
    // The scroller already has the real press, so no handed press is needed when the drag begins.
    if (m_scroller && widget == m_scroller)
        m_scrollerPressed = true;
}

bool DragPass::handOver(QEvent::Type type, const QMouseEvent* like, const QPoint& globalPos)
{
    // Following Qt's convention, a move carries no button, and after a release no buttons are
    // held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    // The position is mapped into the scroller, and modifiers and device are copied from the real
    // event.
    QMouseEvent handed(type, m_scroller->mapFromGlobal(QPointF(globalPos)), QPointF(globalPos), button, buttons,
                       like->modifiers(), like->pointingDevice());
    m_handingOver = true;
    QCoreApplication::sendEvent(m_scroller, &handed);
    m_handingOver = false;
    return handed.isAccepted();
}

bool DragPass::moved(QWidget* receiver, const QMouseEvent* event)
{
    if (!m_scroller || !m_target || receiver != m_target)
        return false;
    const QPoint position = event->globalPosition().toPoint();
    if (!m_dragging) {
        // Within the slop the move stays the target's: a move of (3, 4) has a Manhattan length of
        // 7.
        if ((position - m_pressPos).manhattanLength() <= GestureRecognizer::kTapSlop)
            return false;
        // The view under the finger had the press to itself: the scroller
        // is told of it now, where it began.
        if (!m_scrollerPressed && !handOver(QEvent::MouseButtonPress, event, m_pressPos)) {
            // A scroller that refuses the press gives up the pass for the rest of this touch.
            reset();
            return false;
        }
        m_dragging = true;
        // A drag is not a tap: the button lets go without its click.
        if (auto* button = qobject_cast<QAbstractButton*>(receiver))
            button->setDown(false);
    }
    // m_scroller is a QPointer and reads null if the scroller is gone after the handed press.
    if (m_scroller)
        handOver(QEvent::MouseMove, event, position);
    return true;
}

bool DragPass::released(QWidget* receiver, const QMouseEvent* event)
{
    // Only a drag that began is passed; a tap's release returns false, so the target still gets
    // its click.
    const bool passed = m_dragging && m_scroller && receiver == m_target;
    if (passed) {
        if (auto* button = qobject_cast<QAbstractButton*>(receiver))
            button->setDown(false);
        handOver(QEvent::MouseButtonRelease, event, event->globalPosition().toPoint());
    }
    reset();
    return passed;
}
