/*
 * Helpers that act as a person would on the phone window. Each one asserts the control is
 * non-null, finds the control's point in its window with windowPointOf, and sends mouse or wheel
 * events to that window's QWindow, so Qt's own hit test picks the receiver. It processes events
 * after every step so handlers and timers run before the next input. The fixture turns on the
 * manual clock and instant animations, then shows a PhoneWindow, and takes these down in reverse
 * order. Screenshots draw the window and then the dialogs stacked over it.
 */
#include "UiTestCase.h"

#include "platform/GestureRecognizer.h"
#include "platform/NavigationController.h"
#include "platform/PhoneWindow.h"
#include "platform/PlatformClock.h"
#include "platform/ViewController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QMultiMap>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace {

// The control's point in its window, once it is known to lie on top there.
QPoint windowPointOf(QWidget* control, QPoint at)
{
    if (!control)
        return {};
    QWidget* window = control->window();
    // A null `at` stands for the centre, so a control's own top-left corner cannot be aimed at.
    // For a 100x40 control the centre is (49,19).
    const QPoint point = control->mapTo(window, at.isNull() ? control->rect().center() : at);
    QWidget* top = window->childAt(point);
    // This is EXPECT, not ASSERT, so the test goes on and the point is still returned; the event
    // then lands on the covering widget.
    EXPECT_TRUE(control->isVisible() && (top == control || control->isAncestorOf(top)))
        << qPrintable(control->objectName()) << " is covered there by "
        << (top ? top->metaObject()->className() : "nothing") << " " << qPrintable(top ? top->objectName() : QString());
    return point;
}

} // namespace

void tapThroughWindow(QWidget* control, QPoint at)
{
    // On a null control, ASSERT_NE returns from this void function, so nothing is sent.
    ASSERT_NE(control, nullptr);
    tapWindowPoint(control->window(), windowPointOf(control, at));
}

void tapWindowPoint(QWidget* window, QPoint at)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
}

void doubleTapThroughWindow(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    const QPoint point = windowPointOf(control, QPoint());
    QTest::mouseDClick(control->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    QCoreApplication::processEvents();
}

void doubleTapThroughWindow(QWidget* control, qint64 gapMs, const std::function<void()>& meanwhile)
{
    ASSERT_NE(control, nullptr);
    QWindow* window = control->window()->windowHandle();
    const QPoint point = windowPointOf(control, QPoint());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
    QCoreApplication::processEvents();
    if (meanwhile)
        meanwhile();
    // Moving the platform clock between the clicks lets timers due within the gap fire before the
    // second click, just as they would for a person.
    PlatformClock::instance().advance(gapMs);
    QCoreApplication::processEvents();
    // The test library spaces its clicks beyond the double-click time; this
    // one follows the first by gapMs (the click adds 1 ms itself).
    QTest::lastMouseTimestamp += int(gapMs) - QTest::mouseDoubleClickInterval - 1;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
    QCoreApplication::processEvents();
}

void longPressThroughWindow(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    const QPoint point = windowPointOf(control, QPoint());
    QWindow* window = control->window()->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, point);
    // The press is held while the platform clock moves by exactly the long-press time, so the
    // recognizer sees a long press before the release at the same point.
    PlatformClock::instance().advance(GestureRecognizer::kLongPressMs);
    QCoreApplication::processEvents();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, point);
    QCoreApplication::processEvents();
}

void dragThroughWindow(QWidget* control, QPoint by, QPoint at)
{
    ASSERT_NE(control, nullptr);
    const QPoint from = windowPointOf(control, at);
    QWindow* window = control->window()->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    QCoreApplication::processEvents();
    constexpr int kSteps = 5;
    for (int step = 1; step <= kSteps; ++step) {
        // There are five moves at fifths of `by`. For a `by` of (100,0) from (10,10), the moves
        // reach (30,10), (50,10) and so on up to (110,10).
        QTest::mouseMove(window, from + by * step / kSteps);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + by);
    QCoreApplication::processEvents();
}

