#pragma once

#include "AppTestCase.h"
#include "platform/PhoneWindow.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class NavigationController;
class QWidget;
class ViewController;

// A control found as a person finds it, by its name: the descendant of root
// (or root itself) named so and of type T; null when there is none.
template <typename T = QWidget>
T* child(const QObject* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name) {
        if (auto* self = qobject_cast<T*>(const_cast<QObject*>(root)))
            return self;
    }
    return root->findChild<T*>(name);
}

// A person's tap on a control: press and release at its centre (or at `at`
// in it) in its window, delivered to whatever lies on top there, through the
// list or sheet around it. Fails the test when another widget lies on top of
// the control there, since a person's press would never reach it.
void tapThroughWindow(QWidget* control, QPoint at = QPoint());
// Two presses there in quick succession, as a double click gives them.
void doubleTapThroughWindow(QWidget* control);
// A person's two taps on the same spot gapMs apart, the platform clock running
// between them: the second lands where the first did, on whatever lies there
// by then, and is a double click while gapMs is within the double-click time.
// `meanwhile` runs between them (a backend's answer arriving).
void doubleTapThroughWindow(QWidget* control, qint64 gapMs, const std::function<void()>& meanwhile = {});
// A tap at a point of the window, delivered to whatever lies on top there.
void tapWindowPoint(QWidget* window, QPoint at);
// A press held on the control's centre for a long press, then let go.
void longPressThroughWindow(QWidget* control);
// A person's drag: a press on the control's centre (or `at` in it), moves
// in a few steps by `by` points in all, and the release there, in its window
// and delivered to whatever lies on top at each point.
void dragThroughWindow(QWidget* control, QPoint by, QPoint at = QPoint());
// A turn of the mouse wheel (`angle` in eighths of a degree, 120 a notch)
// over the control's centre, delivered to whatever lies on top there.
void wheelThroughWindow(QWidget* control, QPoint angle);

// A fixture with the phone window on screen (offscreen platform), a root
// navigation, manual time and instant animations unless a test asks for them.
class UiTestCase : public AppTestCase {
protected:
    void SetUp() override;
    void TearDown() override;

    PhoneWindow* window() const { return m_window.get(); }
    NavigationController* navigation() const;
    // Makes a navigation with this root the window's root.
    NavigationController* showRoot(ViewController* root);

    static void advance(qint64 ms);
    static void setAnimationsInstant(bool instant);

    // A person's right swipe across the widget, and a tap on it.
    static void swipeRight(QWidget* widget);
    static void tap(QWidget* widget, QPoint at = QPoint());
    // A tap at a point of the window, delivered to whatever lies on top there.
    void tapWindowAt(QPoint at) const;

    // Saves a picture of the window under the build folder; returns its path.
    QString saveScreenshot(const QString& name) const;

public:
    static QString saveScreenshotOf(QWidget* window, const QString& name);

protected:

private:
    std::unique_ptr<PhoneWindow> m_window;
};
