#pragma once

#include <QString>
#include <QVariantMap>

class QApplication;

// What only the composition root decides: the launch, which screen becomes
// the window's root, and what the screens above this layer do when the app
// becomes active. The window's holder (AppScreens) and the app object
// forward their calls here.
class AppNavigator {
public:
    virtual ~AppNavigator() = default;

    virtual bool application(QApplication* application, const QVariantMap& didFinishLaunchingWithOptions) = 0;
    virtual void showLoginScreen() = 0;
    virtual void showMainScreen() = 0;
    virtual void applicationDidBecomeActive() {}
    // Ends the session without the backend and shows a new login screen.
    virtual void convertToTheLogin() {}
    // The remote-notification device token as text, for the push helper.
    virtual void setPushDeviceToken(const QString& deviceToken) { Q_UNUSED(deviceToken); }
};
