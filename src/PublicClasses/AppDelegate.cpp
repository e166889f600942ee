/*
 * Holds the process-wide delegate in a function-local pointer: each constructor registers itself
 * there, and getInstance() makes one on demand. The delegate owns the window it is given, while
 * other objects are only watched through QPointer and read as null once deleted.
 */
#include "AppDelegate.h"

#include "AllControlViewController.h"
#include "Bluetooth/BluetoothManager.h"
#include "platform/PhoneWindow.h"

#include <QCoreApplication>

namespace {
AppDelegate*& current()
{
    static AppDelegate* delegate = nullptr;
    return delegate;
}
} // namespace

AppDelegate::AppDelegate()
{
    current() = this;
}

AppDelegate::~AppDelegate()
{
    // An older delegate destroyed after a newer one was made leaves the newer one registered.
    if (current() == this)
        current() = nullptr;
    delete m_window.data();
}

AppDelegate* AppDelegate::getInstance()
{
    if (!current()) {
        // Lives as long as the application object.
        auto* delegate = new AppDelegate;
        delegate->setParent(QCoreApplication::instance());
    }
    return current();
}

PhoneWindow* AppDelegate::window() const
{
    return m_window.data();
}

void AppDelegate::setWindow(PhoneWindow* window)
{
    // Passing the current window again keeps it alive instead of deleting it.
    if (m_window && m_window != window)
        delete m_window.data();
    m_window = window;
}

BluetoothManager* AppDelegate::blueManager() const
{
    return m_blueManager.data();
}

void AppDelegate::setBlueManager(BluetoothManager* manager)
{
    m_blueManager = manager;
}

AllControlViewController* AppDelegate::allControlViewController() const
{
    return m_allControlViewController.data();
}

void AppDelegate::setAllControlViewController(AllControlViewController* controller)
{
    m_allControlViewController = controller;
}
