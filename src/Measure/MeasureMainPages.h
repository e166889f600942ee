#pragma once

#include "PublicClasses/Screens/MainScreenPages.h"

// The main screen's home, health-assessment and shaping-plan pages and the
// measuring entries, made by the measuring screens.
class MeasureMainPages : public MainScreenPages {
public:
    std::unique_ptr<MainScreenHomePage> makeHomePage(MainScreenHost* host, MainScreenParts& parts) override;
    std::unique_ptr<MainScreenAssessmentPage> makeAssessmentPage(MainScreenHost* host, QWidget* container,
                                                                 MainScreenParts& parts) override;
    std::unique_ptr<MainScreenPlanPage> makePlanPage(MainScreenHost* host, QWidget* container,
                                                     MainScreenParts& parts) override;
    std::unique_ptr<MainScreenMeasureEntries> makeMeasureEntries(MainScreenHost* host,
                                                                 MainScreenParts& parts) override;
};
