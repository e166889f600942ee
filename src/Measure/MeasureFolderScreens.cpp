/*
 * Builds the measure folder's screens and views for callers outside it: the record screen filled
 * from its input, an assessment page that wraps a BodyAssessmentMainView with no host, a stage bar
 * set up in the order it needs, and one shared guest weighing kit. The assessment wrapper reaches
 * its view through a QPointer. Once the container has deleted the view, each method does nothing
 * or returns null.
 */
#include "Measure/MeasureFolderScreens.h"

#include "Measure/BodyAssessmentMainView.h"
#include "Measure/MeasureGuestWeighingKit.h"
#include "Measure/HistoryBodyAssetViewController.h"
#include "Measure/StageBarView.h"

#include <QLabel>
#include <QPointer>

namespace {
namespace measure_screens {

// The assessment view on a screen of its own: no delegate, so its taps lead
// nowhere; the head image stays the placeholder.
class UnhostedAssessmentView : public MainScreenAssessmentPage {
public:
    // The view is parented to the container, which owns it. The wrapper only observes it.
    explicit UnhostedAssessmentView(QWidget* container)
        : m_view(new BodyAssessmentMainView(container))
    {
        m_view->setObjectName(QStringLiteral("bodyAssessmentMainV"));
    }

    QWidget* view() const override { return m_view; }
    // The head image argument is ignored, which keeps the placeholder.
    void showTheUser(const QString& name, const QString&) override
    {
        if (m_view)
            m_view->nameLabel->setText(name);
    }
    void showTheResult(const UserBodyTestInfoModel& result) override
    {
        if (!m_view)
            return;
        m_view->refreshTheData(&result);
        // The date label shows the test time up to its first 'T', or the whole string when there
        // is no 'T'.
        m_view->birthDayLabel->setText(result.user_testTime().section(QLatin1Char('T'), 0, 0));
    }
    void showNoResult() override
    {
        if (m_view)
            m_view->refreshTheDataInit();
    }
    ScrollView* getMyScrollView() const override { return m_view ? m_view->getMyScrollView() : nullptr; }

private:
    QPointer<BodyAssessmentMainView> m_view;
};

} // namespace measure_screens
} // namespace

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

// The caller owns the returned wrapper, while the view inside it belongs to the container.
std::unique_ptr<MainScreenAssessmentPage> MeasureFolderScreens::makeBodyAssessmentView(QWidget* container)
{
    return std::make_unique<measure_screens::UnhostedAssessmentView>(container);
}

QWidget* MeasureFolderScreens::makeStageBarView(QWidget* parent, const QRect& frame, const QJsonObject& shapingWeight,
                                                bool hiddenTheWeightObject)
{
    auto* bar = new StageBarView(parent);
    bar->setGeometry(frame);
    // Geometry is set before initWithFrame, and rebuiltTheView comes last, so the rebuild sees the
    // shaping weight and the hidden goal.
    bar->initWithFrame();
    bar->setShapingWeight(shapingWeight);
    if (hiddenTheWeightObject)
        bar->hiddenTheWeightObject();
    bar->rebuiltTheView();
    return bar;
}

GuestWeighingKit* MeasureFolderScreens::guestWeighingKit()
{
    // A function-local static creates one kit on the first call. Every caller gets that same kit
    // for the rest of the program.
    static MeasureGuestWeighingKit kit;
    return &kit;
}
