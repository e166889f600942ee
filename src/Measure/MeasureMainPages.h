#pragma once

#include "PublicClasses/Screens/MainScreenPages.h"

// The main screen's home, health-assessment and shaping-plan pages and the
// measuring entries, made by the measuring screens.
class MeasureMainPages : public MainScreenPages {
public:
    std::unique_ptr<MainScreenHomePage> makeHomePage(AllControlViewController* host, MainScreenParts& parts) override;
    std::unique_ptr<MainScreenAssessmentPage> makeAssessmentPage(AllControlViewController* host, QWidget* container,
                                                                 MainScreenParts& parts) override;
    std::unique_ptr<MainScreenPlanPage> makePlanPage(AllControlViewController* host, QWidget* container,
                                                     MainScreenParts& parts) override;
    std::unique_ptr<MainScreenMeasureEntries> makeMeasureEntries(AllControlViewController* host,
                                                                 MainScreenParts& parts) override;
};
