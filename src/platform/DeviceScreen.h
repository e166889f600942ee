#pragma once

#include <QSize>

// The phone's screen in points: 320 x 568 by default, 320 x 480 for the
// 3.5-inch layouts, 375 x 667 and 414 x 736 for the 4.7- and 5.5-inch
// screens. The width follows the height. Screens that pick a layout by
// screen height ask here.
class DeviceScreen {
public:
    // The width of the 3.5- and 4-inch screens.
    static constexpr int kWidth = 320;
    static constexpr int kShortHeight = 480;
    static constexpr int kTallHeight = 568;
    static constexpr int kMediumHeight = 667;
    static constexpr int kMediumWidth = 375;
    static constexpr int kLargeHeight = 736;
    static constexpr int kLargeWidth = 414;
    static constexpr const char* kHeightVariable = "BODYSCALE_SCREEN_HEIGHT";

    // The width of the screen of that height; 0 when no screen has it.
    static constexpr int widthForHeight(int height)
    {
        switch (height) {
        case kShortHeight:
        case kTallHeight:
            return kWidth;
        case kMediumHeight:
            return kMediumWidth;
        case kLargeHeight:
            return kLargeWidth;
        default:
            return 0;
        }
    }

    static QSize size();
    static int height() { return size().height(); }
    static int width() { return size().width(); }
    // Accepts 480, 568, 667 or 736; anything else keeps the current height.
    static bool setHeight(int height);
};
