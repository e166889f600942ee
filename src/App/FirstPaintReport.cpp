#include "App/FirstPaintReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace FirstPaintReport {

namespace {

// Waits for the first paint of a widget (a window covered by its children
// gets none itself) and reports once the event loop is back, that is once
// the whole window has been painted.
class FirstPaintWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType()) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] { report(); });
        }
        return false;
    }

private:
    void report()
    {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first-paint-us %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
        std::fflush(stdout);
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    bool m_seen = false;
};

} // namespace

void installIfAsked(QCoreApplication* application)
{
    if (!application || qEnvironmentVariableIsEmpty(kVariable))
        return;
    application->installEventFilter(new FirstPaintWatcher(application));
}

} // namespace FirstPaintReport
