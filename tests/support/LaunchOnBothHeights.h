#pragma once

#include "AtScreenHeight.h"
#include "LaunchTestCase.h"

#include "platform/DeviceScreen.h"

#include <QString>

#include <string>

// The launched app on the 3.5-inch and the 4-inch screen height, one run per
// height: TEST_P(Fixture, ...) with
// INSTANTIATE_TEST_SUITE_P(BothHeights, Fixture, bothHeights(), heightName).
class LaunchOnBothHeights : public AtScreenHeight<LaunchTestCase> {
protected:

    bool isShort() const { return GetParam() < DeviceScreen::kTallHeight; }
    // A screenshot's name with the height in it.
    QString shot(const char* name) const { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(GetParam()); }
};

inline auto bothHeights()
{
    return ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight));
}

inline std::string heightName(const ::testing::TestParamInfo<int>& info)
{
    return "h" + std::to_string(info.param);
}
