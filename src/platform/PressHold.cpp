/*
 * Holds a button by filtering its events and swallowing presses and double-clicks for as long as
 * the PressHold lives. The button comes from the widget GestureRecognizer reports as releasing, or
 * from the one whose deferred action afterRelease is running now. afterRelease carries a shared
 * hold into a clock call so the button stays blocked until the action starts; keepUntilHidden
 * hands a hold to a screen and deletes it when that screen hides.
 */
#include "platform/PressHold.h"

#include "platform/GestureRecognizer.h"
#include "platform/PlatformClock.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

namespace {
namespace press_hold {

// The button whose put-off action runs now.
QPointer<QAbstractButton>& replayed()
{
    static QPointer<QAbstractButton> button;
    return button;
}

QAbstractButton* buttonAround(QWidget* view)
{
    // Walks up the parents, so a press on a button's child widget finds the button.
    for (; view; view = view->parentWidget()) {
        if (auto* button = qobject_cast<QAbstractButton*>(view))
            return button;
    }
    return nullptr;
}

QAbstractButton* currentButton()
{
    // An action being replayed wins over whatever widget is releasing.
    if (press_hold::replayed())
        return press_hold::replayed();
    return buttonAround(GestureRecognizer::releasingWidget());
}

} // namespace press_hold
} // namespace

PressHold::PressHold(QAbstractButton* button)
    : m_button(button)
{
    button->installEventFilter(this);
}

PressHold::~PressHold()
{
    if (m_button)
        m_button->removeEventFilter(this);
}

std::unique_ptr<PressHold> PressHold::ofCurrentPress()
{
    QAbstractButton* button = press_hold::currentButton();
    return button ? std::unique_ptr<PressHold>(new PressHold(button)) : nullptr;
}

void PressHold::afterRelease(qint64 delayMs, QObject* context, std::function<void()> action)
{
    std::shared_ptr<PressHold> hold = ofCurrentPress();
    // With context as target, destroying context drops the call and with it the hold, freeing the
    // button.
    PlatformClock::instance().callAfter(delayMs, context, [hold, action = std::move(action)]() mutable {
        QPointer<QAbstractButton> button(hold ? hold->button() : nullptr);
        // Let go first: the action's own hold, if it takes one, goes on from here.
        hold.reset();
        QPointer<QAbstractButton>& replayed = press_hold::replayed();
        const QPointer<QAbstractButton> outer = replayed;
        // Inside the action, ofCurrentPress finds this button; the outer value is restored after,
        // so nested replays unwind correctly.
        replayed = button;
        action();
        replayed = outer;
    });
}

QAbstractButton* PressHold::button() const
{
    return static_cast<QAbstractButton*>(m_button.data());
}

void PressHold::keepUntilHidden(std::unique_ptr<PressHold> hold, QWidget* screen)
{
    if (!hold || !screen || !screen->isVisible())
        return;
    PressHold* kept = hold.release();
    // Goes with the screen at the latest.
    kept->setParent(screen);
    kept->m_screen = screen;
    screen->installEventFilter(kept);
}

bool PressHold::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_screen && type == QEvent::Hide) {
        m_screen->removeEventFilter(this);
        m_screen = nullptr;
        // Deferred, since this runs inside the filter's own call; returning false lets the hide go
        // on.
        deleteLater();
        return false;
    }
    // True swallows the press; releases and every other event pass through.
    return watched == m_button && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick);
}
