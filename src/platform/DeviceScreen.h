#pragma once

#include <QSize>

// The phone's screen in points: 320 x 568 by default, 320 x 480 for the
// 3.5-inch layouts. Screens that pick a layout by screen height ask here.
class DeviceScreen {
public:
    static constexpr int kWidth = 320;
    static constexpr int kTallHeight = 568;
    static constexpr int kShortHeight = 480;
    static constexpr const char* kHeightVariable = "BODYSCALE_SCREEN_HEIGHT";

    static QSize size();
    static int height() { return size().height(); }
    static int width() { return size().width(); }
    // Accepts 480 or 568; anything else keeps the current height.
    static bool setHeight(int height);
};
