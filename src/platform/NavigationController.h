#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class ViewController;

// A stack of screens, the top one shown over the whole area, pushed and popped
// with a short slide or at once. It has no bar of its own: every screen draws
// its own. Appearance calls go out only while the navigation is on screen.
// While screens slide, no press reaches any of them.
class NavigationController : public QWidget {
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root = nullptr, QWidget* parent = nullptr);
    ~NavigationController() override;

    static constexpr qint64 kSlideMs = 350;

    void pushViewController(ViewController* controller, bool animated);
    ViewController* popViewControllerAnimated(bool animated);
    void popToRootViewControllerAnimated(bool animated);
    void popToViewController(ViewController* controller, bool animated);
    void setViewControllers(const QList<ViewController*>& controllers, bool animated);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;

    // A screen over this whole navigation, rising from the bottom, in a
    // navigation of its own; the screen below hears that it disappears and,
    // at the dismissal, that it appears again. The completion runs once the
    // screen is in place. One at a time: a second is refused (logged).
    void presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    // The presented screen slides down and goes; it stays alive, hidden,
    // with the screen it was presented over, which may present it again.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    // The presented screen (the root of the navigation over this one), or null.
    ViewController* presentedViewController() const;
    // For a presented navigation, the one it was presented over.
    NavigationController* presentingNavigation() const { return m_presenting; }

    bool isNavigationBarHidden() const { return true; }
    void setNavigationBarHidden(bool hidden) { Q_UNUSED(hidden); }

    // The window shows or stops showing this navigation.
    void setOnScreen(bool onScreen);
    bool isOnScreen() const { return m_onScreen; }
    bool isTransitioning() const { return m_transitioning; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Direction { Forward, Back };
    void transition(ViewController* from, ViewController* to, bool animated, Direction direction,
                    QList<ViewController*> leaving);
    void finishTransition();
    // Lays the shield over every screen of this navigation until the slide ends.
    void shieldTransition();
    void adopt(ViewController* controller);
    // The presented navigation rising from the bottom, or going down; `done` at the end.
    void slidePresented(NavigationController* presented, bool animated, bool rising, std::function<void(bool)> done);

    QList<QPointer<ViewController>> m_stack;
    QPointer<NavigationController> m_presented;
    QPointer<NavigationController> m_presenting;
    bool m_onScreen = false;
    bool m_transitioning = false;
    QWidget* m_shield = nullptr;
};
