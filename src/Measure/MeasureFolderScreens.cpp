#include "Measure/MeasureFolderScreens.h"

#include "Measure/MeasureGuestWeighingKit.h"
#include "Measure/HistoryBodyAssetViewController.h"

ViewController* MeasureFolderScreens::makeHistoryBodyAssetViewController(const RecordScreenInput& input)
{
    auto* screen = new HistoryBodyAssetViewController;
    screen->setTestModel(input.testModel);
    screen->setTestLinesDict(input.testLinesDict);
    screen->setIsSelf(input.isSelf);
    screen->setIsTestLinesType(input.isTestLinesType);
    screen->setUserID(input.userID);
    screen->setIsAllControllerCome(input.isAllControllerCome);
    return screen;
}

GuestWeighingKit* MeasureFolderScreens::guestWeighingKit()
{
    static MeasureGuestWeighingKit kit;
    return &kit;
}
