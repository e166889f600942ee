#include "platform/ViewLeaving.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {
namespace view_leaving {

constexpr const char* kLeaving = "_leaving";

// Swallows every press, release and move meant for a view on its way out,
// and lifts the mark when such a view is hidden or shown again.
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

    void mark(QWidget* view, bool leaving)
    {
        m_views.removeAll(view);
        view->setProperty(kLeaving, leaving ? QVariant(true) : QVariant());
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
        case QEvent::MouseMove:
            return watched->isWidgetType() && holds(static_cast<QWidget*>(watched));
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

} // namespace ViewLeaving
