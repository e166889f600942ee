/*
 * Tests the time-driven animation helpers against a clock the test steps by hand.
 * Animation::valueAt is checked as a pure function of a spec and the elapsed ms. Animation::play,
 * ImageView frame cycling and ViewStyle::animateAlpha are checked by advancing PlatformClock and
 * reading the values they produced. The fixture turns manual mode on before each test and off
 * after it, so the clock moves only when a test advances it.
 */
#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/PlatformClock.h"
#include "platform/ViewStyle.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <optional>

namespace {

class AnimationClock : public ::testing::Test {
protected:
    void SetUp() override { PlatformClock::instance().setManual(true); }
    void TearDown() override { PlatformClock::instance().setManual(false); }
};

// Goes from 1 to −1 in 100 ms per leg; with autoreverses, each repeat is a 100 ms leg out and a
// 100 ms leg back.
AnimationSpec swing(int repeats, bool autoreverses)
{
    AnimationSpec spec;
    spec.from = 1;
    spec.to = -1;
    spec.durationMs = 100;
    spec.repeatCount = repeats;
    spec.autoreverses = autoreverses;
    return spec;
}

} // namespace

TEST(AnimationValueAt, followsRepeatsAndReversalsThenEnds)
{
    struct Case {
        AnimationSpec spec;
        qint64 ms;
        std::optional<qreal> value;
    };
    // InOutQuad at a quarter of a leg gives 2 × 0.25² = 0.125, so 25 ms reads 0.75. 175 ms is a
    // quarter from the end of the return leg and, the curve being symmetric, reads the same. 4 ×
    // 200 = 800 ms is the end.
    AnimationSpec eased = swing(4, true);
    eased.curve = QEasingCurve::InOutQuad;
    // At 50 ms a linear leg is halfway, giving 0. At the full span the value is gone, and before 0
    // there is none. swing(2, true) lasts 2 × 200 = 400 ms; at 399 ms the last leg is 99 ms into
    // its run from −1 back toward 1, so 1 − 2 × 0.01. A repeat count of −1 never ends: 200 100 ms
    // is 100 ms into a cycle, at −1.
    const Case cases[] = {
        {swing(1, false), 0, 1.0},
        {swing(1, false), 50, 0.0},
        {swing(1, false), 100, std::nullopt},
        {swing(1, false), -1, std::nullopt},
        {swing(2, false), 150, 0.0},
        {swing(2, true), 100, -1.0},
        {swing(2, true), 150, 0.0},
        {swing(2, true), 200, 1.0},
        {swing(2, true), 399, 1.0 - 2.0 * 1 / 100},
        {swing(2, true), 400, std::nullopt},
        {swing(-1, true), 100 * 2 * 1000 + 100, -1.0},
        {eased, 25, 1.0 - 2.0 * 0.125},
        {eased, 175, 1.0 - 2.0 * 0.125},
        {eased, 800, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        const std::optional<qreal> value = Animation::valueAt(c.spec, c.ms);
        // A value must be present exactly when one is expected; the ASSERT stops before an absent
        // one is dereferenced.
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_NEAR(*value, *c.value, 1e-9);
        }
    }
}

TEST_F(AnimationClock, anAutoReversingPlayGoesThereAndBackAndEndsWhereItBegan)
{
    QObject owner;
    QList<qreal> values;
    bool finished = false;
    // The first callback receives each value; the second receives whether the play ran to its end.
    Animation::play(&owner, swing(2, true), [&values](qreal value) { values << value; },
                    [&finished](bool done) { finished = done; });
    PlatformClock::instance().advance(96);
    // 96 ms into the first leg: 1 − 2 × 0.96 = −0.92.
    EXPECT_NEAR(values.last(), 1.0 - 2.0 * 0.96, 1e-9);
    PlatformClock::instance().advance(112); // 208 ms: second repeat, going again
    EXPECT_NEAR(values.last(), 1.0 - 2.0 * 0.08, 1e-9);
    EXPECT_FALSE(finished);
    // 608 ms is past the 400 ms span; the last leg returns to from, so the play finishes on 1.0.
    PlatformClock::instance().advance(400);
    EXPECT_TRUE(finished);
    EXPECT_DOUBLE_EQ(values.last(), 1.0);
}

