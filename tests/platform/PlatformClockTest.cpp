/*
 * Checks PlatformClock, the shared clock. In manual mode, time moves only through advance, which
 * runs due delayed calls in time order. The tests also cover cancelling calls, restarting a manual
 * clock at another moment, and PlatformTimer's repeating and single-shot modes. ManualClock turns
 * manual mode on in SetUp and off in TearDown, so no test leaves the singleton manual for the
 * others. The last test uses the real clock and its event loop.
 */
#include "platform/PlatformClock.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ManualClock : public ::testing::Test {
protected:
    void SetUp() override { clock().setManual(true, QDateTime(QDate(2026, 12, 14), QTime(8, 0))); }
    void TearDown() override { clock().setManual(false); }
    static PlatformClock& clock() { return PlatformClock::instance(); }
};

} // namespace

TEST_F(ManualClock, delayedCallFiresOnlyWhenTimeReachesIt)
{
    QObject owner;
    int fired = 0;
    clock().callAfter(60000, &owner, [&fired] { ++fired; });

    // 59999 ms is one short of the delay, so the call must wait for the last millisecond.
    clock().advance(59999);
    EXPECT_EQ(fired, 0);
    clock().advance(1);
    EXPECT_EQ(fired, 1);
    // Start time plus 60000 ms is exactly one minute later.
    EXPECT_EQ(clock().now(), QDateTime(QDate(2026, 12, 14), QTime(8, 1)));
    // A delayed call runs once; later advances don't repeat it.
    clock().advance(120000);
    EXPECT_EQ(fired, 1);
}

// A fixture that sets its own date over a clock already manual gets it.
TEST_F(ManualClock, aNewStartOnAManualClockMovesTheDateAndKeepsPendingCallsAtTheirDistance)
{
    QObject owner;
    int fired = 0;
    clock().advance(1000);
    clock().callAfter(5000, &owner, [&fired] { ++fired; });
    // After 1000 ms, the clock restarts at another moment; the pending call keeps its 5000 ms
    // distance from the new start, as the next two advances show.
    clock().setManual(true, QDateTime(QDate(2016, 3, 7), QTime(10, 0)));
    EXPECT_EQ(clock().now(), QDateTime(QDate(2016, 3, 7), QTime(10, 0)));
    clock().advance(4999);
    EXPECT_EQ(fired, 0);
    clock().advance(1);
    EXPECT_EQ(fired, 1);
    // Without a start nothing moves.
    clock().setManual(true);
    // setManual(true) with no start keeps the current time, which is the new start plus the 5000
    // ms advanced.
    EXPECT_EQ(clock().now(), QDateTime(QDate(2016, 3, 7), QTime(10, 0, 5)));
}

TEST_F(ManualClock, cancelledCallsNeverFire)
{
    QObject owner;
    QObject other;
    auto gone = std::make_unique<QObject>();
    QStringList fired;
    clock().callAfter(60000, &owner, [&fired] { fired << QStringLiteral("owner"); });
    clock().callAfter(1000, &owner, [&fired] { fired << QStringLiteral("owner-early"); });
    const auto id = clock().callAfter(500, &other, [&fired] { fired << QStringLiteral("by-id"); });
    clock().callAfter(2000, &other, [&fired] { fired << QStringLiteral("other"); });
    // Five calls; three are cancelled by owner, one by id, and one by destroying its target, so
    // only the uncancelled call on other survives.
    clock().callAfter(100, gone.get(), [&fired] { fired << QStringLiteral("destroyed-target"); });

    clock().cancelCalls(&owner);
    clock().cancel(id);
    gone.reset();
    EXPECT_FALSE(clock().hasPendingCalls(&owner));

    clock().advance(61000);
    EXPECT_EQ(fired, QStringList{QStringLiteral("other")});
}

TEST_F(ManualClock, callsRunInTimeOrderIncludingOnesScheduledWhileAdvancing)
{
    QStringList order;
    // A null owner is accepted.
    clock().callAfter(300, nullptr, [&order] { order << QStringLiteral("c"); });
    clock().callAfter(100, nullptr, [&order] {
        order << QStringLiteral("a");
        // Scheduled at 100 during the advance and due at 200, so it must run inside the same
        // advance and before c at 300.
        clock().callAfter(100, nullptr, [&order] { order << QStringLiteral("b"); });
    });
    clock().advance(1000);
    EXPECT_EQ(order, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(ManualClock, repeatingTimerKeepsItsBeatUntilStopped)
{
    PlatformTimer timer;
    QSignalSpy ticks(&timer, &PlatformTimer::timeout);
    timer.start(1500, true);
    clock().advance(6000);
    // A 1500 ms period over 6000 ms ticks at 1500, 3000, 4500 and 6000: four times.
    EXPECT_EQ(ticks.count(), 4);
    timer.stop();
    clock().advance(6000);
    EXPECT_EQ(ticks.count(), 4);

    PlatformTimer once;
    QSignalSpy single(&once, &PlatformTimer::timeout);
    // false means single shot: one tick in 30000 ms, after which the timer is inactive.
    once.start(10000, false);
    clock().advance(30000);
    EXPECT_EQ(single.count(), 1);
    EXPECT_FALSE(once.isActive());
}

TEST(RealClock, delayedCallRunsOnTheEventLoop)
{
    bool fired = false;
    PlatformClock::instance().callAfter(10, nullptr, [&fired] { fired = true; });
    EXPECT_FALSE(fired);
    // Outside manual mode the call goes through the event loop, so it has not run yet when
    // callAfter returns, and it must run during the wait.
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, 5000));
}
