#include "platform/DeviceScreen.h"

#include <QtGlobal>

namespace {
int& currentHeight()
{
    static int height = [] {
        bool ok = false;
        const int fromEnv = qEnvironmentVariableIntValue(DeviceScreen::kHeightVariable, &ok);
        return ok && fromEnv == DeviceScreen::kShortHeight ? DeviceScreen::kShortHeight : DeviceScreen::kTallHeight;
    }();
    return height;
}
} // namespace

QSize DeviceScreen::size()
{
    return QSize(kWidth, currentHeight());
}

bool DeviceScreen::setHeight(int height)
{
    if (height != kShortHeight && height != kTallHeight)
        return false;
    currentHeight() = height;
    return true;
}
