#pragma once

#include "platform/LocalNotifications.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;

// The receiver of the application's life-cycle events.
class ApplicationLifeCycleDelegate {
public:
    virtual ~ApplicationLifeCycleDelegate() = default;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
    // A local notification reached the running app.
    virtual void applicationDidReceiveLocalNotification(const LocalNotification&) {}
    // The notification types the user allowed; remote registration may follow.
    virtual void applicationDidRegisterUserNotificationSettings(int types) { Q_UNUSED(types); }
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken)
    {
        Q_UNUSED(deviceToken);
    }
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(const QString& error) { Q_UNUSED(error); }
    // A remote notification reached the running app.
    virtual void applicationDidReceiveRemoteNotification(const QVariantMap& userInfo) { Q_UNUSED(userInfo); }
    // Another app opened this one by URL (an answer of the WeChat or Weibo
    // app); a null source when the system named none. Whether it was taken.
    virtual bool applicationOpenURL(const QString& url, const QString& sourceApplication)
    {
        Q_UNUSED(url);
        Q_UNUSED(sourceApplication);
        return false;
    }
};

// What the app asks of the phone's application object: the icon badge, the
// status-bar style, the registration for notifications, and the two life-cycle
// events that matter. A window that is hidden or minimised is "in the
// background"; shown and active again, "active". Tests raise the events
// directly with enterBackground() and becomeActive().
class PhoneApplication : public QObject {
    Q_OBJECT
public:
    enum NotificationType { Badge = 1, Sound = 2, Alert = 4 };
    enum class StatusBarStyle { Default, LightContent };

    static PhoneApplication& shared();

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number) { m_badge = number; }

    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style) { m_statusBarStyle = style; }

    // The types asked for (mask), granted at once: the delegate hears them
    // on the next turn of the event loop.
    void registerUserNotificationSettings(int types);
    int registeredNotificationTypes() const { return m_types; }
    // On the next turn the delegate gets the device token (32 bytes, made
    // once for the process) or, when tests ask for it, the failure.
    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return m_remote; }
    static QByteArray remoteNotificationDeviceToken();
    void setRemoteRegistrationFails(bool fails) { m_remoteRegistrationFails = fails; }

    // Off: the screen stays on (while a weighing shows).
    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool disabled) { m_idleTimerDisabled = disabled; }

    // Opens a URL in the phone application that handles its scheme
    // ("telprompt:" the dialler). False when nothing handles it.
    bool openURL(const QString& url);
    // Another application (sourceApplication) opens this app with a URL:
    // the delegate routes it. False without a delegate or when refused.
    bool openURL(const QString& url, const QString& sourceApplication);

    // Events go to this delegate (the app delegate), mapped from the window.
    void setLifeCycleDelegate(ApplicationLifeCycleDelegate* delegate) { m_delegate = delegate; }
    ApplicationLifeCycleDelegate* lifeCycleDelegate() const { return m_delegate; }
    void watchWindow(QWidget* window);

    bool isInBackground() const { return m_background; }
    bool isActive() const { return m_active; }
    // Interrupted in front (a system alert) without going to the background.
    void resignActive();
    void enterBackground();
    void becomeActive();

    // A local notification that fell due: the delegate hears it at once
    // while the app is active, else when it next becomes active.
    void receiveLocalNotification(const LocalNotification& notification);
    // The same for a remote notification (the push client's).
    void receiveRemoteNotification(const QVariantMap& userInfo);

    // Back to the state of a fresh process (tests).
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PhoneApplication() = default;
    // At once while active, else on the next activation.
    void deliverWhenActive(std::function<void(ApplicationLifeCycleDelegate*)> delivery);
    // On the next turn of the event loop, unless reset() comes first.
    void answerOnNextTurn(std::function<void(ApplicationLifeCycleDelegate*)> answer);

    int m_badge = 0;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    int m_types = 0;
    bool m_remote = false;
    bool m_remoteRegistrationFails = false;
    quint64 m_generation = 0;
    bool m_background = false;
    bool m_active = false;
    bool m_idleTimerDisabled = false;
    ApplicationLifeCycleDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_window;
    QList<std::function<void(ApplicationLifeCycleDelegate*)>> m_pendingDeliveries;
};
