#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class ViewController;

// A stack of screens, the top one shown over the whole area, pushed and popped
// with a short slide or at once. It has no bar of its own: every screen draws
// its own. Appearance calls go out only while the navigation is on screen.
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
    void adopt(ViewController* controller);

    QList<QPointer<ViewController>> m_stack;
    bool m_onScreen = false;
    bool m_transitioning = false;
};
