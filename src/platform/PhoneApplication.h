#pragma once

#include "platform/LocalNotifications.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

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

    // The types the user allowed (mask); remote registration follows.
    void registerUserNotificationSettings(int types);
    int registeredNotificationTypes() const { return m_types; }
    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return m_remote; }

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

    // Back to the state of a fresh process (tests).
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PhoneApplication() = default;

    int m_badge = 0;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    int m_types = 0;
    bool m_remote = false;
    bool m_background = false;
    bool m_active = false;
    bool m_idleTimerDisabled = false;
    ApplicationLifeCycleDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_window;
    QList<LocalNotification> m_pendingLocalNotifications;
};
