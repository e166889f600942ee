/*
 * Declares the measuring folder's MeasureScreens implementation: factories for the history
 * body-asset screen, the body-assessment page, the stage bar and the guest weighing kit.
 */
#pragma once

#include "PublicClasses/Screens/ScreenSeams.h"

// The measuring screens other folders open.
class MeasureFolderScreens : public MeasureScreens {
public:
    ViewController* makeHistoryBodyAssetViewController(const RecordScreenInput& input) override;
    std::unique_ptr<MainScreenAssessmentPage> makeBodyAssessmentView(QWidget* container) override;
    QWidget* makeStageBarView(QWidget* parent, const QRect& frame, const QJsonObject& shapingWeight,
                              bool hiddenTheWeightObject) override;
    GuestWeighingKit* guestWeighingKit() override;
};
