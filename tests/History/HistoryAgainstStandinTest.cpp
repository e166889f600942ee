// The history screen against the local stand-in backend in this process,
// with the demo account's history, on both screen heights.
#include "AxisColumnPicture.h"
#include "HistoryFixture.h"

#include "StandinBackend.h"

#include "History/ChartCanvas.h"
#include "History/GirthEntry/BodyLinesInfoViewController.h"
#include "History/HistoryChartViewController.h"
#include "History/HistoryDataViewController.h"
#include "History/HistoryLinesChartViewController.h"
#include "History/PeriodDataShowView.h"
#include "History/UserWeightHistoryCellNew.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "platform/DeviceScreen.h"
#include "platform/PickerView.h"
#include "platform/ScrollView.h"

#include <QTextDocument>

// Every test runs once per screen height given by the parameter.
class HistoryAgainstStandin : public UiTestCase, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The height is set before the base SetUp, so the window is built at that height.
        ASSERT_TRUE(DeviceScreen::setHeight(GetParam()));
        UiTestCase::SetUp();
        // A fixed day, so the pictures repeat.
        PlatformClock::instance().setManual(false);
        PlatformClock::instance().setManual(true, QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
        StandinBackend::Options options;
        options.clock = [] { return PlatformClock::instance().now(); };
        options.console = [](const QString&) {};
        m_standin = std::make_unique<StandinBackend>(options);
        ASSERT_TRUE(m_standin->setupError().isEmpty());
        // The account is seeded with a profile, and an id of 0 means seeding failed.
        m_userId = m_standin->seedAccount(QStringLiteral("13800000000"), "demo123456",
                                          ProfileUpdate{QStringLiteral("演示用户"), QDate(1990, 1, 20), 1, 172});
        ASSERT_NE(m_userId, 0);
        ASSERT_TRUE(m_standin->seedDemoHistory(m_userId));
        ASSERT_NE(m_standin->listenLocal(0), 0);
        BackendSettings::setBaseURL(m_standin->baseURL());
        const QString id = QString::number(m_userId);
        Session::instance()->setToken(m_standin->store().openSession(m_userId, PlatformClock::instance().now().addSecs(7200)));
        Session::instance()->setCurrentLoginID(id);
        Session::instance()->setCurrentID(id);
    }
    void TearDown() override
    {
        UiTestCase::TearDown();
        m_standin.reset();
        BackendSettings::setBaseURL(QString());
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
    // Appends the height to each picture name, so both runs keep their own files, for example
    // "history_body_" followed by the parameter.
    QString shot(const char* name) const { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(GetParam()); }
    // Only the total the store writes is used, not the records it returns.
    int validGirths()
    {
        int total = 0;
        m_standin->store().validGirthRecords(m_userId, 1, 1, &total);
        return total;
    }
    int validMeasurements()
    {
        int total = 0;
        m_standin->store().validRecords(m_userId, 1, 1, &total);
        return total;
    }

    std::unique_ptr<StandinBackend> m_standin;
    qint64 m_userId = 0;
};

