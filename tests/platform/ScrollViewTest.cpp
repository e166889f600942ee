#include "platform/ScrollView.h"

#include <QCoreApplication>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

void wheel(ScrollView& view, int notches)
{
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &event);
}

} // namespace

TEST(ScrollView, tallContentScrollsWithTheWheelWithinItsBounds)
{
    ScrollView view;
    view.resize(320, 400);
    view.setContentSize(QSize(0, 646));
    wheel(view, 1);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 40));
    wheel(view, 20);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 246));
    wheel(view, -20);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 0));

    // Pages and content that fits stay where they are.
    view.setContentSize(QSize(0, 300));
    wheel(view, 1);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 0));
    view.setContentSize(QSize(960, 646));
    view.setPagingEnabled(true);
    wheel(view, 1);
    EXPECT_EQ(view.contentOffset(), QPoint(0, 0));
}
