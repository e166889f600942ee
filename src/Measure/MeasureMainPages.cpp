#include "Measure/MeasureMainPages.h"

#include "Measure/AssessmentPage.h"
#include "Measure/BodyThinPlanMainView.h"
#include "Measure/HomeMainPage.h"
#include "Measure/MeasureMainScreenEntries.h"
#include "Measure/ShapingPlanPage.h"
#include "PublicClasses/Screens/AllControlViewController.h"

std::unique_ptr<MainScreenHomePage> MeasureMainPages::makeHomePage(AllControlViewController* host)
{
    return std::make_unique<HomeMainPage>(host);
}

std::unique_ptr<MainScreenAssessmentPage> MeasureMainPages::makeAssessmentPage(AllControlViewController* host,
                                                                             QWidget* container)
{
    return std::make_unique<AssessmentPage>(host, container);
}

std::unique_ptr<MainScreenPlanPage> MeasureMainPages::makePlanPage(AllControlViewController* host, QWidget* container)
{
    return std::make_unique<ShapingPlanPage>(host, container);
}

std::unique_ptr<MainScreenMeasureEntries> MeasureMainPages::makeMeasureEntries(AllControlViewController* host)
{
    return std::make_unique<MeasureMainScreenEntries>(host);
}
