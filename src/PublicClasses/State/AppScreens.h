#pragma once

#include "PublicClasses/State/LastMade.h"

#include <QObject>
#include <QPointer>

class AppNavigator;
class BluetoothManager;
class PhoneWindow;
class RedDotScreen;
class ViewController;

// The window and what hangs in it: the main screen, the scale link that
// screen makes, and the composition root that decides the window's root.
// The app object (above every screen) makes one and fills it; the layers
// below reach them here, each a null when it does not exist (yet). One for
// the life of the app object (the one made last); the calls make one when
// there is none yet.
class AppScreens : public QObject, public LastMade<AppScreens> {
    Q_OBJECT
public:
    AppScreens();
    // Deletes the window it holds.
    ~AppScreens() override;

    static PhoneWindow* window();
    // Holds the key window from then on (an earlier one is deleted).
    static void setWindow(PhoneWindow* window);

    // The main screen, or one of its types (null for another type).
    static ViewController* mainScreen();
    template <typename Screen>
    static Screen* mainScreenAs()
    {
        return qobject_cast<Screen*>(mainScreen());
    }
    static void setMainScreen(ViewController* screen);
    // The main screen while it is in the window's navigation (not one of an
    // ended session that waits to be deleted); null otherwise.
    static ViewController* shownMainScreen();
    // That screen's red dot.
    static RedDotScreen* redDotScreen();

    // The main screen's scale link; null until that screen has made it.
    static BluetoothManager* blueManager();
    static void setBlueManager(BluetoothManager* manager);

    // The composition root, which picks the window's root.
    static AppNavigator* navigator();
    static void setNavigator(AppNavigator* navigator);
    // New roots of the window, each in a new navigation with a hidden bar;
    // nothing without a composition root.
    static void showLoginScreen();
    // A new main screen, kept in mainScreen().
    static void showMainScreen();
    // The main screen ends its session without the backend and a new login
    // screen comes; nothing without a composition root.
    static void convertToTheLogin();

private:
    QPointer<PhoneWindow> m_window;
    QPointer<ViewController> m_mainScreen;
    QPointer<BluetoothManager> m_blueManager;
    AppNavigator* m_navigator = nullptr;
};
