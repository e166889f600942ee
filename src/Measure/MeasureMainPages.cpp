/*
 * Implements the main-screen page factory by building the measuring folder's concrete pages and
 * entries, each returned as a unique_ptr the caller owns. Every product gets the shared parts by
 * reference, so the parts must outlive it.
 */
#include "Measure/MeasureMainPages.h"

#include "Measure/AssessmentPage.h"
#include "Measure/BodyThinPlanMainView.h"
#include "Measure/HomeMainPage.h"
#include "Measure/MeasureMainScreenEntries.h"
#include "Measure/ShapingPlanPage.h"
#include "PublicClasses/Screens/MainScreenHost.h"

std::unique_ptr<MainScreenHomePage> MeasureMainPages::makeHomePage(MainScreenHost* host, MainScreenParts& parts)
{
    return std::make_unique<HomeMainPage>(host, parts);
}

std::unique_ptr<MainScreenAssessmentPage> MeasureMainPages::makeAssessmentPage(MainScreenHost*,
                                                                             QWidget* container, MainScreenParts& parts)
{
    // The host argument is unused; the assessment page is built from its container and the parts
    // alone.
    return std::make_unique<AssessmentPage>(container, parts);
}

std::unique_ptr<MainScreenPlanPage> MeasureMainPages::makePlanPage(MainScreenHost* host, QWidget* container,
                                                                 MainScreenParts& parts)
{
    // The plan page gets the host as well as its container.
    return std::make_unique<ShapingPlanPage>(host, container, parts);
}

std::unique_ptr<MainScreenMeasureEntries> MeasureMainPages::makeMeasureEntries(MainScreenHost* host,
                                                                             MainScreenParts& parts)
{
    return std::make_unique<MeasureMainScreenEntries>(host, parts);
}
