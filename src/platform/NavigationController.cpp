/*
 * Keeps a stack of screens as guarded pointers and shows only the top one, sliding screens
 * sideways when pushing or popping and sliding a presented navigation up from the bottom or back
 * down. Every stack change first ends any running slide, then goes through transition(), which
 * sends the appear and disappear calls only while m_onScreen is set. Screens that drop off the
 * stack are marked closing at once and told to leave() only when the slide is over. While a slide
 * runs, m_transitioning is set and the touch shield lies above the screens. The `done` callbacks
 * clear both again.
 */
#include "platform/NavigationController.h"

#include "platform/Animation.h"
#include "platform/LogCategories.h"
#include "platform/ViewController.h"

#include <QEasingCurve>
#include <QMouseEvent>

namespace {
namespace navigation {

// Takes every press while screens slide: a screen on its way out (an editor
// closing at its confirm) or in hears none, as a phone's does.
class TouchShield : public QWidget {
public:
    // Hidden until shieldTransition() lays it over the navigation for one slide.
    explicit TouchShield(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("transitionShield"));
        hide();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
};

} // namespace navigation
} // namespace

NavigationController::NavigationController(ViewController* root, QWidget* parent)
    : QWidget(parent)
    , m_shield(new navigation::TouchShield(this))
{
    setObjectName(QStringLiteral("NavigationController"));
    if (root) {
        adopt(root);
        m_stack.append(root);
    }
}

NavigationController::~NavigationController()
{
    // Stops any slide still running, so its callbacks cannot touch a navigation that is being
    // destroyed.
    Animation::stopAll(this);
    // Screens still held by a pending reply outlive the navigation.
    for (const QPointer<ViewController>& controller : m_stack) {
        if (controller && controller->isKeptAlive())
            controller->leave();
    }
}

// A screen it adopts fills the navigation and stays hidden until a transition shows it. Its
// closing flag is cleared, so a screen that comes back after leaving starts out open.
void NavigationController::adopt(ViewController* controller)
{
    controller->setParent(this);
    controller->setNavigationController(this);
    controller->m_closing = false;
    controller->setGeometry(rect());
    controller->hide();
}

QList<ViewController*> NavigationController::viewControllers() const
{
    QList<ViewController*> list;
    // Destroyed screens are skipped, so the list and the top screen only ever name live screens.
    for (const QPointer<ViewController>& controller : m_stack) {
        if (controller)
            list.append(controller);
    }
    return list;
}

ViewController* NavigationController::topViewController() const
{
    const QList<ViewController*> list = viewControllers();
    return list.isEmpty() ? nullptr : list.last();
}

void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    // A screen that is already on the stack is not pushed again. A null screen is ignored.
    if (!controller || viewControllers().contains(controller))
        return;
    finishTransition();
    ViewController* from = topViewController();
    adopt(controller);
    m_stack.append(controller);
    transition(from, controller, animated, Direction::Forward, {});
}

ViewController* NavigationController::popViewControllerAnimated(bool animated)
{
    finishTransition();
    const QList<ViewController*> list = viewControllers();
    // The root is never popped. With fewer than two screens nothing changes and null comes back.
    if (list.size() < 2)
        return nullptr;
    ViewController* top = list.last();
    m_stack.removeLast();
    // The popped screen slides off to the right and is told to leave() when the slide ends.
    transition(top, list.at(list.size() - 2), animated, Direction::Back, {top});
    return top;
}

void NavigationController::popToRootViewControllerAnimated(bool animated)
{
    const QList<ViewController*> list = viewControllers();
    if (!list.isEmpty())
        popToViewController(list.first(), animated);
}

