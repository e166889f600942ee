/*
 * Stands in for the phone's application object on a desktop. The badge, status-bar style and
 * notification registrations are plain fields. The watched window's hide, minimise, show and
 * activate events become the delegate's life-cycle calls. Registration answers are queued on the
 * event loop by answerOnNextTurn and dropped if reset() raised the generation meanwhile.
 * Notifications that arrive while the app is not active wait in a list, which becomeActive()
 * empties after telling the delegate of the return.
 */
#include "platform/PhoneApplication.h"

#include "platform/Dialer.h"
#include "platform/LogCategories.h"

#include <QDebug>
#include <QEvent>
#include <QRandomGenerator>
#include <QWidget>

#include <utility>

PhoneApplication& PhoneApplication::shared()
{
    // A function-local static, so the process has one instance, built on the first call.
    static PhoneApplication application;
    return application;
}

void PhoneApplication::registerUserNotificationSettings(int types)
{
    m_types = types;
    // The mask is captured by value, so the answer reports what this call asked for, even if a
    // later call changes m_types first.
    answerOnNextTurn([types](ApplicationLifeCycleDelegate* delegate) {
        delegate->applicationDidRegisterUserNotificationSettings(types);
    });
}

QByteArray PhoneApplication::remoteNotificationDeviceToken()
{
    // Made once from 8 words of 4 bytes (32 bytes) from the system generator. Every later call
    // returns the same bytes.
    static const QByteArray token = [] {
        quint32 words[8];
        QRandomGenerator::system()->fillRange(words);
        return QByteArray(reinterpret_cast<const char*>(words), sizeof(words));
    }();
    return token;
}

void PhoneApplication::registerForRemoteNotifications()
{
    m_remote = true;
    // Read now, so changing setRemoteRegistrationFails after this call does not change this call's
    // answer.
    const bool fails = m_remoteRegistrationFails;
    answerOnNextTurn([fails](ApplicationLifeCycleDelegate* delegate) {
        if (fails)
            delegate->applicationDidFailToRegisterForRemoteNotificationsWithError(
                QStringLiteral("no remote notifications on this machine"));
        else
            delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(remoteNotificationDeviceToken());
    });
}

void PhoneApplication::answerOnNextTurn(std::function<void(ApplicationLifeCycleDelegate*)> answer)
{
    // reset() increments the generation, so an answer queued before a reset finds a different
    // number and is dropped. The delegate is read at delivery, so the answer goes to whichever
    // delegate is set then, and to none if it was cleared.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, answer = std::move(answer)] {
            if (generation == m_generation && m_delegate)
                answer(m_delegate);
        },
        Qt::QueuedConnection);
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
    // The filter moves off the old window, so only one window drives the life-cycle.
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
    // The filter only watches; the base call returns false, so every event still reaches the
    // window.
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
    // Going to the background also ends activity. The delegate hears applicationWillResignActive
    // here even if resignActive() already told it.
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
    // Only a return from the background adds applicationWillEnterForeground. After resignActive()
    // alone, the delegate hears only applicationDidBecomeActive.
    const bool wasBackground = m_background;
    m_background = false;
    m_active = true;
    // With no delegate the pending deliveries stay queued for a later activation.
    if (!m_delegate)
        return;
    if (wasBackground)
        m_delegate->applicationWillEnterForeground();
    m_delegate->applicationDidBecomeActive();
    // The list is taken out before it is delivered, in arrival order. Each delivery checks the
    // delegate again, so clearing the delegate partway drops the rest.
    const auto pending = std::exchange(m_pendingDeliveries, {});
    for (const auto& delivery : pending) {
        if (m_delegate)
            delivery(m_delegate);
    }
}

void PhoneApplication::deliverWhenActive(std::function<void(ApplicationLifeCycleDelegate*)> delivery)
{
    // Even while active, a delivery waits if no delegate is set.
    if (m_active && m_delegate) {
        delivery(m_delegate);
        return;
    }
    m_pendingDeliveries.append(std::move(delivery));
}

void PhoneApplication::receiveLocalNotification(const LocalNotification& notification)
{
    deliverWhenActive([notification](ApplicationLifeCycleDelegate* delegate) {
        delegate->applicationDidReceiveLocalNotification(notification);
    });
}

void PhoneApplication::receiveRemoteNotification(const QVariantMap& userInfo)
{
    deliverWhenActive([userInfo](ApplicationLifeCycleDelegate* delegate) {
        delegate->applicationDidReceiveRemoteNotification(userInfo);
    });
}

void PhoneApplication::reset()
{
    watchWindow(nullptr);
    m_badge = 0;
    m_statusBarStyle = StatusBarStyle::Default;
    m_types = 0;
    m_remote = false;
    m_remoteRegistrationFails = false;
    // Answers queued by answerOnNextTurn before this reset are dropped.
    ++m_generation;
    m_background = false;
    m_active = false;
    m_idleTimerDisabled = false;
    m_delegate = nullptr;
    m_pendingDeliveries.clear();
    LocalNotifications::stopDelivery();
    Dialer::reset();
}
