/*
 * Checks that only four screen heights are accepted, each fixing its own width, and that a refused
 * height leaves the last accepted size in place.
 */
#include "platform/DeviceScreen.h"

#include <gtest/gtest.h>

TEST(DeviceScreen, theWidthFollowsTheHeight)
{
    struct Case {
        int height;
        int width;
    };
    for (const Case& c : {Case{480, 320}, Case{568, 320}, Case{667, 375}, Case{736, 414}}) {
        ASSERT_TRUE(DeviceScreen::setHeight(c.height)) << c.height;
        EXPECT_EQ(DeviceScreen::size(), QSize(c.width, c.height));
    }
    for (int refused : {0, 500, 600, 812}) {
        EXPECT_FALSE(DeviceScreen::setHeight(refused)) << refused;
        EXPECT_EQ(DeviceScreen::size(), QSize(414, 736)) << refused;
    }
    // Puts the shared setting back for later tests.
    DeviceScreen::setHeight(DeviceScreen::kTallHeight);
}
