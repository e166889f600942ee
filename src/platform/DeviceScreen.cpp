/*
 * Holds the screen height in one static. It is first read from the environment variable if that
 * names a known height, otherwise it is 568. setHeight takes only known heights.
 */
#include "platform/DeviceScreen.h"

#include <QtGlobal>

namespace {
int& currentHeight()
{
    static int height = [] {
        bool ok = false;
        const int fromEnv = qEnvironmentVariableIntValue(DeviceScreen::kHeightVariable, &ok);
        // An unset variable or an unknown height such as 700 falls back to 568.
        return ok && DeviceScreen::widthForHeight(fromEnv) > 0 ? fromEnv : DeviceScreen::kTallHeight;
    }();
    return height;
}
} // namespace

QSize DeviceScreen::size()
{
    const int height = currentHeight();
    return QSize(widthForHeight(height), height);
}

bool DeviceScreen::setHeight(int height)
{
    if (widthForHeight(height) == 0)
        return false;
    currentHeight() = height;
    return true;
}
