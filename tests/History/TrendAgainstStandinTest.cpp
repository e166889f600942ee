// The trend page against the local stand-in backend in this process, with
// the demo account's weighings, on both screen heights.
#include "support/UiTestCase.h"

#include "StandinBackend.h"

#include "History/HistoryDataViewController.h"
#include "History/HistoryFolderScreens.h"
#include "History/PeriodDataShowView.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/State/AppDelegate.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "platform/AlertView.h"
#include "platform/DeviceScreen.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/ScrollView.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QTest>

// Runs once for each screen height listed in INSTANTIATE_TEST_SUITE_P. Each run starts its own
// StandinBackend, seeds the demo account and its history, points the app at the backend and logs
// that account in.
class TrendAgainstStandin : public UiTestCase, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The height is set before the base SetUp and put back to kTallHeight in TearDown.
        ASSERT_TRUE(DeviceScreen::setHeight(GetParam()));
        UiTestCase::SetUp();
        // A fixed day, so the pictures repeat.
        PlatformClock::instance().setManual(false);
        // Manual time is first switched off, then switched on at 1 Dec 2026 09:30. The backend's
        // clock and the session expiry both read it.
        PlatformClock::instance().setManual(true, QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
        StandinBackend::Options options;
        options.clock = [] { return PlatformClock::instance().now(); };
        // Console text from the backend is discarded.
        options.console = [](const QString&) {};
        m_standin = std::make_unique<StandinBackend>(options);
        ASSERT_TRUE(m_standin->setupError().isEmpty());
        // seedAccount returns the new user's id; 0 fails the test.
        m_userId = m_standin->seedAccount(QStringLiteral("13800000000"), "demo123456",
                                          ProfileUpdate{QStringLiteral("演示用户"), QDate(1990, 1, 20), 1, 172});
        ASSERT_NE(m_userId, 0);
        ASSERT_TRUE(m_standin->seedDemoHistory(m_userId));
        // Listens on a local port requested with 0; a result of 0 fails the test. setBaseURL then
        // sends the app's requests to it.
        ASSERT_NE(m_standin->listenLocal(0), 0);
        BackendSettings::setBaseURL(m_standin->baseURL());
        const QString id = QString::number(m_userId);
        // The session token expires 7200 s, that is two hours, after the fixed clock time.
        appDelegate()->setToken(m_standin->store().openSession(m_userId, PlatformClock::instance().now().addSecs(7200)));
        appDelegate()->setCurrentLoginID(id);
        appDelegate()->setCurrentID(id);
    }
    void TearDown() override
    {
        // The base TearDown runs before the backend is destroyed and the base URL cleared.
        UiTestCase::TearDown();
        m_standin.reset();
        BackendSettings::setBaseURL(QString());
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
    // For example, shot("trend_standin_week") on the 480 run gives trend_standin_week_480.
    QString shot(const char* name) const { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(GetParam()); }
    void settle()
    {
        // Waits up to 10 s for the LoadingView to leave the screen, then advances the clock past
        // PeriodDataShowView::kDrawMs so the chart has finished drawing before anything is read.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !ViewTags::viewWithTag(m_screen, LoadingView::kTag); }, 10000));
        QCoreApplication::processEvents();
        advance(PeriodDataShowView::kDrawMs + 32);
    }
    void tapAndSettle(QWidget* control)
    {
        tap(control);
        settle();
    }
    int markersOf(int period) const
    {
        // Counts the marker items drawn in one period's chart, 0 for week up to 3 for year.
        return int(m_screen->mainView()->showViewOf(period)->itemsWithRole(QStringLiteral("marker")).size());
    }

    std::unique_ptr<StandinBackend> m_standin;
    qint64 m_userId = 0;
    // A QPointer, so it reads null once the screen is deleted.
    QPointer<HistoryDataViewController> m_screen;
};

TEST_P(TrendAgainstStandin, theDemoWeighingsShowByWeekMonthQuarterAndYear)
{
    HistoryFolderScreens makers;
    m_screen = qobject_cast<HistoryDataViewController*>(makers.makeHistoryDataViewController(true));
    showRoot(m_screen);
    settle();
    HistoryDataMainView* page = m_screen->mainView();
    EXPECT_GT(markersOf(0), 0);
    saveScreenshot(shot("trend_standin_week"));

    // Index 0 is the week shot already taken above, so the loop starts at 1.
    const char* const names[] = {"trend_standin_week", "trend_standin_month", "trend_standin_quarter", "trend_standin_year"};
    for (int period = 1; period < 4; ++period) {
        tapAndSettle(ViewTags::viewWithTag(page, HistoryDataMainView::kSegmentTagBase + period));
        EXPECT_GT(markersOf(period), 0) << period;
        // Each period is a page one screen wide, so period p scrolls to p × width.
        EXPECT_EQ(page->myScrollView->contentOffset().x(), period * DeviceScreen::width());
        saveScreenshot(shot(names[period]));
    }

    // 基础代谢 of the month before.
    tapAndSettle(ViewTags::viewWithTag(page, HistoryDataMainView::kSegmentTagBase + 1));
    // leftBtnClicked steps back one month. Index button 10 then picks the metric shown in
    // kcal/day, whose band top lies above 1000.
    page->leftBtnClicked(nullptr);
    settle();
    tapAndSettle(ViewTags::viewWithTag(page->belowScrollView, HistoryDataMainView::kIndexButtonTagBase + 10));
    EXPECT_EQ(page->monthShowView()->itemWithTag(PeriodDataShowView::kUnitLabelTag)->text, QStringLiteral("单位（kcal/day）"));
    EXPECT_GT(page->monthShowView()->standardHighValue(), 1000);
    EXPECT_GT(markersOf(1), 0);
    saveScreenshot(shot("trend_standin_metabolism"));

    // Two years back the demo account has no weighings: an empty line.
    tapAndSettle(ViewTags::viewWithTag(page, HistoryDataMainView::kSegmentTagBase + 3));
    page->leftBtnClicked(nullptr);
    settle();
    page->leftBtnClicked(nullptr);
    settle();
    EXPECT_EQ(markersOf(3), 0);
    // No alert appears even though the year has nothing to show.
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    saveScreenshot(shot("trend_standin_empty"));
}

// 568 and 480 are the two screen heights, and each test runs once per height.
INSTANTIATE_TEST_SUITE_P(Heights, TrendAgainstStandin, ::testing::Values(568, 480));
