#include "platform/PhoneApplication.h"

#include "platform/Dialer.h"
#include "platform/LogCategories.h"

#include <QDebug>
#include <QEvent>
#include <QWidget>

#include <utility>

PhoneApplication& PhoneApplication::shared()
{
    static PhoneApplication application;
    return application;
}

void PhoneApplication::registerUserNotificationSettings(int types)
{
    m_types = types;
}

void PhoneApplication::registerForRemoteNotifications()
{
    // No push service on this machine: the registration is only noted.
    m_remote = true;
}

bool PhoneApplication::openURL(const QString& url)
{
    if (Dialer::handlesURL(url))
        return Dialer::openURL(url);
    // The URL is not logged: it may carry what its sender put in it.
    qCWarning(lcPlatform) << "no application on this machine opens that URL";
    return false;
}

bool PhoneApplication::openURL(const QString& url, const QString& sourceApplication)
{
    return m_delegate && m_delegate->applicationOpenURL(url, sourceApplication);
}

void PhoneApplication::watchWindow(QWidget* window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool PhoneApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Hide:
            enterBackground();
            break;
        case QEvent::WindowStateChange:
            if (m_window->isMinimized())
                enterBackground();
            else
                becomeActive();
            break;
        case QEvent::Show:
        case QEvent::WindowActivate:
            becomeActive();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PhoneApplication::resignActive()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_delegate)
        m_delegate->applicationWillResignActive();
}

void PhoneApplication::enterBackground()
{
    if (m_background)
        return;
    m_background = true;
    m_active = false;
    if (m_delegate) {
        m_delegate->applicationWillResignActive();
        m_delegate->applicationDidEnterBackground();
    }
}

void PhoneApplication::becomeActive()
{
    // Several window events announce one return; the app hears it once.
    if (m_active)
        return;
    const bool wasBackground = m_background;
    m_background = false;
    m_active = true;
    if (!m_delegate)
        return;
    if (wasBackground)
        m_delegate->applicationWillEnterForeground();
    m_delegate->applicationDidBecomeActive();
    const QList<LocalNotification> pending = std::exchange(m_pendingLocalNotifications, {});
    for (const LocalNotification& notification : pending) {
        if (m_delegate)
            m_delegate->applicationDidReceiveLocalNotification(notification);
    }
}

void PhoneApplication::receiveLocalNotification(const LocalNotification& notification)
{
    if (m_active && m_delegate) {
        m_delegate->applicationDidReceiveLocalNotification(notification);
        return;
    }
    m_pendingLocalNotifications.append(notification);
}

void PhoneApplication::reset()
{
    watchWindow(nullptr);
    m_badge = 0;
    m_statusBarStyle = StatusBarStyle::Default;
    m_types = 0;
    m_remote = false;
    m_background = false;
    m_active = false;
    m_idleTimerDisabled = false;
    m_delegate = nullptr;
    m_pendingLocalNotifications.clear();
    LocalNotifications::stopDelivery();
    Dialer::reset();
}
