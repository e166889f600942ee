/*
 * Checks that DelegatePointer forwards a member call to its delegate with the given arguments and
 * does nothing while empty. It also checks that the pointer stops reaching a delegate that is a
 * QObject once that object is destroyed, even when the delegate interface is its second base.
 */
#include "platform/DelegatePointer.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <memory>

namespace {

class TapDelegate {
public:
    virtual ~TapDelegate() = default;
    virtual void tapped(QObject* sender, const QString& what) = 0;
};

class PlainDelegate : public TapDelegate {
public:
    void tapped(QObject* sender, const QString& what) override
    {
        // Appends "+sender" when a sender is passed, so the test can see that each argument
        // arrived.
        taps << what + (sender ? QStringLiteral("+sender") : QString());
    }
    QStringList taps;
};

// The delegate part is not the first base, as with most screens.
class ScreenDelegate : public QObject, public TapDelegate {
public:
    explicit ScreenDelegate(QStringList* taps)
        : m_taps(taps)
    {
    }
    void tapped(QObject*, const QString& what) override { *m_taps << what; }

private:
    QStringList* m_taps;
};

} // namespace

TEST(DelegatePointer, callReachesAPlainDelegateWithItsArguments)
{
    DelegatePointer<TapDelegate> pointer;
    pointer.call(&TapDelegate::tapped, nullptr, QStringLiteral("unset")); // nobody to tell

    PlainDelegate plain;
    pointer = &plain;
    QObject sender;
    pointer.call(&TapDelegate::tapped, nullptr, QStringLiteral("one"));
    pointer.call(&TapDelegate::tapped, &sender, QStringLiteral("two"));
    EXPECT_EQ(plain.taps, (QStringList{QStringLiteral("one"), QStringLiteral("two+sender")}));
}

TEST(DelegatePointer, callDoesNothingOnceAnObjectDelegateIsDestroyed)
{
    QStringList taps;
    auto screen = std::make_unique<ScreenDelegate>(&taps);
    DelegatePointer<TapDelegate> pointer(screen.get());
    pointer.call(&TapDelegate::tapped, nullptr, QStringLiteral("alive"));

    // Destroying the screen must clear the pointer, so the later call is dropped instead of
    // reaching the destroyed object.
    screen.reset();
    EXPECT_FALSE(pointer);
    pointer.call(&TapDelegate::tapped, nullptr, QStringLiteral("late"));
    EXPECT_EQ(taps, QStringList{QStringLiteral("alive")});
}
