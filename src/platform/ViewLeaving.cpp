#include "platform/ViewLeaving.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {
namespace view_leaving {

constexpr const char* kLeaving = "_leaving";
// Where a sliding view lay in its window when it began to leave.
constexpr const char* kLeftArea = "_leavingArea";

// Swallows every press, release and move meant for a view on its way out
// (or, for a sliding one, in the area it left), and lifts the mark when such
// a view is hidden or shown again.
class LeavingGate : public QObject {
public:
    static LeavingGate& instance()
    {
        static LeavingGate* gate = [] {
            auto* created = new LeavingGate;
            created->setParent(qApp);
            return created;
        }();
        return *gate;
    }

    void mark(QWidget* view, bool leaving, const QRect& area = QRect())
    {
        m_views.removeAll(view);
        view->setProperty(kLeaving, leaving ? QVariant(true) : QVariant());
        view->setProperty(kLeftArea, leaving && !area.isEmpty() ? QVariant(area) : QVariant());
        if (!leaving)
            return;
        m_views.append(view);
        // Ahead of every other application filter (the gestures'), installed
        // again each time, so no gesture starts from a refused press.
        qApp->installEventFilter(this);
    }

    bool holds(const QWidget* view) const
    {
        if (m_views.isEmpty())
            return false;
        for (; view; view = view->parentWidget()) {
            if (view->property(kLeaving).toBool())
                return true;
        }
        return false;
    }

    bool shields(const QWidget* target, const QPoint& at) const
    {
        const QWidget* window = target->window();
        const QPoint point = target->mapTo(window, at);
        for (const auto& view : m_views) {
            if (view && view->window() == window && view->property(kLeftArea).toRect().contains(point))
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_views.removeAll(nullptr);
        if (m_views.isEmpty())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            if (!watched->isWidgetType())
                return false;
            auto* target = static_cast<QWidget*>(watched);
            return holds(target) || shields(target, static_cast<QMouseEvent*>(event)->position().toPoint());
        }
        case QEvent::Hide:
        case QEvent::Show:
            if (watched->isWidgetType() && watched->property(kLeaving).toBool())
                mark(static_cast<QWidget*>(watched), false);
            return false;
        default:
            return false;
        }
    }

private:
    QList<QPointer<QWidget>> m_views;
};

} // namespace view_leaving
} // namespace

namespace ViewLeaving {

void setLeaving(QWidget* view, bool leaving)
{
    // A hidden view is on its way nowhere.
    if (view && ((leaving && view->isVisible()) || view->property(view_leaving::kLeaving).isValid()))
        view_leaving::LeavingGate::instance().mark(view, leaving && view->isVisible());
}

void setSlidingAway(QWidget* view, bool away)
{
    if (!away)
        setLeaving(view, false);
    else if (view && view->isVisible())
        view_leaving::LeavingGate::instance().mark(view, true, QRect(view->mapTo(view->window(), QPoint()), view->size()));
}

} // namespace ViewLeaving