void NavigationController::popToViewController(ViewController* controller, bool animated)
{
    finishTransition();
    const QList<ViewController*> list = viewControllers();
    const qsizetype index = list.indexOf(controller);
    // Nothing happens when the screen is not on the stack or is already on top. For example, with
    // A B C D, popping to B keeps A B, and C and D leave after D slides off.
    if (index < 0 || index == list.size() - 1)
        return;
    const QList<ViewController*> leaving = list.mid(index + 1);
    m_stack.clear();
    for (ViewController* kept : list.mid(0, index + 1))
        m_stack.append(kept);
    transition(list.last(), controller, animated, Direction::Back, leaving);
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated)
{
    finishTransition();
    const QList<ViewController*> before = viewControllers();
    ViewController* from = before.isEmpty() ? nullptr : before.last();
    // Leaving screens are those in the old stack but missing from the new one. For example, going
    // from A B C to A D means B and C leave and D slides in over C.
    QList<ViewController*> leaving;
    for (ViewController* old : before) {
        if (!controllers.contains(old))
            leaving.append(old);
    }
    m_stack.clear();
    for (ViewController* controller : controllers) {
        // A screen that already belongs here is not adopted again, so it keeps its state.
        if (controller->parentWidget() != this)
            adopt(controller);
        m_stack.append(controller);
    }
    ViewController* to = controllers.isEmpty() ? nullptr : controllers.last();
    // When the top screen does not change there is nothing to slide, so the dropped screens leave
    // at once.
    if (from == to) {
        for (ViewController* old : leaving)
            old->leave();
        return;
    }
    transition(from, to, animated, Direction::Forward, leaving);
}

void NavigationController::transition(ViewController* from, ViewController* to, bool animated, Direction direction,
                                      QList<ViewController*> leaving)
{
    // Taken once, so every appearance call of this transition, including those made in `done`,
    // follows the state at its start.
    const bool visible = m_onScreen;
    for (ViewController* old : leaving)
        old->m_closing = true;
    if (to) {
        to->loadViewIfNeeded();
        to->setGeometry(rect());
    }
    if (visible) {
        if (from)
            from->viewWillDisappear(animated);
        if (to)
            to->viewWillAppear(animated);
    }
    if (to) {
        to->show();
        to->raise();
        // Going back, the outgoing screen is raised above the incoming one, so it slides off on
        // top.
        if (direction == Direction::Back && from)
            from->raise();
    }

    // Runs at the end of the slide, or at once. It hides the old screen, puts both back at x = 0,
    // sends the did-calls, then lets the leaving screens go.
    auto done = [this, from, to, animated, visible, leaving](bool) {
        m_transitioning = false;
        m_shield->hide();
        if (from && from != to) {
            from->hide();
            from->move(0, 0);
        }
        if (to)
            to->move(0, 0);
        if (visible) {
            if (from && from != to)
                from->viewDidDisappear(animated);
            if (to)
                to->viewDidAppear(animated);
        }
        for (ViewController* old : leaving)
            old->leave();
    };

    // No slide is needed when it is not animated, the navigation is not shown, or there is no
    // screen at one end.
    if (!animated || !visible || !from || !to) {
        done(true);
        return;
    }
    m_transitioning = true;
    shieldTransition();
    const int width = this->width();
    Animation::start(
        this, kSlideMs,
        [from, to, width, direction](qreal progress) {
            if (direction == Direction::Forward) {
                // The incoming screen comes in from the right and the old one drifts a third of
                // the width left. With width 320 at progress 0.5, `to` is at x = 160 and `from` at
                // x = -53. Going back mirrors this.
                to->move(int(width * (1.0 - progress)), 0);
                from->move(int(-width / 3.0 * progress), 0);
            } else {
                from->move(int(width * progress), 0);
                to->move(int(-width / 3.0 * (1.0 - progress)), 0);
            }
        },
        done, QEasingCurve::OutCubic);
}

void NavigationController::shieldTransition()
{
    m_shield->setGeometry(rect());
    m_shield->show();
    // Raised, so it lies above the screens that transition() has just raised.
    m_shield->raise();
}

void NavigationController::finishTransition()
{
    if (m_transitioning)
        Animation::stopAll(this);
}

void NavigationController::setOnScreen(bool onScreen)
{
    // Only a real change sends appearance calls, so repeating the same state is harmless.
    if (onScreen == m_onScreen)
        return;
    finishTransition();
    ViewController* top = topViewController();
    if (onScreen) {
        m_onScreen = true;
        if (top) {
            top->loadViewIfNeeded();
            top->setGeometry(rect());
            top->viewWillAppear(false);
            top->show();
            top->viewDidAppear(false);
        }
    } else {
        // The disappear calls wrap the flag change: the will-call while the navigation is still on
        // screen, the did-call after.
        if (top)
            top->viewWillDisappear(false);
        m_onScreen = false;
        if (top)
            top->viewDidDisappear(false);
    }
}

void NavigationController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (ViewController* controller : viewControllers())
        controller->setGeometry(rect());
    // During a slide the presented navigation is left alone, since setGeometry would reset the y
    // position the slide is animating.
    if (m_presented && !m_transitioning)
        m_presented->setGeometry(rect());
}

