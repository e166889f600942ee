/*
 * Drives ScrollView with synthetic wheel events and mouse drags, and checks where its content
 * offset ends up. The wheel helper sends a QWheelEvent straight to the view. The drag helper
 * presses, moves once and releases. DragLog counts the delegate's begin-dragging and
 * end-decelerating calls. Tests that page or drag switch the shared PlatformClock singleton to
 * instant animations, so a drag settles before the next line, and switch it back at the end.
 */
#include "platform/PlatformClock.h"
#include "platform/ScrollView.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

void wheel(ScrollView& view, int notches, Qt::Orientation turned = Qt::Vertical)
{
    // A positive notch count gives a negative angle delta, a turn toward the user, and the tests
    // expect it to move the offset forward by 40 points per 120-unit notch.
    const QPoint angle = turned == Qt::Vertical ? QPoint(0, -120 * notches) : QPoint(-120 * notches, 0);
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers the event synchronously, so the offset can be checked on the very next
    // line.
    QCoreApplication::sendEvent(&view, &event);
}

} // namespace

TEST(ScrollView, tallContentScrollsWithTheWheelWithinItsBounds)
{
    ScrollView view;
    view.resize(320, 400);
    // A zero width never exceeds the 320-point view, so only vertical travel exists: at most 646 -
    // 400 = 246 points.
    view.setContentSize(QSize(0, 646));
    wheel(view, 1);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 40));
    // Twenty notches would be 800 points, but the offset stops at the 246-point end; twenty back
    // stop at 0.
    wheel(view, 20);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 246));
    wheel(view, -20);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 0));

    // Pages and content that fits stay where they are.
    view.setContentSize(QSize(0, 300));
    // 300 points fit in the 400-point view, so there is nothing to scroll.
    wheel(view, 1);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 0));
    view.setContentSize(QSize(960, 646));
    view.setPagingEnabled(true);
    // The content overflows both ways, yet with paging on the wheel leaves the offset alone.
    wheel(view, 1);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 0));
}

// A strip wider than the view: a plain wheel, turned up and down, moves it
// sideways; content both wider and taller takes each turn its own way.
TEST(ScrollView, wideContentScrollsSidewaysWithTheWheel)
{
    ScrollView view;
    // 1140 - 320 = 820 points of sideways travel and none vertical, so a vertical turn moves the
    // content sideways.
    view.resize(320, 42);
    view.setContentSize(QSize(1140, 42));
    wheel(view, 1);
    EXPECT_EQ(view.contentOffset(), QPoint(40, 0));
    wheel(view, 1, Qt::Horizontal);
    EXPECT_EQ(view.contentOffset(), QPoint(80, 0));
    // Thirty notches ask for 1200 points, but the offset stops at 820.
    wheel(view, 30);
    EXPECT_EQ(view.contentOffset(), QPoint(820, 0));
    wheel(view, -30);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 0));

    // Once both axes overflow, a vertical turn drives y and a horizontal turn drives x.
    view.setContentSize(QSize(1140, 646));
    view.resize(320, 400);
    wheel(view, 1);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 40));
    wheel(view, 1, Qt::Horizontal);
    EXPECT_EQ(view.contentOffset(), QPoint(40, 40));
}

