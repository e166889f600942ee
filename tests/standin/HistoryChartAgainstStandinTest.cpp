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

#include <algorithm>
#include <cmath>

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

// Weighings of this week, charted by week, month, quarter and year: each
// period marks them only on the slots its period rule shows, and every
// period shows the latest of them.
TEST_F(HistoryChartAgainstStandin, everyPeriodMarksThisWeeksWeighingsOnTheSlotsItShows)
{
    weigh(5, 64.0);
    weigh(3, 63.4);
    weigh(0, 62.5);
    logInAs(QString::fromLatin1(kDemoPhone));
    if (HasFatalFailure())
        return;
    // A person's tap: at the control's place in the window.
    const auto tapThroughWindow = [this](QWidget* control) {
        ASSERT_NE(control, nullptr);
        const QPoint at = control->mapTo(window(), control->rect().center());
        ASSERT_TRUE(window()->rect().contains(at)) << control->objectName().toStdString();
        QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    };

    tapThroughWindow(child(mainScreen(), QStringLiteral("weightLabel")));
    auto* chart = qobject_cast<HistoryChartViewController*>(mainScreen()->navigationController()->topViewController());
    ASSERT_NE(chart, nullptr);
    advance(500);
    ASSERT_TRUE(QTest::qWaitFor([chart] { return chart->mainView() && !ViewTags::viewWithTag(chart, LoadingView::kTag); },
                                kAnswerWaitMs));
    HistoryChartMainView* page = chart->mainView();

    // Week: a slot a day, all shown. Month: every 7th day back from 3 days
    // ago is shown, so of 5, 3 and 0 days ago only 3. Quarter: this week is
    // its last shown slot. Year: this month is its last shown slot.
    const struct {
        const char* button;
        qsizetype markers;
    } periods[] = {{"dateTypeBtn1", 1}, {"dateTypeBtn2", 1}, {"dateTypeBtn3", 1}, {"dateTypeBtn0", 3}};
    for (const auto& period : periods) {
        SCOPED_TRACE(period.button);
        tapThroughWindow(child<QPushButton>(page, QString::fromLatin1(period.button)));
        ASSERT_TRUE(QTest::qWaitFor([chart] { return !ViewTags::viewWithTag(chart, LoadingView::kTag); }, kAnswerWaitMs));
        advance(1000);
        const QList<ChartItem> ticks = page->chartView->itemsWithRole(QStringLiteral("tick"));
        const QList<ChartItem> dots = page->chartView->itemsWithRole(QStringLiteral("dot"));
        EXPECT_EQ(dots.size(), period.markers);
        for (const ChartItem& dot : dots) {
            const bool onAShownSlot = std::any_of(ticks.begin(), ticks.end(), [&dot](const ChartItem& tick) {
                return std::abs(tick.canvasFrame().x() - dot.canvasFrame().center().x()) < 0.01;
            });
            EXPECT_TRUE(onAShownSlot) << dot.canvasFrame().center().x();
        }
        saveScreenshot(QStringLiteral("history_chart_this_week_%1_%2").arg(QLatin1String(period.button)).arg(window()->height()));
    }
    EXPECT_TRUE(alertMessages().isEmpty());
}
