/*
 * Checks the default notification center's delivery rules. Observers register per name with either
 * a member function or a lambda. A post calls the matching ones at once, before it returns. A
 * registration ends either by explicit removal or when its observer is destroyed. Every test uses
 * the one shared default center, so each test removes or destroys its listeners before returning;
 * otherwise later tests could see them.
 */
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Listener : public QObject {
public:
    // Records each delivery as name, colon and the object's string form, so one list comparison
    // checks both which notifications came and what object they carried.
    void onNote(const Notification& note) { received.append(note.name + QLatin1Char(':') + note.object.toString()); }
    void onPlain() { ++plainCalls; }
    QStringList received;
    int plainCalls = 0;
};

// Two distinct names let the tests show that a post reaches only the observers of its own name.
const QString kName = QStringLiteral("SOME_EVENT");
const QString kOther = QStringLiteral("OTHER_EVENT");

} // namespace

TEST(NotificationCenter, deliversSynchronouslyWithObjectAndUserInfo)
{
    auto& center = NotificationCenter::defaultCenter();
    Listener listener;
    QVariantMap seenInfo;
    center.addObserver(&listener, kName, &Listener::onNote);
    // A second registration for the same listener and name, this time a lambda, shows that one
    // observer can hold several callbacks and that userInfo comes through intact.
    center.addObserver(&listener, kName, [&seenInfo](const Notification& n) { seenInfo = n.userInfo; });

    center.postNotificationName(kName, QStringLiteral("1"), {{QStringLiteral("name"), QStringLiteral("QEMV01")}});
    // Nothing observes this name here, so the single entry expected below shows it reached neither
    // callback.
    center.postNotificationName(kOther);

    EXPECT_EQ(listener.received, QStringList{QStringLiteral("SOME_EVENT:1")});
    EXPECT_EQ(seenInfo.value(QStringLiteral("name")).toString(), QStringLiteral("QEMV01"));
    // Removal without a name drops both registrations of this listener from the shared center.
    center.removeObserver(&listener);
}

TEST(NotificationCenter, addingTwiceCallsTwiceAndRemovalIsByObserverAndName)
{
    auto& center = NotificationCenter::defaultCenter();
    Listener listener;
    center.addObserver(&listener, kName, &Listener::onPlain);
    // Duplicates are not merged: the same member added twice is called twice per post.
    center.addObserver(&listener, kName, &Listener::onPlain);
    center.addObserver(&listener, kOther, &Listener::onPlain);

    center.postNotificationName(kName);
    EXPECT_EQ(listener.plainCalls, 2);

    // Removing by name keeps the kOther registration, so the next two posts add one call: 2 + 0 +
    // 1 = 3.
    center.removeObserver(&listener, kName);
    center.postNotificationName(kName);
    center.postNotificationName(kOther);
    EXPECT_EQ(listener.plainCalls, 3);

    center.removeObserver(&listener);
    center.postNotificationName(kOther);
    EXPECT_EQ(listener.plainCalls, 3);
    // observationCount shows that no registration for the listener is left behind.
    EXPECT_EQ(center.observationCount(&listener), 0);
}

TEST(NotificationCenter, registrationEndsWhenTheObserverIsDestroyed)
{
    auto& center = NotificationCenter::defaultCenter();
    auto listener = std::make_unique<Listener>();
    int calls = 0;
    center.addObserver(listener.get(), kName, [&calls](const Notification&) { ++calls; });
    // The listener is destroyed without removeObserver, and the lambda holds no pointer to it, so
    // only the center's tracking of the QObject can stop the call.
    listener.reset();
    center.postNotificationName(kName);
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, observersRemovedOrDestroyedDuringAPostAreNotCalled)
{
    auto& center = NotificationCenter::defaultCenter();
    Listener first;
    auto second = std::make_unique<Listener>();
    Listener third;
    int secondCalls = 0;
    int thirdCalls = 0;
    // This callback destroys the second observer and removes the third in the middle of a post;
    // the zero counts below require that observers gone after the post began are skipped, given
    // that this one runs first.
    center.addObserver(&first, kName, [&](const Notification&) {
        second.reset();
        center.removeObserver(&third);
    });
    center.addObserver(second.get(), kName, [&secondCalls](const Notification&) { ++secondCalls; });
    center.addObserver(&third, kName, [&thirdCalls](const Notification&) { ++thirdCalls; });

    center.postNotificationName(kName);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(thirdCalls, 0);
    center.removeObserver(&first);
}