namespace {

// Counts only the two delegate calls that mark a drag starting and its deceleration ending.
class DragLog : public ScrollViewDelegate {
public:
    void scrollViewWillBeginDragging(ScrollView*) override { ++begun; }
    void scrollViewDidEndDecelerating(ScrollView*) override { ++ended; }
    int begun = 0;
    int ended = 0;
};

// There is a single move between press and release, so the view sees the whole distance in one
// step.
void drag(ScrollView& view, QPoint from, QPoint to)
{
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&view, to);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

TEST(ScrollView, contentShowsInTheOverflowMarginWhilePagesAndOffsetsGoByTheBounds)
{
    PlatformClock::instance().setAnimationsInstant(true);
    QWidget holder;
    holder.resize(320, 400);
    ScrollView view(&holder);
    // Twenty points of overflow above and below. frameFor grows the 200-point rect by them, giving
    // the 0,80,320,240 geometry checked below, while bounds keep the inner 320x200.
    view.setOverflow(QMargins(0, 20, 0, 20));
    view.setGeometry(view.frameFor(QRect(0, 100, 320, 200)));
    view.setPagingEnabled(true);
    view.setContentSize(QSize(960, 200));
    DragLog log;
    view.setDelegate(&log);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));

    EXPECT_EQ(view.geometry(), QRect(0, 80, 320, 240));
    EXPECT_EQ(view.bounds(), QRect(0, 0, 320, 200));
    // The content starts 20 points down inside the widget, beneath the top margin.
    EXPECT_EQ(view.contentOrigin(), QPoint(0, 20));
    // A child reaching 10 points above the content is drawn whole.
    auto* reaching = new QWidget(view.contentView());
    // Ten points above the content's top lands at y 10 of the content view, inside the margin, and
    // the visible region still covers all 40x40 of it.
    reaching->setGeometry(QRect(QPoint(100, -10) + view.contentOrigin(), QSize(40, 40)));
    reaching->show();
    EXPECT_EQ(reaching->visibleRegion().boundingRect(), QRect(0, 0, 40, 40));

    // A 100-point drag to the left within the bounds. With paging it settles on the second
    // 320-point page, and with instant animations the deceleration has already ended by the next
    // line.
    drag(view, QPoint(200, 120), QPoint(100, 120));
    EXPECT_EQ(view.contentOffset(), QPoint(320, 0));
    EXPECT_EQ(view.bounds(), QRect(320, 0, 320, 200));
    EXPECT_EQ(log.begun, 1);
    EXPECT_EQ(log.ended, 1);

    // The margin shows content but takes no drags.
    drag(view, QPoint(200, 10), QPoint(20, 10));
    // y 10 lies in the 20-point top margin, since the bounds begin at y 20 of the widget, so that
    // press started no drag.
    EXPECT_EQ(view.contentOffset(), QPoint(320, 0));
    EXPECT_EQ(log.begun, 1);
    // Restores the shared clock for the tests that follow.
    PlatformClock::instance().setAnimationsInstant(false);
}

TEST(ScrollView, aTapIsNoDrag)
{
    PlatformClock::instance().setAnimationsInstant(true);
    ScrollView view;
    view.resize(320, 200);
    view.setPagingEnabled(true);
    view.setContentSize(QSize(960, 200));
    DragLog log;
    view.setDelegate(&log);

    // Moving exactly kDragSlop is still a tap: there are no delegate calls and no scroll.
    drag(view, QPoint(100, 100), QPoint(100 + ScrollView::kDragSlop, 100));
    EXPECT_EQ(log.begun, 0);
    EXPECT_EQ(log.ended, 0);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 0));

    // One point past the slop starts a drag, which is reported as begun and ended, but the short
    // move leaves the paged offset at 0.
    drag(view, QPoint(100, 100), QPoint(100 - ScrollView::kDragSlop - 1, 100));
    EXPECT_EQ(log.begun, 1);
    EXPECT_EQ(log.ended, 1);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 0));
    PlatformClock::instance().setAnimationsInstant(false);
}

TEST(ScrollView, aDragBeginningOnAButtonScrollsWithoutItsTapAndATapStaysTheButtons)
{
    ScrollView view;
    view.resize(320, 300);
    view.setContentSize(QSize(320, 700));
    auto* row = new QPushButton(view.contentView());
    row->setGeometry(0, 100, 320, 44);
    view.show();
    int taps = 0;
    QObject::connect(row, &QPushButton::clicked, [&taps] { ++taps; });
    PlatformClock::instance().setAnimationsInstant(true);

    // The finger at a point of the view; the row under it moves with the content.
    const auto fingerAt = [&](QPoint inView) { return row->mapFrom(&view, inView); };
    // fingerAt is recomputed at each call because the row's place in the view changes as the
    // content scrolls. The events go to the button itself, as a real press on it would.
    QTest::mousePress(row, Qt::LeftButton, Qt::NoModifier, fingerAt(QPoint(100, 130)));
    QTest::mouseMove(row, fingerAt(QPoint(100, 110)));
    QTest::mouseMove(row, fingerAt(QPoint(102, 50)));
    QTest::mouseRelease(row, Qt::LeftButton, Qt::NoModifier, fingerAt(QPoint(102, 50)));
    // From view y 130 to 50 the finger rose 80 points, and the content followed it exactly without
    // the button clicking.
    EXPECT_EQ(view.contentOffset(), QPoint(0, 80));
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(row->isDown());

    // A tap that wobbles less than a drag is the button's.
    QTest::mousePress(row, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    // Three points each way stay within the drag slop, so the button keeps the press and clicks.
    QTest::mouseMove(row, QPoint(103, 23));
    QTest::mouseRelease(row, Qt::LeftButton, Qt::NoModifier, QPoint(103, 23));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 80));
    PlatformClock::instance().setAnimationsInstant(false);
}
