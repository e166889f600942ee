/*
 * Keeps a list of registrations, each holding an observer, a name and a handler, and calls every
 * live match inside postNotificationName. Removal only flags a registration. purge() then drops
 * both flagged ones and those whose observer was destroyed; it runs after each add, removal and
 * post.
 */
#include "platform/NotificationCenter.h"

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, Handler handler)
{
    // A null observer or an empty handler is ignored. A repeated add is kept as a second
    // registration.
    if (!observer || !handler)
        return;
    purge();
    auto registration = std::make_shared<Registration>();
    // The raw key still matches after the observer is destroyed, so removal by pointer keeps
    // working when the QPointer has gone null.
    registration->key = observer;
    registration->observer = observer;
    registration->name = name;
    registration->handler = std::move(handler);
    m_registrations.push_back(std::move(registration));
}

void NotificationCenter::removeObserver(const QObject* observer)
{
    for (auto& registration : m_registrations) {
        if (registration->key == observer)
            registration->removed = true;
    }
    purge();
}

void NotificationCenter::removeObserver(const QObject* observer, const QString& name)
{
    for (auto& registration : m_registrations) {
        if (registration->key == observer && registration->name == name)
            registration->removed = true;
    }
    purge();
}

void NotificationCenter::postNotificationName(const QString& name, const QVariant& object,
                                              const QVariantMap& userInfo)
{
    const Notification notification{name, object, userInfo};
    // Observers may add or remove registrations, or destroy themselves, while
    // the post runs: walk a snapshot and re-check each entry before calling.
    const auto snapshot = m_registrations;
    // The snapshot copies shared pointers, not registrations, so a removal flagged by a handler
    // during the post is seen by later entries.
    for (const auto& registration : snapshot) {
        if (registration->removed || registration->name != name || registration->observer.isNull())
            continue;
        registration->handler(notification);
    }
    purge();
}

int NotificationCenter::observationCount(const QObject* observer, const QString& name) const
{
    int count = 0;
    // Flagged and destroyed observers are not counted, even before a purge drops them.
    for (const auto& registration : m_registrations) {
        if (!registration->removed && !registration->observer.isNull() && registration->key == observer
            && (name.isNull() || registration->name == name))
            ++count;
    }
    return count;
}

void NotificationCenter::purge()
{
    std::erase_if(m_registrations, [](const std::shared_ptr<Registration>& registration) {
        return registration->removed || registration->observer.isNull();
    });
}
