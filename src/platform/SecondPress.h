#pragma once

#include <QPointer>

class QEvent;
class QObject;
class QWidget;

// One press, one action. Qt hands the second press of a double click (within
// the double-click time and distance) to the widgets as a double click only;
// that press goes to the control the first press went to while it is still
// shown there, and reaches nothing else up to its release: not what the first
// press closed, uncovered or brought up. A press after the double-click time
// is a press of its own. Fed every event by the application's press filter.
class SecondPress {
public:
    // True when the event belongs to a second press that must reach nothing.
    bool refuses(QObject* watched, QEvent* event);

private:
    // The widget the last press of the window went to (none when refused).
    QPointer<QWidget> m_first;
    bool m_pressAwaited = false;
    bool m_secondAwaited = false;
    bool m_refusing = false;
};
