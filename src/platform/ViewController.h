#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class NavigationController;

// A screen. Its view is built when first needed (viewDidLoad runs then, once,
// never in the constructor), and it is told when it appears and disappears.
// A screen that has been left stays alive while something holds it
// (keepAlive()), so a reply to a request it sent still reaches it.
class ViewController : public QWidget {
    Q_OBJECT
public:
    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    // The screen's view (the controller itself), loaded if need be.
    QWidget* view();
    bool isViewLoaded() const { return m_viewLoaded; }
    void loadViewIfNeeded();

    NavigationController* navigationController() const;

    // Presents a screen over this one's navigation (see NavigationController).
    void presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    // Dismisses the screen this one presented, or this one when it is presented.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // The device was shaken while this screen was in front.
    virtual void motionBegan() {}

    // A screen made for one presentation: its dismissal leaves it for good
    // (it goes once nothing holds it) instead of keeping it for another.
    bool leavesWhenDismissed() const { return m_leavesWhenDismissed; }
    void setLeavesWhenDismissed(bool leaves) { m_leavesWhenDismissed = leaves; }

    // Holds the screen alive after it has been left, until the last holder lets go.
    std::shared_ptr<void> keepAlive();
    bool isKeptAlive() const { return m_holds > 0; }
    bool hasBeenLeft() const { return m_left; }
    // Taken off its navigation (popped or dismissed), though it may still be
    // sliding out; a screen shown again is not.
    bool isClosing() const { return m_closing || m_left; }

private:
    friend class NavigationController;
    void setNavigationController(NavigationController* navigation) { m_navigation = navigation; }
    // Taken off the navigation stack for good.
    void leave();

    bool m_viewLoaded = false;
    bool m_loading = false;
    bool m_left = false;
    bool m_closing = false;
    bool m_leavesWhenDismissed = false;
    int m_holds = 0;
    NavigationController* m_navigation = nullptr;
};
