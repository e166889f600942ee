/*
 * Static front for the app's window, main screen, Bluetooth manager and navigator, all stored on
 * the single instance() object. Only the window is owned, and it is deleted when replaced or in
 * the destructor. The show and convert calls pass to the navigator and do nothing when none is
 * set. shownMainScreen and redDotScreen only return a main screen whose navigation controller is
 * the window's root, so a stale screen from an ended session is skipped.
 */
#include "PublicClasses/State/AppScreens.h"

#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/State/AppNavigator.h"
#include "PublicClasses/State/RedDotScreen.h"
#include "platform/PhoneWindow.h"
#include "platform/ViewController.h"

AppScreens::AppScreens() = default;

AppScreens::~AppScreens()
{
    // The screens that go with the window find it, and themselves, gone.
    PhoneWindow* window = m_window.data();
    // Every reference is cleared before the window is deleted, so screens destroyed with it read
    // null here instead of half-destroyed objects.
    m_window = nullptr;
    m_mainScreen = nullptr;
    m_blueManager = nullptr;
    m_navigator = nullptr;
    delete window;
}

PhoneWindow* AppScreens::window()
{
    return instance()->m_window.data();
}

void AppScreens::setWindow(PhoneWindow* window)
{
    AppScreens* self = instance();
    // A different window replaces and deletes the old one; setting the same window again keeps it
    // alive.
    if (self->m_window && self->m_window != window)
        delete self->m_window.data();
    self->m_window = window;
}

ViewController* AppScreens::mainScreen()
{
    return instance()->m_mainScreen.data();
}

void AppScreens::setMainScreen(ViewController* screen)
{
    // Not owned: clearing or replacing it deletes nothing.
    instance()->m_mainScreen = screen;
}

ViewController* AppScreens::shownMainScreen()
{
    // A main screen of an ended session may still wait to be deleted: only
    // one in the window's navigation counts.
    ViewController* main = mainScreen();
    PhoneWindow* shown = window();
    if (!main || !shown || !shown->rootViewController() || main->navigationController() != shown->rootViewController())
        return nullptr;
    return main;
}

RedDotScreen* AppScreens::redDotScreen()
{
    // Null when no main screen is shown, or when the shown screen is not a RedDotScreen.
    return dynamic_cast<RedDotScreen*>(shownMainScreen());
}

BluetoothManager* AppScreens::blueManager()
{
    return instance()->m_blueManager.data();
}

void AppScreens::setBlueManager(BluetoothManager* manager)
{
    // Not owned; only the reference is kept.
    instance()->m_blueManager = manager;
}

AppNavigator* AppScreens::navigator()
{
    return instance()->m_navigator;
}

void AppScreens::setNavigator(AppNavigator* navigator)
{
    // Not owned, and kept as a plain pointer; it is cleared only by this setter or by the
    // destructor.
    instance()->m_navigator = navigator;
}

void AppScreens::showLoginScreen()
{
    if (AppNavigator* root = navigator())
        root->showLoginScreen();
}

void AppScreens::showMainScreen()
{
    if (AppNavigator* root = navigator())
        root->showMainScreen();
}

void AppScreens::convertToTheLogin()
{
    if (AppNavigator* root = navigator())
        root->convertToTheLogin();
}
