#include "platform/GestureRecognizer.h"

#include "platform/DragPass.h"
#include "platform/LabelTouches.h"
#include "platform/ScrollView.h"
#include "platform/SecondPress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

QList<QPointer<GestureRecognizer>>& allRecognizers()
{
    static QList<QPointer<GestureRecognizer>> list;
    return list;
}

int depthOf(const QWidget* widget)
{
    int depth = 0;
    for (; widget; widget = widget->parentWidget())
        ++depth;
    return depth;
}

bool isControl(const QWidget* widget)
{
    // A text area takes its presses on its viewport.
    if (widget && widget->parentWidget() && widget->objectName() == QLatin1String("qt_scrollarea_viewport"))
        widget = widget->parentWidget();
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// A sideways swipe that begins on a scroll view a finger moves sideways is
// that view's drag: a recogniser on a view around the scroll view does not
// see it (one on the scroll view or inside it still does). A view that stands
// at its end that way and does not bounce does not move, and leaves it.
bool sidewaysScrollTakes(const GestureRecognizer* swipe, QWidget* target, const QPoint& globalPress, int dx)
{
    for (QWidget* inner = target; inner && inner != swipe->view(); inner = inner->parentWidget()) {
        auto* scroll = qobject_cast<ScrollView*>(inner);
        if (scroll && scroll->movesUnderSidewaysDrag(dx)
            && QRect(scroll->contentOrigin(), scroll->bounds().size()).contains(scroll->mapFromGlobal(globalPress)))
            return true;
    }
    return false;
}

// A view that keeps its touches from the views around it (a loading view
// over a screen) keeps them from their gestures too.
bool keptFrom(const QWidget* view, const QWidget* target)
{
    for (const QWidget* inner = target; inner && inner != view; inner = inner->parentWidget()) {
        if (inner->testAttribute(Qt::WA_NoMousePropagation))
            return true;
    }
    return false;
}

// One filter on the application follows each press to its release.
class GestureHub : public QObject {
public:
    QWidget* releasing() const { return m_releasing; }

    static GestureHub& instance()
    {
        static GestureHub* hub = [] {
            auto* created = new GestureHub;
            created->setParent(qApp);
            // Installed first, the labels' filter hears a press after the hub.
            LabelTouches::passOnPresses();
            qApp->installEventFilter(created);
            return created;
        }();
        return *hub;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_second.refuses(watched, event))
            return true;
        if (m_pass.handingOver())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second press of a double click, where it may go, is a press too.
        case QEvent::MouseButtonDblClick:
            return pressed(qobject_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            if (m_tracking && (static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_pressPos).manhattanLength()
                    > GestureRecognizer::kTapSlop)
                cancelLongPress();
            return m_tracking && m_pass.moved(qobject_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return released(qobject_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    QList<GestureRecognizer*> candidates(QWidget* target, GestureRecognizer::Kind kind) const
    {
        QList<GestureRecognizer*> found;
        for (const auto& recognizer : allRecognizers()) {
            if (!recognizer || !recognizer->isEnabled() || recognizer->kind() != kind)
                continue;
            QWidget* view = recognizer->view();
            if (view && view->isVisible() && (view == target || view->isAncestorOf(target)) && !keptFrom(view, target))
                found.append(recognizer);
        }
        std::stable_sort(found.begin(), found.end(), [](GestureRecognizer* a, GestureRecognizer* b) {
            return depthOf(a->view()) > depthOf(b->view());
        });
        return found;
    }

    bool pressed(QWidget* target, QMouseEvent* event)
    {
        // An ignored press travels up the parents and reaches the filter once
        // per widget; the first one, the deepest, is the press.
        if (!target || event->button() != Qt::LeftButton)
            return false;
        if (m_tracking && event->timestamp() == m_pressTime) {
            m_pass.pressReached(target);
            return false;
        }
        m_tracking = true;
        m_pressTime = event->timestamp();
        m_target = target;
        m_pressPos = event->globalPosition().toPoint();
        m_longPressed = false;
        m_pass.pressed(target, m_pressPos);
        cancelLongPress();
        const auto longPress = candidates(target, GestureRecognizer::Kind::LongPress);
        if (!longPress.isEmpty()) {
            QPointer<GestureRecognizer> recognizer(longPress.first());
            m_longPressCall = PlatformClock::instance().callAfter(GestureRecognizer::kLongPressMs, recognizer, [this, recognizer] {
                m_longPressCall = 0;
                m_longPressed = true;
                if (recognizer)
                    recognizer->trigger();
            });
        }
        return false;
    }

    // Far enough sideways, and more sideways than up or down.
    static bool isSwipe(const QPoint& delta)
    {
        const int across = qAbs(delta.x());
        return across >= GestureRecognizer::kSwipeMinDistance && qAbs(delta.y()) * 2 <= across;
    }

    // The recogniser a touch that moved so far from its press on the target swipes.
    GestureRecognizer* swipeOf(QWidget* pressTarget, const QPoint& delta) const
    {
        if (!isSwipe(delta))
            return nullptr;
        const auto kind = delta.x() > 0 ? GestureRecognizer::Kind::RightSwipe : GestureRecognizer::Kind::LeftSwipe;
        auto swipes = candidates(pressTarget, kind);
        swipes.removeIf([&](GestureRecognizer* swipe) { return sidewaysScrollTakes(swipe, pressTarget, m_pressPos, delta.x()); });
        return swipes.isEmpty() ? nullptr : swipes.first();
    }

    bool released(QWidget* target, QMouseEvent* event)
    {
        // The window hears the release before the widget it goes to: the widget's is the one.
        if (!target || !m_tracking || event->button() != Qt::LeftButton)
            return false;
        m_tracking = false;
        QPointer<QWidget> pressTarget = m_target;
        m_target = nullptr;
        cancelLongPress();
        const QPoint delta = event->globalPosition().toPoint() - m_pressPos;
        GestureRecognizer* swipe = pressTarget && !m_longPressed ? swipeOf(pressTarget, delta) : nullptr;
        // A drag handed to the scroller ends there first; the release is not
        // the view's. A swipe comes first, though: a list hears it while it
        // still holds the touch, as when the press was its own from the start.
        const bool passed = !swipe && m_pass.released(target, event);
        // Known while the release is handled; gone once the event loop runs on.
        m_releasing = target;
        QTimer::singleShot(0, this, [this] { m_releasing = nullptr; });
        if (swipe) {
            // The swipe takes the touch: a button under it is not clicked.
            if (auto* button = qobject_cast<QAbstractButton*>(target))
                button->setDown(false);
            swipe->triggerFrom(swipe->view()->mapFromGlobal(m_pressPos));
            m_pass.released(target, event);
            return true;
        }
        if (!pressTarget || m_longPressed || isSwipe(delta))
            return passed;
        if (!passed && delta.manhattanLength() <= GestureRecognizer::kTapSlop) {
            const auto taps = candidates(pressTarget, GestureRecognizer::Kind::Tap);
            if (!taps.isEmpty() && (taps.first()->view() == pressTarget.data() || !isControl(pressTarget)))
                taps.first()->trigger();
        }
        return passed;
    }

    void cancelLongPress()
    {
        if (m_longPressCall) {
            PlatformClock::instance().cancel(m_longPressCall);
            m_longPressCall = 0;
        }
    }

    bool m_tracking = false;
    bool m_longPressed = false;
    quint64 m_pressTime = 0;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_releasing;
    QPoint m_pressPos;
    PlatformClock::CallId m_longPressCall = 0;
    DragPass m_pass;
    SecondPress m_second;
};

} // namespace

GestureRecognizer::GestureRecognizer(QWidget* view, Kind kind, std::function<void()> action)
    : QObject(view)
    , m_view(view)
    , m_kind(kind)
    , m_action(std::move(action))
{
    followTouches();
    allRecognizers().removeAll(nullptr);
    allRecognizers().append(this);
}

GestureRecognizer* GestureRecognizer::addTap(QWidget* view, std::function<void()> action)
{
    return view ? new GestureRecognizer(view, Kind::Tap, std::move(action)) : nullptr;
}

GestureRecognizer* GestureRecognizer::addRightSwipe(QWidget* view, std::function<void()> action)
{
    return view ? new GestureRecognizer(view, Kind::RightSwipe, std::move(action)) : nullptr;
}

GestureRecognizer* GestureRecognizer::addLeftSwipe(QWidget* view, std::function<void()> action)
{
    return view ? new GestureRecognizer(view, Kind::LeftSwipe, std::move(action)) : nullptr;
}

GestureRecognizer* GestureRecognizer::addLongPress(QWidget* view, std::function<void()> action)
{
    return view ? new GestureRecognizer(view, Kind::LongPress, std::move(action)) : nullptr;
}

void GestureRecognizer::trigger()
{
    triggerFrom(m_view ? m_view->rect().center() : QPoint());
}

void GestureRecognizer::triggerFrom(const QPoint& startInView)
{
    m_startLocation = startInView;
    if (m_enabled && m_action)
        m_action();
}

void GestureRecognizer::followTouches()
{
    GestureHub::instance();
}

QWidget* GestureRecognizer::releasingWidget()
{
    return GestureHub::instance().releasing();
}

QList<GestureRecognizer*> GestureRecognizer::recognizersOf(const QWidget* view)
{
    QList<GestureRecognizer*> list;
    for (const auto& recognizer : allRecognizers()) {
        if (recognizer && recognizer->view() == view)
            list.append(recognizer);
    }
    return list;
}
