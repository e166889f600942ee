#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

struct Notification {
    QString name;
    QVariant object;       // usually nothing, or a short text such as "1"
    QVariantMap userInfo;
};

// Named notifications, delivered synchronously inside the post on the main
// thread. A registration ends when its observer is destroyed. Adding the same
// observer twice for a name means two calls per post.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    void addObserver(QObject* observer, const QString& name, Handler handler);

    template <typename T>
    void addObserver(T* observer, const QString& name, void (T::*method)(const Notification&))
    {
        addObserver(observer, name, [observer, method](const Notification& n) { (observer->*method)(n); });
    }

    template <typename T>
    void addObserver(T* observer, const QString& name, void (T::*method)())
    {
        addObserver(observer, name, [observer, method](const Notification&) { (observer->*method)(); });
    }

    void removeObserver(const QObject* observer);
    void removeObserver(const QObject* observer, const QString& name);

    void postNotificationName(const QString& name, const QVariant& object = QVariant(),
                              const QVariantMap& userInfo = QVariantMap());

    // Live registrations of an observer, for one name or for all when name is null.
    int observationCount(const QObject* observer, const QString& name = QString()) const;

private:
    struct Registration {
        const QObject* key = nullptr;
        QPointer<QObject> observer;
        QString name;
        Handler handler;
        bool removed = false;
    };

    void purge();

    std::vector<std::shared_ptr<Registration>> m_registrations;
};
