/*
 * Keeps one list of measurement listeners for the whole process, one per owner object, and hands
 * each measurement to their receivers. deliver walks a copy, so a receiver may listen or stop
 * during delivery; it skips entries removed meanwhile or whose owner or receiver object is gone.
 */
#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"

#include "PublicClasses/Bluetooth/ScaleMeasurement.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

namespace {

struct Listener {
    QPointer<QObject> owner;
    ScaleMeasurementReceiver* receiver = nullptr;
    // The receiver as an object, when it is one: gone means it takes nothing.
    QPointer<QObject> receiverObject;
    bool receiverIsObject = false;
    QMetaObject::Connection ownerGone;
};

QList<std::shared_ptr<Listener>>& listeners()
{
    static QList<std::shared_ptr<Listener>> all;
    return all;
}

} // namespace

namespace ScaleMeasurementListeners {

void listen(QObject* owner, ScaleMeasurementReceiver* receiver)
{
    if (!owner)
        return;
    // At most one entry per owner: a second listen replaces the first.
    stopListening(owner);
    auto listener = std::make_shared<Listener>();
    listener->owner = owner;
    listener->receiver = receiver;
    // Only a receiver that is also a QObject can be watched for deletion; any other is called for
    // as long as its owner lives.
    if (auto* object = dynamic_cast<QObject*>(receiver)) {
        listener->receiverObject = object;
        listener->receiverIsObject = true;
    }
    listener->ownerGone = QObject::connect(owner, &QObject::destroyed, [owner] { stopListening(owner); });
    listeners().append(std::move(listener));
}

void stopListening(const QObject* owner)
{
    // Also drops every entry whose owner is already gone, and cuts its destroyed connection so it
    // cannot fire later.
    listeners().removeIf([owner](const std::shared_ptr<Listener>& listener) {
        if (listener->owner.data() != owner && !listener->owner.isNull())
            return false;
        QObject::disconnect(listener->ownerGone);
        return true;
    });
}

bool isListening(const QObject* owner)
{
    for (const auto& listener : listeners()) {
        if (owner && listener->owner.data() == owner)
            return true;
    }
    return false;
}

void deliver(const ScaleMeasurement& measurement)
{
    const QList<std::shared_ptr<Listener>> now = listeners();
    for (const auto& listener : now) {
        if (!listeners().contains(listener) || listener->owner.isNull() || !listener->receiver)
            continue;
        if (listener->receiverIsObject && listener->receiverObject.isNull())
            continue;
        listener->receiver->scaleMeasured(measurement);
    }
}

} // namespace ScaleMeasurementListeners
