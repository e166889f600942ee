#include "Measure/MeasureFolderScreens.h"

#include "Measure/GuestWeighingPieces.h"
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

GuestWeighingParts* MeasureFolderScreens::guestWeighingParts()
{
    static GuestWeighingPieces pieces;
    return &pieces;
}
