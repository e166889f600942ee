#include "Measure/MeasureMainPages.h"

#include "Measure/BodyAssessmentMainView.h"
#include "Measure/BodyThinPlanMainView.h"
#include "Measure/HomeMainPage.h"
#include "Measure/SettingWeightObjectViewController.h"
#include "Measure/ShapingPlanPage.h"
#include "PublicClasses/Screens/AllControlViewController.h"

#include <QPointer>

namespace {

// The assessment view's actions go to the main screen that hosts it; lives
// as long as the view.
class AssessmentActions : public QObject, public BodyAssessmentMainViewDelegate {
public:
    AssessmentActions(AllControlViewController* host, QObject* owner)
        : QObject(owner)
        , m_host(host)
    {
    }

    void goToTheDetailUserViewController(QObject* sender) override
    {
        if (m_host)
            m_host->goToTheDetailUserViewController(sender);
    }
    void itemsViewsClicked(QWidget* sender) override
    {
        if (m_host)
            m_host->itemsViewsClicked(sender);
    }
    void gotoTheTestChart(QObject* sender) override
    {
        if (m_host)
            m_host->gotoTheTestChart(sender);
    }

private:
    QPointer<AllControlViewController> m_host;
};

} // namespace

std::unique_ptr<MainScreenHomePage> MeasureMainPages::makeHomePage(AllControlViewController* host)
{
    return std::make_unique<HomeMainPage>(host);
}

QWidget* MeasureMainPages::makeAssessmentPage(AllControlViewController* host, QWidget* container)
{
    auto* view = new BodyAssessmentMainView(container);
    view->setObjectName(QStringLiteral("bodyAssessmentMainV"));
    view->setDelegate(new AssessmentActions(host, view));
    return view;
}

std::unique_ptr<MainScreenPlanPage> MeasureMainPages::makePlanPage(AllControlViewController* host, QWidget* container)
{
    return std::make_unique<ShapingPlanPage>(host, container);
}

ViewController* MeasureMainPages::makeSettingWeightObjectViewController()
{
    return new SettingWeightObjectViewController;
}