void wheelThroughWindow(QWidget* control, QPoint angle)
{
    ASSERT_NE(control, nullptr);
    const QPoint point = windowPointOf(control, QPoint());
    QWindow* window = control->window()->windowHandle();
    // The point is given both in the window and on screen, with no pixel delta.
    QWheelEvent wheel(point, window->mapToGlobal(point), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // As the system sends it: a wheel the widget under it ignores goes on to
    // its parents, which one sent by a program does not (and sendEvent makes
    // every event a program's).
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // notify is called directly, since sendEvent would mark the event as the program's again.
    QCoreApplication::instance()->notify(window, &wheel);
    QCoreApplication::processEvents();
}

void UiTestCase::SetUp()
{
    AppTestCase::SetUp();
    // The clock is made manual before the window exists, so everything the window starts runs on
    // platform time. If exposure fails, the ASSERT ends SetUp.
    useManualClock();
    setAnimationsInstant(true);
    m_window = std::make_unique<PhoneWindow>();
    m_window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
}

void UiTestCase::TearDown()
{
    // The window goes first so that its widgets' deferred deletions are queued before the flush.
    // Animations are restored before the base fixture tears down.
    m_window.reset();
    // Deferred deletions of this test's widgets run now, not in the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setAnimationsInstant(false);
    AppTestCase::TearDown();
}

NavigationController* UiTestCase::navigation() const
{
    return m_window->rootViewController();
}

NavigationController* UiTestCase::showRoot(ViewController* root)
{
    auto* nav = new NavigationController(root);
    m_window->setRootViewController(nav);
    return nav;
}

void UiTestCase::advance(qint64 ms)
{
    PlatformClock::instance().advance(ms);
    QCoreApplication::processEvents();
}

void UiTestCase::setAnimationsInstant(bool instant)
{
    PlatformClock::instance().setAnimationsInstant(instant);
}

void UiTestCase::swipeRight(QWidget* widget)
{
    // For a widget 400 high, the press is at (20,200), the move to (80,202) and the release at
    // (170,205). The events go straight to the widget, so no check is made for covering widgets.
    const QPoint start(20, widget->height() / 2);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(widget, start + QPoint(60, 2));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, start + QPoint(150, 5));
}

void UiTestCase::tap(QWidget* widget, QPoint at)
{
    if (at.isNull())
        at = widget->rect().center();
    // The click is sent straight to the widget and skips the window's hit test, unlike
    // tapThroughWindow.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void UiTestCase::tapWindowAt(QPoint at) const
{
    tapWindowPoint(m_window.get(), at);
}

QString UiTestCase::saveScreenshot(const QString& name) const
{
    return saveScreenshotOf(m_window.get(), name);
}

QString UiTestCase::saveScreenshotOf(QWidget* window, const QString& name)
{
    // The folder lies beside the executable and is made if missing. Saving under the same name
    // overwrites the earlier picture.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // Dialogs open over the window lie where a person sees them, each over
    // the one it was opened from.
    QMultiMap<int, QWidget*> dialogs;
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (!shown->isVisible() || !qobject_cast<QDialog*>(shown))
            continue;
        // depth counts the window hops from the dialog up to `window`. A dialog opened from a
        // dialog over the window has depth 2. Dialogs that never reach `window` are skipped.
        int depth = 0;
        QWidget* over = shown;
        while (over && over != window) {
            over = over->parentWidget() ? over->parentWidget()->window() : nullptr;
            ++depth;
        }
        if (over)
            dialogs.insert(depth, shown);
    }
    QImage picture = window->grab().toImage();
    QPainter painter(&picture);
    // QMultiMap walks keys in ascending order, so each dialog is painted over the one it was
    // opened from.
    for (QWidget* dialog : dialogs)
        painter.drawPixmap(dialog->geometry().topLeft() - window->geometry().topLeft(), dialog->grab());
    painter.end();
    // Whether the save succeeded is not checked; the path is returned either way.
    picture.save(path);
    return path;
}
