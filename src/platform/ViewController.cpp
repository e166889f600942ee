/*
 * Gives a screen lazy view loading and passes presentation and dismissal on to its
 * NavigationController. It also decides when a screen taken off its navigation is destroyed:
 * leave() deletes it at once when nobody holds it. Otherwise it detaches the screen, and the
 * release of the last keepAlive handle deletes it.
 */
#include "platform/ViewController.h"

#include "platform/NavigationController.h"

#include <QPointer>

ViewController::ViewController(QWidget* parent)
    : QWidget(parent)
{
    // Screens paint their own background; a missing one shows white, as on the phone.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

ViewController::~ViewController() = default;

QWidget* ViewController::view()
{
    loadViewIfNeeded();
    return this;
}

void ViewController::loadViewIfNeeded()
{
    // m_loading stops re-entry: a view() call made from inside viewDidLoad returns the half-built
    // view rather than running viewDidLoad a second time.
    if (m_viewLoaded || m_loading)
        return;
    m_loading = true;
    viewDidLoad();
    m_loading = false;
    m_viewLoaded = true;
}

NavigationController* ViewController::navigationController() const
{
    return m_navigation;
}

void ViewController::presentViewController(ViewController* controller, bool animated, std::function<void()> completion)
{
    if (m_navigation)
        m_navigation->presentViewController(controller, animated, std::move(completion));
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    if (!m_navigation)
        return;
    // With a screen presented on this navigation, that screen goes. Otherwise this navigation may
    // itself be presented, and its presenter dismisses it.
    if (m_navigation->presentedViewController()) {
        m_navigation->dismissViewControllerAnimated(animated, std::move(completion));
    } else if (NavigationController* presenting = m_navigation->presentingNavigation()) {
        presenting->dismissViewControllerAnimated(animated, std::move(completion));
    }
}

std::shared_ptr<void> ViewController::keepAlive()
{
    ++m_holds;
    QPointer<ViewController> self(this);
    // The handle points at nothing; only its deleter matters, and it counts the hold down. The
    // QPointer makes a release after the screen was destroyed do nothing. Deletion needs both
    // leave() and the count back at zero.
    return std::shared_ptr<void>(nullptr, [self](void*) {
        if (!self)
            return;
        --self->m_holds;
        if (self->m_left && self->m_holds == 0)
            self->deleteLater();
    });
}

void ViewController::leave()
{
    m_left = true;
    m_navigation = nullptr;
    hide();
    // With no holders the screen goes on a later event-loop turn. Otherwise the last keepAlive
    // release deletes it.
    if (m_holds == 0) {
        deleteLater();
    } else if (parentWidget()) {
        // Out of the navigation's tree, so that going away with it does not end the screen.
        setParent(nullptr);
        hide();
    }
}