TEST_P(HistoryAgainstStandin, theDemoHistoryPagesShowsBothTabsAndDeletesWhatIsTicked)
{
    HistoryFolderScreens makers;
    auto* screen = qobject_cast<UserTestHistoryViewController*>(
        makers.makeUserTestHistoryViewController(QString::number(m_userId), true, 0));
    showRoot(screen);
    auto* body = child<UserWeightHistoryMianView>(screen, QStringLiteral("mainView"));
    auto* girth = child<UserWeightHistoryMianView>(screen, QStringLiteral("mainView1"));
    // Both lists load a first page of 10, the body list under "mainView" and the girth list under
    // "mainView1".
    ASSERT_TRUE(QTest::qWaitFor([&] { return body->userDataArr().size() == 10 && girth->userDataArr().size() == 10; }, 10000));
    const int measurements = validMeasurements();
    EXPECT_TRUE(body->isLoadingMore());
    // Pages hold 10 records, so 23 valid measurements would make (23 + 9) / 10 = 3 pages.
    EXPECT_EQ(body->totalPage(), (measurements + 9) / 10);
    saveScreenshot(shot("history_body"));

    tap(screen->tab_rightBtn);
    advance(250);
    saveScreenshot(shot("history_girth"));

    // The last girth page, then every girth record ticked and deleted.
    UserWeightHistoryCell* more = nullptr;
    // Scrolling far down builds row 10, the cell that follows the first ten records.
    girth->tableView()->setContentOffset(QPoint(0, 100000));
    more = qobject_cast<UserWeightHistoryCell*>(girth->tableView()->cellForRowAtIndexPath({0, 10}));
    ASSERT_NE(more, nullptr);
    tap(more, QPoint(100, 20));
    // The demo history holds 15 girth records, so one more page completes the list and loading
    // more stops.
    ASSERT_TRUE(QTest::qWaitFor([&] { return girth->userDataArr().size() == 15; }, 10000));
    EXPECT_FALSE(girth->isLoadingMore());
    // A person presses once the loading view is gone.
    const auto loaded = [screen] {
        return QTest::qWaitFor([screen] { return ViewTags::viewWithTag(screen, LoadingView::kTag) == nullptr; }, 10000);
    };
    ASSERT_TRUE(loaded());
    // Edit mode is entered, every girth record is ticked through the select-all label, and the
    // tick is deleted.
    tapThroughWindow(child<QPushButton>(screen, QStringLiteral("editBtn")));
    advance(600);
    tapThroughWindow(child<QLabel>(screen, QStringLiteral("selectAllLabel")));
    tapThroughWindow(child<QPushButton>(screen, QStringLiteral("deleteBtn")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return validGirths() == 0; }, 10000));
    // After the delete the girth list is empty and its paging starts again from item 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return girth->tableView()->numberOfRowsInSection(0) == 0 && girth->startItem() == 1; }, 10000));
    advance(600);

    // Two measurements, in edit mode.
    ASSERT_TRUE(loaded());
    tapThroughWindow(screen->tab_leftBtn);
    advance(250);
    ASSERT_TRUE(loaded());
    tapThroughWindow(child<QPushButton>(screen, QStringLiteral("editBtn")));
    advance(600);
    // The ids of rows 0 and 2 are kept before deleting, to check that both are gone afterwards.
    const QString first = TextValue::describe(body->userDataArr()[0].toObject(), QStringLiteral("id"));
    const QString third = TextValue::describe(body->userDataArr()[2].toObject(), QStringLiteral("id"));
    for (int row : {0, 2}) {
        auto* cell = qobject_cast<UserWeightHistoryCell*>(body->tableView()->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr);
        // In edit mode a row is ticked through its selection image.
        tapThroughWindow(cell->selecteImageView);
    }
    saveScreenshot(shot("history_edit"));
    // Slid right, each value with its unit still lies whole within the row.
    int shownRows = 0;
    // Cells not built or hidden are skipped. Each shown value is laid out from its HTML, with no
    // margin and in the label's font, and both its ideal width and the label's right edge must
    // fit.
    for (int row = 0; row < 3; ++row) {
        auto* cell = qobject_cast<UserWeightHistoryCellNew*>(body->tableView()->cellForRowAtIndexPath({0, row}));
        if (!cell || !cell->isVisible())
            continue;
        ++shownRows;
        for (QLabel* value : {cell->weightLabelNew, cell->bodyFatRateLabelNew, cell->muscleLabelNew, cell->basicInOutLabelNew}) {
            SCOPED_TRACE(value->objectName().toStdString());
            QTextDocument text;
            text.setDocumentMargin(0);
            text.setDefaultFont(value->font());
            text.setHtml(value->text());
            EXPECT_LE(text.idealWidth(), value->width());
            EXPECT_LE(value->mapTo(cell, QPoint(value->width(), 0)).x(), cell->width());
        }
    }
    // At least one row must have been checked, or the loop would prove nothing.
    EXPECT_GT(shownRows, 0);
    tapThroughWindow(child<QPushButton>(screen, QStringLiteral("deleteBtn")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return validMeasurements() == measurements - 2; }, 10000));
    // The list starts again from its first page, without the two.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return body->userDataArr().size() == 10
            && TextValue::describe(body->userDataArr()[0].toObject(), QStringLiteral("id")) != first;
    }, 10000));
    advance(600);
    for (const QJsonValue& row : body->userDataArr()) {
        const QString id = TextValue::describe(row.toObject(), QStringLiteral("id"));
        EXPECT_NE(id, first);
        EXPECT_NE(id, third);
    }
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    // Outside edit mode a row opens its record screen, fetched again by its id.
    tap(body->tableView()->cellForRowAtIndexPath({0, 1}), QPoint(100, 20));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return QLatin1String(navigation()->topViewController()->metaObject()->className())
                == QLatin1String("HistoryBodyAssetViewController");
        },
        10000));
    advance(600);
    saveScreenshot(shot("history_opened_record"));
}

