// The yardstick of the app's start-up: a Qt Widgets window of the phone's
// size showing one Chinese label, nothing else. With
// BODYSCALE_BENCH_FIRST_PAINT set it prints "first-paint-us <microseconds
// since 1970>" once its window has been painted, as the app does.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType()) {
            m_seen = true;
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf("first-paint-us %lld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (!qEnvironmentVariableIsEmpty("BODYSCALE_BENCH_FIRST_PAINT"))
        app.installEventFilter(new FirstPaint(&app));
    QWidget window;
    window.resize(320, 568);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("一起悦衡 精彩人生"), &window), 0, Qt::AlignCenter);
    window.show();
    return app.exec();
}