ViewController* NavigationController::presentedViewController() const
{
    return m_presented ? m_presented->topViewController() : nullptr;
}

void NavigationController::presentViewController(ViewController* controller, bool animated,
                                                 std::function<void()> completion)
{
    if (!controller)
        return;
    // Only one presented navigation at a time. A second request is logged and dropped, and its
    // completion never runs.
    if (m_presented) {
        qCWarning(lcPlatform) << "a screen is presented already; another is not presented over it";
        return;
    }
    finishTransition();
    // A child of this navigation, so it covers the same area and goes with it.
    auto* presented = new NavigationController(nullptr, this);
    presented->setObjectName(QStringLiteral("PresentedNavigationController"));
    presented->m_presenting = this;
    m_presented = presented;
    // A screen presented again comes back from where its dismissal put it.
    controller->setParent(nullptr);
    presented->adopt(controller);
    presented->m_stack.append(controller);
    presented->setGeometry(rect());
    controller->loadViewIfNeeded();
    ViewController* below = topViewController();
    // Only a navigation on screen tells the screen below that it disappears.
    const bool visible = m_onScreen;
    if (visible && below)
        below->viewWillDisappear(animated);
    presented->show();
    presented->raise();
    QPointer<NavigationController> self(this);
    auto done = [self, presented = QPointer<NavigationController>(presented), below = QPointer<ViewController>(below),
                 visible, animated, completion](bool) {
        // The guarded pointers let the callback end quietly when this navigation has gone away
        // during the slide.
        if (!self)
            return;
        self->m_transitioning = false;
        self->m_shield->hide();
        if (presented) {
            presented->move(0, 0);
            // The presented screen hears that it appears only once it is in place, and only when
            // the navigation below was shown.
            presented->setOnScreen(visible);
        }
        if (visible && below)
            below->viewDidDisappear(animated);
        if (completion)
            completion();
    };
    // It rises only when animated and on screen; otherwise the end runs at once.
    slidePresented(presented, animated && visible, true, done);
}

void NavigationController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    NavigationController* presented = m_presented;
    // With nothing presented the completion still runs, at once.
    if (!presented) {
        if (completion)
            completion();
        return;
    }
    finishTransition();
    // Cleared first, so a new presentation may start during the slide down.
    m_presented = nullptr;
    for (ViewController* screen : presented->viewControllers())
        screen->m_closing = true;
    const bool visible = m_onScreen;
    ViewController* below = topViewController();
    // The presented screens hear that they disappear before the slide starts, and the screen below
    // hears that it will appear.
    presented->setOnScreen(false);
    if (visible && below)
        below->viewWillAppear(animated);
    QPointer<NavigationController> self(this);
    auto done = [self, presented = QPointer<NavigationController>(presented), below = QPointer<ViewController>(below),
                 visible, animated, completion](bool) {
        if (self) {
            self->m_transitioning = false;
            self->m_shield->hide();
        }
        if (presented) {
            // The screens stay with the screen below, which may show them again,
            // unless they go once dismissed.
            for (ViewController* screen : presented->viewControllers()) {
                if (screen->leavesWhenDismissed()) {
                    screen->leave();
                    continue;
                }
                screen->hide();
                screen->setNavigationController(nullptr);
                screen->setParent(below ? static_cast<QWidget*>(below) : nullptr);
                screen->hide();
            }
            // The stack is emptied before deletion, so the presented navigation's destructor does
            // not call leave() on screens that now belong to the screen below.
            presented->m_stack.clear();
            presented->deleteLater();
        }
        if (visible && below)
            below->viewDidAppear(animated);
        if (completion)
            completion();
    };
    slidePresented(presented, animated && visible, false, done);
}

void NavigationController::slidePresented(NavigationController* presented, bool animated, bool rising,
                                          std::function<void(bool)> done)
{
    if (!animated) {
        done(true);
        return;
    }
    m_transitioning = true;
    shieldTransition();
    const int height = this->height();
    // A rising navigation starts just below the bottom edge. With height 640 at progress 0.25 it
    // is at y = 480 going up, or at y = 160 going down.
    if (rising)
        presented->move(0, height);
    Animation::start(
        this, kSlideMs,
        [presented, height, rising](qreal progress) {
            presented->move(0, int(height * (rising ? 1.0 - progress : progress)));
        },
        std::move(done), rising ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
}