TEST_P(HistoryAgainstStandin, aGirthSavedThroughTheEntryIsTheLatestOfTheListAndTheChart)
{
    // Marking the guide as seen keeps it from covering the entry screen.
    UserDefaults::standard().setObject(QStringLiteral("1"), QString::fromLatin1(USER_FIRST_USE_DATA_LINE));
    HistoryFolderScreens makers;
    auto* root = new ViewController;
    showRoot(root);
    auto* entry = qobject_cast<BodyLinesInfoViewController*>(
        makers.makeBodyLinesInfoViewController(QString::number(m_userId), QJsonObject{{QStringLiteral("lenbust"), 90}}));
    navigation()->pushViewController(entry, false);
    tap(ViewTags::viewWithTag(entry->mainView(), BodyLinesInfoMainView::kRowTagBase + 1));
    PickerView* wheels = entry->mainView()->myShowPickerView->myPickerView();
    // Whole row 37 is 77, and decimal row 5 is .5, so the waist becomes 77.5.
    wheels->pickRow(77 - 40, 0);
    wheels->pickRow(5, 1);
    tap(child<QPushButton>(entry->mainView()->myShowPickerView, QStringLiteral("confirmBtn")));
    tap(child<QPushButton>(entry, QStringLiteral("saveBtn")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation()->topViewController() == root; }, 10000));
    // The 15 demo girth records plus the one just saved make 16.
    EXPECT_EQ(validGirths(), 16);
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->clickButtonAtIndex(0);

    // First in the girth list.
    auto* history = qobject_cast<UserTestHistoryViewController*>(
        makers.makeUserTestHistoryViewController(QString::number(m_userId), true, 0));
    navigation()->pushViewController(history, false);
    auto* girth = child<UserWeightHistoryMianView>(history, QStringLiteral("mainView1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return girth->userDataArr().size() == 10; }, 10000));
    // The list puts the newest record first. It holds the waist just set and the bust of 90
    // carried over from the latest record.
    const QJsonObject newest = girth->userDataArr().first().toObject();
    EXPECT_DOUBLE_EQ(newest.value(QStringLiteral("lenwaist")).toDouble(), 77.5);
    EXPECT_DOUBLE_EQ(newest.value(QStringLiteral("lenbust")).toDouble(), 90);

    // The waist's week ends today with it; the year holds the demo records.
    GirthChartInput input;
    input.userID = QString::number(m_userId);
    input.assetSelectType = 1;
    auto* chart = qobject_cast<HistoryLinesChartViewController*>(makers.makeHistoryLinesChartViewController(input));
    navigation()->pushViewController(chart, false);
    // The chart counts as settled once the loading view is gone and a chart view exists.
    auto settled = [&] {
        return QTest::qWaitFor([&] { return !ViewTags::viewWithTag(chart, LoadingView::kTag) && chart->mainView()->chartView; }, 10000);
    };
    ASSERT_TRUE(settled());
    QList<ChartItem> tips = chart->mainView()->chartView->itemsWithRole(QStringLiteral("valueTip"));
    ASSERT_FALSE(tips.isEmpty());
    // With type 1, the last value tip is the waist saved today, 77.5.
    EXPECT_EQ(tips.last().text, QStringLiteral("77.5"));
    // The button tagged "dateTypeBtn3" switches the range, which must then show at least three
    // dots for the demo records.
    tap(child<QPushButton>(chart->mainView(), QStringLiteral("dateTypeBtn3")));
    ASSERT_TRUE(settled());
    advance(600);
    EXPECT_GE(chart->mainView()->chartView->itemsWithRole(QStringLiteral("dot")).size(), 3);
    // The stand-in sends lengths in tenths, so the tips read as written.
    for (const ChartItem& tip : chart->mainView()->chartView->itemsWithRole(QStringLiteral("valueTip")))
        EXPECT_LE(tip.text.section(QLatin1Char('.'), 1).size(), 1) << tip.text.toStdString();
    saveScreenshot(shot("girth_chart_standin_year"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// The demo account's 体重 and BMI charts: the previous arrow's chevron keeps
// clear of every axis label shown, the weight's 70.9 beside it and BMI's 28.0
// and 24.0 above and below it.
TEST_P(HistoryAgainstStandin, thePreviousArrowsChevronKeepsClearOfTheAxisLabels)
{
    // One chart per case, each with the width of its axis column: 35 for type 1 and 30 for type 2.
    const struct {
        int item;
        int axisWidth;
        const char* shot;
    } cases[] = {{1, 35, "history_chart_chevron_weight"}, {2, 30, "history_chart_chevron_bmi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        auto* screen = new HistoryChartViewController;
        screen->setUserID(QString::number(m_userId));
        screen->setAssetSelectType(c.item);
        showRoot(screen);
        const auto chart = [screen] { return screen->mainView()->chartView; };
        // The wait runs until axis labels exist, since the chevron is only judged against labels
        // that are shown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return chart() && !chart()->itemsWithRole(QStringLiteral("axisLabel")).isEmpty(); }, 10000));
        advance(600);
        // Reads the chevron's rectangle and the label rectangles from the window, within the axis
        // column's width.
        const AxisColumnPicture picture = AxisColumnPicture::read(window(), chart(), c.axisWidth);
        ASSERT_FALSE(picture.chevron.isEmpty());
        EXPECT_GE(picture.labels.size(), 2);
        picture.expectClearOfChevron();
        // A label lies close by, so the gap is what keeps them apart.
        bool closeBy = false;
        // A label must touch the chevron grown by 4 on each side, so the clearance is checked
        // against a real neighbour.
        for (const QRect& label : picture.labels)
            closeBy = closeBy || label.intersects(picture.chevron.adjusted(-4, -4, 4, 4));
        EXPECT_TRUE(closeBy);
        saveScreenshot(shot(c.shot));
    }
}

// Test names end in "h" and the height, for example "h" followed by kShortHeight's value.
INSTANTIATE_TEST_SUITE_P(BothHeights, HistoryAgainstStandin,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });

// The trend page on the same demo history: opened directly, since no
// control of the app opens it.
class TrendAgainstStandin : public HistoryAgainstStandin {
protected:
    // After loading, the wait also covers a period view's full draw time plus 32 ms, so markers
    // are counted only once drawn.
    void settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !ViewTags::viewWithTag(m_screen, LoadingView::kTag); }, 10000));
        QCoreApplication::processEvents();
        advance(PeriodDataShowView::kDrawMs + 32);
    }
    void tapAndSettle(QWidget* control)
    {
        tap(control);
        settle();
    }
    // Counts the items with the "marker" role in the given period's view: 0 is the week, 1 the
    // month, 2 the quarter and 3 the year.
    int markersOf(int period) const
    {
        return int(m_screen->mainView()->showViewOf(period)->itemsWithRole(QStringLiteral("marker")).size());
    }

    // A QPointer, so it reads null if the screen is deleted.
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

    const char* const names[] = {"trend_standin_week", "trend_standin_month", "trend_standin_quarter", "trend_standin_year"};
    for (int period = 1; period < 4; ++period) {
        // Segment p is tagged kSegmentTagBase + p. Choosing it scrolls the pages to p screen
        // widths, so period 2 sits at two widths.
        tapAndSettle(ViewTags::viewWithTag(page, HistoryDataMainView::kSegmentTagBase + period));
        EXPECT_GT(markersOf(period), 0) << period;
        EXPECT_EQ(page->myScrollView->contentOffset().x(), period * DeviceScreen::width());
        saveScreenshot(shot(names[period]));
    }

    // 基础代谢 of the month before.
    tapAndSettle(ViewTags::viewWithTag(page, HistoryDataMainView::kSegmentTagBase + 1));
    // Steps the month view back one period, and settle() waits for the refetch.
    page->leftBtnClicked(nullptr);
    settle();
    // The index button tagged kIndexButtonTagBase + 10 switches the month view to a value in
    // kcal/day, whose standard high value is above 1000.
    tapAndSettle(ViewTags::viewWithTag(page->belowScrollView, HistoryDataMainView::kIndexButtonTagBase + 10));
    EXPECT_EQ(page->monthShowView()->itemWithTag(PeriodDataShowView::kUnitLabelTag)->text, QStringLiteral("单位（kcal/day）"));
    EXPECT_GT(page->monthShowView()->standardHighValue(), 1000);
    EXPECT_GT(markersOf(1), 0);
    saveScreenshot(shot("trend_standin_metabolism"));

    // Two years back the demo account has no weighings: an empty line.
    tapAndSettle(ViewTags::viewWithTag(page, HistoryDataMainView::kSegmentTagBase + 3));
    // Two steps back on the year view reach a year with no demo weighings, which draws no markers
    // and shows no alert.
    page->leftBtnClicked(nullptr);
    settle();
    page->leftBtnClicked(nullptr);
    settle();
    EXPECT_EQ(markersOf(3), 0);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    saveScreenshot(shot("trend_standin_empty"));
}

// The trend tests run at the same two heights, with the same name suffixes.
INSTANTIATE_TEST_SUITE_P(BothHeights, TrendAgainstStandin,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });
