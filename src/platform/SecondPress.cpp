#include "platform/SecondPress.h"

#include <QMouseEvent>
#include <QWidget>

bool SecondPress::refuses(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseMove)
        return false;
    // The window hears each press before the widget it goes to (and before
    // the widgets around that one, which hear it after): the widget a window
    // press reaches first is the one it went to. Presses a program sends
    // straight to a widget pass untouched.
    if (watched->isWindowType()) {
        switch (type) {
        case QEvent::MouseButtonPress:
            if (!static_cast<QMouseEvent*>(event)->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) {
                m_first = nullptr;
                m_pressAwaited = true;
                m_refusing = false;
            }
            break;
        case QEvent::MouseButtonDblClick:
            m_secondAwaited = true;
            break;
        case QEvent::MouseButtonRelease:
            m_pressAwaited = false;
            m_secondAwaited = false;
            break;
        default:
            break;
        }
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (m_pressAwaited) {
            m_pressAwaited = false;
            m_first = widget;
        }
        return false;
    case QEvent::MouseButtonDblClick:
        if (!m_secondAwaited)
            return false;
        m_secondAwaited = false;
        m_refusing = widget != m_first || !widget->isVisible();
        return m_refusing;
    case QEvent::MouseButtonRelease:
        if (!m_refusing)
            return false;
        m_refusing = false;
        return true;
    default:
        return m_refusing;
    }
}
