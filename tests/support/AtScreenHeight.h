#pragma once

#include "PictureChecks.h"

#include "platform/DeviceScreen.h"

#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

// A fixture run once per screen height, the test's parameter: the height is
// set before the base fixture launches, and the tall one comes back after it.
template <class Base>
class AtScreenHeight : public Base, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DeviceScreen::setHeight(GetParam()));
        Base::SetUp();
    }
    void TearDown() override
    {
        Base::TearDown();
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }

    // A view's frame in the window's points.
    QRect inWindow(const QWidget* view) const { return PictureChecks::inWindow(view, this->window()); }
    // The view keeps `margin` points to both sides of the window.
    void expectSpansTheWidth(const QWidget* view, int margin) const
    {
        ASSERT_NE(view, nullptr);
        const QRect frame = inWindow(view);
        EXPECT_NEAR(frame.left(), margin, 1);
        EXPECT_NEAR(this->window()->width() - 1 - frame.right(), margin, 1);
    }
};
