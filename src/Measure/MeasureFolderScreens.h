#pragma once

#include "PublicClasses/Screens/ScreenSeams.h"

// The measuring screens other folders open.
class MeasureFolderScreens : public MeasureScreens {
public:
    ViewController* makeHistoryBodyAssetViewController(const RecordScreenInput& input) override;
    GuestWeighingKit* guestWeighingKit() override;
};