TEST_F(AnimationClock, imageFramesCycleUntilStoppedOrForTheirRepeats)
{
    ImageView view;
    QList<QPixmap> frames;
    for (int i = 0; i < 4; ++i) {
        QPixmap frame(4, 4);
        frame.fill(QColor(i * 60, 0, 0));
        frames.append(frame);
    }
    view.setAnimationImages(frames);
    // Four frames over 2000 ms give each frame 500 ms, so sampling every 500 ms walks 0 to 3 and
    // wraps.
    view.setAnimationDuration(2000);

    view.startAnimating();
    QList<int> seen;
    for (int step = 0; step < 9; ++step) {
        seen.append(view.currentFrame());
        PlatformClock::instance().advance(500);
    }
    EXPECT_EQ(seen, (QList<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
    EXPECT_TRUE(view.isAnimating());
    view.stopAnimating();
    EXPECT_FALSE(view.isAnimating());
    // Once stopped, the view reports frame −1.
    EXPECT_EQ(view.currentFrame(), -1);

    view.setAnimationRepeatCount(1);
    view.startAnimating();
    // One repeat lasts the full 2000 ms: it is still running at 1999 and stops on the last
    // millisecond.
    PlatformClock::instance().advance(1999);
    EXPECT_TRUE(view.isAnimating());
    PlatformClock::instance().advance(1);
    EXPECT_FALSE(view.isAnimating());

    // Nothing to show: it does not start.
    ImageView empty;
    empty.startAnimating();
    EXPECT_FALSE(empty.isAnimating());
}

TEST_F(AnimationClock, aKeyedAnimationReplacesTheRunningOneOfItsKey)
{
    QObject owner;
    AnimationSpec in = swing(1, false);
    in.from = -500;
    in.to = 0;
    in.key = "moveAnimation";
    // out copies in, key included, so playing it replaces in.
    AnimationSpec out = in;
    out.from = 0;
    out.to = 500;
    AnimationSpec other = swing(1, false);
    other.key = "fade";

    QList<qreal> moves;
    std::optional<bool> inFinished;
    Animation::play(&owner, in, [&](qreal y) { moves.append(y); }, [&](bool finished) { inFinished = finished; });
    int fades = 0;
    Animation::play(&owner, other, [&](qreal) { ++fades; });
    PlatformClock::instance().advance(50);
    // Drops values from before the replacement, so only values produced after it are checked.
    moves.clear();

    Animation::play(&owner, out, [&](qreal y) { moves.append(y); });
    ASSERT_TRUE(inFinished.has_value());
    // The replaced play ends with false rather than true.
    EXPECT_FALSE(*inFinished);
    moves.clear();
    const int fadesBefore = fades;
    PlatformClock::instance().advance(200);
    // in ran from −500 to 0 and out runs from 0 to 500, so values of at least 0 ending at 500 can
    // only come from out.
    EXPECT_EQ(moves.constLast(), 500.0) << "only the new one moves on";
    for (qreal y : moves)
        EXPECT_GE(y, 0.0);
    // other, under a different key, kept running after the replacement.
    EXPECT_GT(fades, fadesBefore) << "another key runs on";
}

// A view faded out and, before the fade ends, faded back in (a panel closed
// and asked for again): the new fade takes over from the alpha shown, and the
// replaced one's end (here: hiding the view) never runs. Fades that are not
// replaced, of this view or another, run to their ends.
TEST_F(AnimationClock, aNewFadeOfAViewTakesOverAndTheReplacedOneNeverEnds)
{
    QWidget view;
    QWidget other;
    view.show();
    other.show();
    int outEnds = 0;
    int inEnds = 0;
    int otherEnds = 0;
    ViewStyle::animateAlpha(&view, 0, 200, [&] {
        ++outEnds;
        view.hide();
    });
    ViewStyle::animateAlpha(&other, 0, 200, [&] { ++otherEnds; });
    PlatformClock::instance().advance(80);
    // 80 ms into a 200 ms fade out, the alpha lies strictly between the ends.
    const qreal shown = ViewStyle::alpha(&view);
    EXPECT_GT(shown, 0.0);
    EXPECT_LT(shown, 1.0);

    ViewStyle::animateAlpha(&view, 1, 300, [&] { ++inEnds; });
    qreal last = shown;
    // Steps in 16 ms ticks over 400 ms, past the 300 ms fade in, and checks at each tick that the
    // alpha never drops.
    for (int ms = 0; ms < 400; ms += 16) {
        PlatformClock::instance().advance(16);
        EXPECT_GE(ViewStyle::alpha(&view), last) << "only the fade in moves it, at " << ms << " ms";
        last = ViewStyle::alpha(&view);
    }
    EXPECT_EQ(outEnds, 0);
    EXPECT_EQ(inEnds, 1);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(ViewStyle::alpha(&view), 1.0);
    EXPECT_EQ(otherEnds, 1);
    EXPECT_EQ(ViewStyle::alpha(&other), 0.0);

    ViewStyle::animateAlpha(&view, 0, 200, [&] { ++outEnds; });
    PlatformClock::instance().advance(400);
    EXPECT_EQ(outEnds, 1);
    EXPECT_EQ(ViewStyle::alpha(&view), 0.0);
}
