// The index chart opened from the main screen against the stand-in, with
// weighings the test keeps there.
#include "AppStandinFixture.h"

#include "BodyComposition.h"
#include "History/ChartCanvas.h"
#include "History/DescriptionSubView.h"
#include "History/HistoryChartViewController.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/ScrollView.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class HistoryChartAgainstStandin : public AppStandinFixture {
protected:
    void weigh(int daysAgo, double weight)
    {
        BodyComposition::Input input;
        input.weightKg = weight;
        input.impedances.fill(500);
        input.heightCm = 175;
        input.male = true;
        input.age = 36;
        const QDateTime when = PlatformClock::instance().now().addDays(-daysAgo);
        ASSERT_NE(m_standin->store().addRecord(m_demoId, when, true,
                                               BodyComposition::toRecord(BodyComposition::compute(input), input)),
                  0);
    }
};

TEST_F(HistoryChartAgainstStandin, theWeightOnTheHomeTabOpensItsChartWithTheKeptWeighings)
{
    weigh(5, 64.0);
    weigh(2, 63.1);
    weigh(0, 62.5);
    logIn(QString::fromLatin1(kDemoPhone), QString::fromLatin1(kDemoPassword));
    ASSERT_TRUE(QTest::qWaitFor([this] { return mainScreen() != nullptr; }, kAnswerWaitMs)) << alertMessages().join(u'|').toStdString();
    waitForAnswer();
    dismissAlerts();

    // A tap on the basal metabolism tile opens its chart.
    QWidget* tile = child<QWidget>(mainScreen(), QStringLiteral("thirdView"));
    ASSERT_NE(tile, nullptr);
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(5, 5));
    auto* metabolism = qobject_cast<HistoryChartViewController*>(mainScreen()->navigationController()->topViewController());
    ASSERT_NE(metabolism, nullptr);
    EXPECT_EQ(metabolism->assetSelectType(), 11);
    ASSERT_TRUE(QTest::qWaitFor([metabolism] { return !ViewTags::viewWithTag(metabolism, LoadingView::kTag); }, kAnswerWaitMs));
    EXPECT_EQ(metabolism->mainView()->currentUnit(), QStringLiteral("kcal"));
    mainScreen()->navigationController()->popViewControllerAnimated(false);
    advance(500);

    QTest::mouseClick(child(mainScreen(), QStringLiteral("weightLabel")), Qt::LeftButton);
    auto* chart = qobject_cast<HistoryChartViewController*>(mainScreen()->navigationController()->topViewController());
    ASSERT_NE(chart, nullptr);
    advance(500); // the push
    const auto shown = [chart] {
        return chart->mainView() && chart->mainView()->chartView &&
               !chart->mainView()->chartView->itemsWithRole(QStringLiteral("dot")).isEmpty() &&
               !ViewTags::viewWithTag(chart, LoadingView::kTag);
    };
    ASSERT_TRUE(QTest::qWaitFor(shown, kAnswerWaitMs)) << alertMessages().join(u'|').toStdString();
    advance(1000); // the line draws, the marker slides in
    HistoryChartMainView* page = chart->mainView();
    EXPECT_EQ(page->chartView->itemsWithRole(QStringLiteral("dot")).size(), 3);
    const ChartItem value = page->stageView->itemsWithRole(QStringLiteral("valueLabel")).first();
    EXPECT_FALSE(value.hidden);
    ASSERT_EQ(value.runs.size(), 2);
    EXPECT_EQ(value.runs[0].text + value.runs[1].text, QStringLiteral("62.5kg"));
    EXPECT_FALSE(page->getRightBtn()->isVisible()); // the week ends today
    EXPECT_TRUE(alertMessages().isEmpty());
    saveScreenshot(QStringLiteral("history_chart_against_standin_week"));

    // The year of the same weighings, and another index through the strip.
    QTest::mouseClick(child<QPushButton>(page, QStringLiteral("dateTypeBtn3")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([chart] { return !ViewTags::viewWithTag(chart, LoadingView::kTag); }, kAnswerWaitMs));
    advance(1000);
    // One month, or two when the weighings straddle a month's start.
    const auto months = page->chartView->itemsWithRole(QStringLiteral("valueLine")).first().points.size();
    EXPECT_GE(months, 1);
    EXPECT_LE(months, 2);
    saveScreenshot(QStringLiteral("history_chart_against_standin_year"));
    QTest::mouseClick(qobject_cast<QPushButton*>(ViewTags::viewWithTag(page->topScrollView, 2002)), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([chart] { return !ViewTags::viewWithTag(chart, LoadingView::kTag); }, kAnswerWaitMs));
    advance(1000);
    EXPECT_EQ(page->currentUnit(), QStringLiteral("%"));
    EXPECT_FALSE(page->descriptionView->label_top_descrip->text().isEmpty());
    EXPECT_TRUE(alertMessages().isEmpty());
}
