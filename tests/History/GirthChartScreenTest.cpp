// The girth chart screen against the stub backend: what it asks, how its
// periods step, how the page draws each answer, and its failures.
#include "AxisColumnPicture.h"
#include "ChartScreenFixture.h"
#include "support/LogCapture.h"

#include "History/ChartCanvas.h"
#include "History/HistoryLinesChartViewController.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/NoNetConnectViewController.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AlertView.h"
#include "platform/DeviceScreen.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/ScrollView.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QPushButton>
#include <QTest>

#include <ctime>

namespace {

// Every script, request count and `sent` lookup in these tests is keyed on this one path.
const QString kChartPath = QStringLiteral("/fillrecord/FillTrendChartNew");

// One point per slot from 1 March 2016 on: the values given, then `fill`.
StubReply girthChart(int count, const QList<QJsonValue>& values = {}, const QJsonValue& fill = 80)
{
    QJsonArray points;
    for (int j = 0; j < count; ++j)
        points.append(QJsonObject{{QStringLiteral("value"), j < values.size() ? values[j] : fill},
                                  {QStringLiteral("date"), QDate(2016, 3, 1).addDays(j).toString(Qt::ISODate)}});
    return StubReply::envelope(0, QJsonObject{{QStringLiteral("data"), points}});
}

// Slot counts per period: week 7, month 31, quarter 13, and 12 for year or any other value. For
// example, a request with `timegranularity=quarter` gets 13 points.
int slotsFor(const RecordedRequest& request)
{
    const QString period = request.queryValue(QStringLiteral("timegranularity"));
    return period == QLatin1String("week") ? 7 : period == QLatin1String("month") ? 31 : period == QLatin1String("quarter") ? 13 : 12;
}

} // namespace

class GirthChartScreen : public ChartScreenFixture {
protected:
    void SetUp() override
    {
        ChartScreenFixture::SetUp();
        // `ut` is expected to carry this token until a re-login replaces it.
        Session::instance()->setToken(QStringLiteral("tok"));
        answerEachPeriod();
    }
    void TearDown() override
    {
        // Restored before the base teardown because one test shrinks the screen, and later tests
        // expect the tall layout.
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
        ChartScreenFixture::TearDown();
    }
    // Every period answered with its slots of `value`.
    void answerEachPeriod(double value = 80)
    {
        // Scripts are cleared first so that only this answer serves the path.
        backend().clearScripts();
        // The reply's length follows each request's period, so switching period always gets that
        // period's full set of slots.
        backend().on(kChartPath, [value](const RecordedRequest& request) { return girthChart(slotsFor(request), {}, value); });
    }
    void answerWith(const StubReply& reply)
    {
        backend().clearScripts();
        backend().on(kChartPath, reply);
    }

    // An invalid `endDate` is what the tests treat as "no record date": every period then ends at
    // the clock's now. The setters run before `showRoot`, so the first request already carries the
    // girth, user and end date.
    HistoryLinesChartViewController* open(int girth, const QDateTime& endDate = QDateTime())
    {
        auto* screen = new HistoryLinesChartViewController;
        screen->setEndDate(endDate);
        screen->setUserID(QStringLiteral("1024"));
        screen->setAssetSelectType(girth);
        showRoot(screen);
        m_screen = screen;
        settle();
        return screen;
    }
    void settle()
    {
        // Waits up to 5 seconds for the loading view to go. The extra event pass lets the page
        // finish drawing the reply before the caller reads it. A timeout fails the check but does
        // not abort the test.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !ViewTags::viewWithTag(m_screen, LoadingView::kTag); }, 5000));
        QCoreApplication::processEvents();
    }
    HistoryLinesChartMainView* page() const { return m_screen->mainView(); }
    void tapButton(const QString& name)
    {
        QTest::mouseClick(child<QPushButton>(page(), name), Qt::LeftButton);
        settle();
    }
    void tapGirth(int girth)
    {
        // Girth buttons are found by their tag, 2000 plus the girth index, inside the top strip.
        QTest::mouseClick(qobject_cast<QPushButton*>(ViewTags::viewWithTag(page()->topScrollView, 2000 + girth)), Qt::LeftButton);
        settle();
    }
    QStringList sent(const QString& name) const
    {
        QStringList values;
        // `backend()` is not const, hence the cast.
        for (const RecordedRequest& request : const_cast<GirthChartScreen*>(this)->backend().requestsTo(kChartPath))
            values << request.queryValue(name);
        return values;
    }
    QList<ChartItem> drawn(const QString& role) const { return page()->chartView->itemsWithRole(role); }
    QStringList texts(const QString& role) const
    {
        QStringList found;
        for (const ChartItem& item : drawn(role))
            found << item.text;
        return found;
    }
    // The page may have no right arrow at all; the failure test expects none once no dots are
    // drawn.
    bool rightArrowShown() const { return page()->getRightBtn() && page()->getRightBtn()->isVisible(); }

    QPointer<HistoryLinesChartViewController> m_screen;
};

TEST_F(GirthChartScreen, asksForTheChosenGirthAndPeriodWithExactlyFiveParameters)
{
    // The waist key is sent with its trailing space, and the size check below pins it as 9
    // characters.
    const QString keys[] = {QStringLiteral("LenBust"), QStringLiteral("LenWaist "), QStringLiteral("LenHip"),
                            QStringLiteral("LenArm"),  QStringLiteral("LenThigh"),  QStringLiteral("LenCalf")};
    for (int girth = 0; girth < 6; ++girth) {
        backend().clearRequests();
        open(girth, QDateTime(QDate(2016, 3, 5), QTime(9, 0)));
        ASSERT_EQ(backend().requestsTo(kChartPath).size(), 1);
        const RecordedRequest request = backend().requestsTo(kChartPath).first();
        QStringList names;
        for (const auto& pair : request.query)
            names << pair.first;
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("enddate"), QStringLiteral("queryindex"), QStringLiteral("timegranularity"),
                                      QStringLiteral("userid"), QStringLiteral("ut")}));
        EXPECT_EQ(request.queryValue(QStringLiteral("queryindex")), keys[girth]);
        // The end date goes out as year-month-day with no zero padding.
        EXPECT_EQ(request.queryValue(QStringLiteral("enddate")), QStringLiteral("2016-3-5"));
        EXPECT_EQ(request.queryValue(QStringLiteral("timegranularity")), QStringLiteral("week"));
        EXPECT_EQ(request.queryValue(QStringLiteral("userid")), QStringLiteral("1024"));
        EXPECT_EQ(request.queryValue(QStringLiteral("ut")), QStringLiteral("tok"));
        EXPECT_EQ(page()->itemsSelecteType(), girth);
    }
    EXPECT_EQ(keys[1].size(), 9);
    EXPECT_EQ(m_screen->pageName(), QStringLiteral("历史数据"));

    // Each period button sends its own granularity; the week is what the screen opens on.
    for (auto [button, period] : {std::pair{"dateTypeBtn1", "month"}, {"dateTypeBtn2", "quarter"}, {"dateTypeBtn3", "year"}}) {
        tapButton(QString::fromLatin1(button));
        EXPECT_EQ(sent(QStringLiteral("timegranularity")).last(), QLatin1String(period));
    }
    // The period already chosen asks again; the girth already chosen does not.
    const int before = backend().countTo(kChartPath);
    // The year is already selected here, yet it is asked for again. Then girth 5, the last one
    // opened, sends nothing, while girth 1 sends the waist key with the current year period.
    tapButton(QStringLiteral("dateTypeBtn3"));
    EXPECT_EQ(backend().countTo(kChartPath), before + 1);
    tapGirth(5);
    EXPECT_EQ(backend().countTo(kChartPath), before + 1);
    tapGirth(1);
    EXPECT_EQ(backend().countTo(kChartPath), before + 2);
    EXPECT_EQ(sent(QStringLiteral("queryindex")).last(), keys[1]);
    EXPECT_EQ(sent(QStringLiteral("timegranularity")).last(), QStringLiteral("year"));
}

TEST_F(GirthChartScreen, periodsEndWhereOpenedStepByFixedDaysAndNeverPassToday)
{
    // "更多": every period ends now, and the week ends today.
    open(0);
    // With no record date, each of the four periods ends at the clock's now, and there is nothing
    // to step forward to.
    for (int period = 0; period < 4; ++period)
        EXPECT_EQ(m_screen->periodEndDate(period), PlatformClock::instance().now());
    EXPECT_FALSE(rightArrowShown());

    // A record of last month: its day, and a way forward.
    open(0, QDateTime(QDate(2016, 2, 10), QTime(0, 0)));
    EXPECT_TRUE(rightArrowShown());
    tapButton(QStringLiteral("dateTypeBtn1"));
    tapButton(QStringLiteral("chartLeftBtn"));
    tapButton(QStringLiteral("chartRightBtn"));
    tapButton(QStringLiteral("dateTypeBtn2"));
    tapButton(QStringLiteral("chartLeftBtn"));
    tapButton(QStringLiteral("chartRightBtn"));
    tapButton(QStringLiteral("dateTypeBtn0"));
    tapGirth(2);
    // Each period keeps its own end. The month steps back 28 days and forward 30. Switching to the
    // quarter still starts from the opener's day, not from the month's position. The quarter steps
    // back 84 days and forward 90. Week and girth changes ask again at the opener's day.
    EXPECT_EQ(sent(QStringLiteral("enddate")),
              (QStringList{QStringLiteral("2016-3-7"), QStringLiteral("2016-2-10"), QStringLiteral("2016-2-10"), QStringLiteral("2016-1-13"),
                           QStringLiteral("2016-2-12"), QStringLiteral("2016-2-10"), QStringLiteral("2015-11-18"),
                           QStringLiteral("2016-2-16"), QStringLiteral("2016-2-10"), QStringLiteral("2016-2-10")}));

    // A step past today lands on today, hides the arrow, and brings back
    // every period that passed now.
    tapButton(QStringLiteral("dateTypeBtn3"));
    // The year was never stepped, so a forward step from the opener's day would pass the clock's
    // day and is clamped to now.
    tapButton(QStringLiteral("chartRightBtn"));
    EXPECT_EQ(sent(QStringLiteral("enddate")).last(), QStringLiteral("2016-3-7"));
    EXPECT_FALSE(rightArrowShown());
    for (int period = 0; period < 4; ++period)
        EXPECT_LE(m_screen->periodEndDate(period), PlatformClock::instance().now()) << period;
}

TEST_F(GirthChartScreen, aLaterEndDateOfTheOpenerIsKeptUntilTheFirstStepForward)
{
    // Thirteen days after the clock's now. It is sent as is until a forward step pulls it back to
    // today.
    const QDateTime later(QDate(2016, 3, 20), QTime(8, 0));
    open(0, later);
    EXPECT_EQ(m_screen->endDate(), later);
    for (int period = 0; period < 4; ++period)
        EXPECT_EQ(m_screen->periodEndDate(period), later);
    EXPECT_EQ(sent(QStringLiteral("enddate")).last(), QStringLiteral("2016-3-20"));
    EXPECT_TRUE(rightArrowShown());
    tapButton(QStringLiteral("chartRightBtn"));
    EXPECT_EQ(sent(QStringLiteral("enddate")).last(), QStringLiteral("2016-3-7"));
    EXPECT_EQ(m_screen->periodEndDate(3), PlatformClock::instance().now());
}

TEST_F(GirthChartScreen, eachGirthHasItsFixedScaleAndAValueOutsideItStaysOnItsEdge)
{
    // Each girth has five stage values evenly spaced from its minimum to its maximum, for example
    // chest 40 to 150 in steps of 27.5. The axis shows only the first, middle and last of them.
    const struct {
        int girth;
        QStringList stages;
        QStringList axis;
    } cases[] = {
        {0, {"40.0", "67.5", "95.0", "122.5", "150.0"}, {"40", "95", "150"}},
        {1, {"40.0", "67.5", "95.0", "122.5", "150.0"}, {"40", "95", "150"}},
        {2, {"50.0", "77.5", "105.0", "132.5", "160.0"}, {"50", "105", "160"}},
        {3, {"15.0", "25.0", "35.0", "45.0", "55.0"}, {"15", "35", "55"}},
        {4, {"25.0", "40.0", "55.0", "70.0", "85.0"}, {"25", "55", "85"}},
        {5, {"20.0", "30.0", "40.0", "50.0", "60.0"}, {"20", "40", "60"}},
    };
    for (const auto& c : cases) {
        open(c.girth);
        EXPECT_EQ(page()->chartStageArr(), c.stages) << c.girth;
        EXPECT_EQ(texts(QStringLiteral("axisLabel")), c.axis) << c.girth;
        EXPECT_EQ(drawn(QStringLiteral("gridLine")).size(), 5);
        // Each label on its line, the middle one under the previous arrow
        // too, clear of its chevron (the column's left 30 points, short of
        // the first date's caption).
        const QList<ChartItem> grid = drawn(QStringLiteral("gridLine"));
        // Only the left 30 points are read, so the first date's caption does not join the label
        // figures.
        const AxisColumnPicture picture = AxisColumnPicture::read(window(), page()->chartView, 30);
        EXPECT_EQ(picture.labels.size(), 3) << c.girth;
        // `grid[0]` is the bottom line, drawn one point above the plot's foot, so its label
        // centres one point lower; `grid[4]` is the top line.
        picture.expectOnLines({grid[0].canvasFrame().top() + 1, grid[2].canvasFrame().top(), grid[4].canvasFrame().top()});
    }
    EXPECT_EQ(texts(QStringLiteral("unitLabel")), QStringList{QStringLiteral("单位（cm）")});

    // Chest 160: drawn on the top line, its tip the value as received.
    answerWith(girthChart(7, {160, QStringLiteral("88.50"), 30}));
    open(0);
    // The plot's height, 50 less than the chart view. Values map from the scale's maximum at 0
    // down to its minimum at `ph`.
    const qreal ph = page()->height_chartView - 50;
    const QList<ChartItem> dots = drawn(QStringLiteral("dot"));
    ASSERT_EQ(dots.size(), 7);
    // 160 is the chest scale's maximum, so it sits on y 0. The tip keeps the received text "88.50"
    // rather than a reformatted number.
    EXPECT_EQ(dots[0].frame.center().y(), 0);
    EXPECT_EQ(dots[2].frame.center().y(), ph); // 30 below the scale: on its bottom
    EXPECT_EQ(texts(QStringLiteral("valueTip")).mid(0, 3), (QStringList{"160", "88.50", "30"}));
    const QList<ChartItem> grid = drawn(QStringLiteral("gridLine"));
    EXPECT_EQ(grid[4].frame.top(), 0);
    EXPECT_EQ(grid[0].frame.top(), ph - 1);
}

TEST_F(GirthChartScreen, zerosGetNoMarkerButKeepTheirCaptionAndTheLineCrossesThem)
{
    // Two of the seven values are 0, so only five dots are drawn. Every slot keeps its caption and
    // tick.
    answerWith(girthChart(7, {0, 80, 82, 0, 84, 85, 86}));
    open(1);
    EXPECT_EQ(drawn(QStringLiteral("dot")).size(), 5);
    EXPECT_EQ(drawn(QStringLiteral("dateCaption")).size(), 7);
    EXPECT_EQ(drawn(QStringLiteral("tick")).size(), 7);
    const ChartItem line = drawn(QStringLiteral("valueLine")).first();
    // The plot is 80 narrower than the chart. Seven slots spread over it with a 10 point margin
    // each side, so slot j is at `j * s + 10`.
    const qreal pw = page()->chartView->width() - 80;
    const qreal s = (pw - 20) / 6;
    ASSERT_EQ(line.points.size(), 5);
    // Slot 0 is a zero, so the line starts at slot 1. Its third point is slot 4, skipping the zero
    // in slot 3.
    EXPECT_EQ(line.points[0].x(), s + 10); // starts at the first value
    EXPECT_EQ(line.points[2].x(), 4 * s + 10); // straight across the empty slot
    EXPECT_EQ(texts(QStringLiteral("dateCaption")).first(), QStringLiteral("03/01"));

    // All zeros: the line has no points and no dots, but the seven captions stay.
    answerWith(girthChart(7, {}, 0));
    tapButton(QStringLiteral("dateTypeBtn0"));
    EXPECT_TRUE(drawn(QStringLiteral("valueLine")).first().points.isEmpty());
    EXPECT_EQ(drawn(QStringLiteral("dot")).size(), 0);
    EXPECT_EQ(drawn(QStringLiteral("dateCaption")).size(), 7);

    // One point alone stands in the middle.
    answerWith(girthChart(1));
    tapButton(QStringLiteral("dateTypeBtn0"));
    ASSERT_EQ(drawn(QStringLiteral("dot")).size(), 1);
    EXPECT_EQ(drawn(QStringLiteral("dot")).first().frame.center().x(), pw / 2);
}

TEST_F(GirthChartScreen, eachPeriodMarksItsOwnSlotsAndCaptionsThem)
{
    open(0);
    // Only some slots get a caption and a dot: month every seventh day from index 6, quarter the
    // odd indices, year every third from index 2.
    const struct {
        const char* button;
        QList<int> shown;
    } cases[] = {
        {"dateTypeBtn1", {6, 13, 20, 27}},
        {"dateTypeBtn2", {1, 3, 5, 7, 9, 11}},
        {"dateTypeBtn3", {2, 5, 8, 11}},
    };
    for (const auto& c : cases) {
        tapButton(QString::fromLatin1(c.button));
        const QList<ChartItem> captions = drawn(QStringLiteral("dateCaption"));
        ASSERT_EQ(captions.size(), c.shown.size()) << c.button;
        EXPECT_EQ(drawn(QStringLiteral("dot")).size(), c.shown.size()) << c.button;
        // The first marked slot's day in `MM/dd` form. Year captions use year/month instead and
        // are checked after the loop.
        const QString first = QDate(2016, 3, 1).addDays(c.shown.first()).toString(QStringLiteral("MM/dd"));
        if (QLatin1String(c.button) != QLatin1String("dateTypeBtn3")) {
            EXPECT_EQ(captions.first().text, first) << c.button;
        }
    }
    EXPECT_EQ(texts(QStringLiteral("dateCaption")).first(), QStringLiteral("2016/03"));
    saveScreenshot(QStringLiteral("girth_chart_year"));
}

TEST_F(GirthChartScreen, theChartAndStripFollowTheScreen)
{
    // The chart's height follows the screen height, for example 180 at 480 and 220 at 568.
    // `stripOffsetFor` takes the girth index and the screen width.
    EXPECT_EQ(HistoryLinesChartMainView::chartHeightFor(480), 180);
    EXPECT_EQ(HistoryLinesChartMainView::chartHeightFor(568), 220);
    EXPECT_EQ(HistoryLinesChartMainView::stripOffsetFor(5, 320), 70);
    EXPECT_EQ(HistoryLinesChartMainView::stripOffsetFor(1, 320), 65);
    EXPECT_EQ(HistoryLinesChartMainView::stripOffsetFor(0, 320), 0);
    // Wider than the strip: it stays at its start.
    EXPECT_EQ(HistoryLinesChartMainView::stripOffsetFor(5, 414), 0);

    open(5);
    EXPECT_EQ(page()->topScrollView->contentOffset(), QPoint(70, 0));
    EXPECT_EQ(page()->chartView->height(), 220);
    // Shrinks the screen for the rest of this test; the teardown restores it.
    ASSERT_TRUE(DeviceScreen::setHeight(DeviceScreen::kShortHeight));
    open(1);
    EXPECT_EQ(page()->topScrollView->contentOffset(), QPoint(65, 0));
    EXPECT_EQ(page()->chartView->height(), 180);
    saveScreenshot(QStringLiteral("girth_chart_week_480"));
}

TEST_F(GirthChartScreen, failuresShowAsTheirKind)
{
    const QString network = QStringLiteral("网络请求失败，请检查您的网络设置！");
    // Cut off mid-object, so the body cannot parse as JSON.
    const StubReply broken = StubReply::raw(200, "application/json", "{\"status\": 0, \"data\":");
    const struct {
        const char* what;
        StubReply reply;
        bool cover;
        QStringList alerts;
        int dots;
    } cases[] = {
        {"refused", StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("参数错误")), false, {QStringLiteral("参数错误")}, 7},
        {"refused without text", StubReply::envelope(1), false, {QStringLiteral("请求失败，请稍候再试！")}, 7},
        {"no points", StubReply::envelope(0, QJsonObject{{QStringLiteral("data"), QJsonArray()}}), false,
         {QStringLiteral("数据错误！")}, 0},
        {"lost", StubReply::dropConnection(), true, {}, 0},
        {"not JSON", broken, true, {}, 0},
    };
    for (const auto& c : cases) {
        answerEachPeriod();
        open(0);
        ASSERT_EQ(drawn(QStringLiteral("dot")).size(), 7);
        answerWith(c.reply);
        tapButton(QStringLiteral("dateTypeBtn0"));
        // The cover is recognised by its tag, 678, on the page.
        const bool covered = ViewTags::viewWithTag(page(), 678) != nullptr;
        EXPECT_EQ(covered, c.cover) << c.what;
        EXPECT_EQ(alerts(), c.alerts) << c.what;
        if (!c.cover) {
            EXPECT_EQ(drawn(QStringLiteral("dot")).size(), c.dots) << c.what;
            // A right arrow exists exactly when some dots are drawn.
            EXPECT_EQ(page()->getRightBtn() != nullptr, c.dots > 0) << c.what;
        }
        dismissAlerts();
    }

    // Covered: a second failure alerts, the reload brings the chart back.
    tapButton(QStringLiteral("reloadBtn"));
    EXPECT_EQ(alerts(), QStringList{network});
    dismissAlerts();
    answerEachPeriod();
    tapButton(QStringLiteral("reloadBtn"));
    EXPECT_EQ(ViewTags::viewWithTag(page(), 678), nullptr);
    EXPECT_EQ(drawn(QStringLiteral("dot")).size(), 7);

    // The cover's details area opens the network help.
    answerWith(StubReply::dropConnection());
    tapButton(QStringLiteral("dateTypeBtn0"));
    QTest::mouseClick(child<QWidget>(page(), QStringLiteral("noNetWorkView")), Qt::LeftButton);
    // Moves 500 ms on, so the push of the help screen completes before the top controller is read.
    advance(500);
    EXPECT_NE(qobject_cast<NoNetConnectViewController*>(navigation()->topViewController()), nullptr);
}

TEST_F(GirthChartScreen, anExpiredSessionRenewsItAndAsksAgain)
{
    // The first request gets status 3. The silent re-login then supplies token `t2`, and the
    // second request gets seven points.
    answerWith(StubReply::envelope(3));
    backend().on(kChartPath, girthChart(7));
    backend().on(QString::fromLatin1(BackendPath::User_LoginExt),
                 StubReply::json({{QStringLiteral("status"), 0},
                                  {QStringLiteral("token"), QStringLiteral("t2")},
                                  {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), QStringLiteral("1024")}}}}));
    open(4);
    // Waits for the retried request and for the chart view to exist before settling.
    EXPECT_TRUE(QTest::qWaitFor([this] { return backend().countTo(kChartPath) == 2 && page()->chartView; }, 5000));
    settle();
    EXPECT_EQ(sent(QStringLiteral("ut")), (QStringList{QStringLiteral("tok"), QStringLiteral("t2")}));
    EXPECT_EQ(sent(QStringLiteral("queryindex")).last(), QStringLiteral("LenThigh"));
    EXPECT_EQ(drawn(QStringLiteral("dot")).size(), 7);
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(GirthChartScreen, aLateReplyOfAnEarlierRequestDoesNotReplaceTheChartAskedForLast)
{
    open(0);
    backend().clearScripts();
    // The week's reply is held back 400 ms while the month answers at once. The week is asked
    // first but answers last.
    backend().on(kChartPath, [](const RecordedRequest& request) {
        const int count = slotsFor(request);
        return count == 7 ? girthChart(count).after(400) : girthChart(count);
    });
    LogCapture log;
    QTest::mouseClick(child<QPushButton>(page(), QStringLiteral("dateTypeBtn0")), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(page(), QStringLiteral("dateTypeBtn1")), Qt::LeftButton);
    // Both replies have come (each is logged as it arrives).
    const QString reply = QStringLiteral("围度历史数据 = {\"data\"");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::count_if(log.lines().begin(), log.lines().end(), [&](const QString& line) { return line.startsWith(reply); }) == 2;
    }, 5000));
    QCoreApplication::processEvents();
    // The month, asked for last, stays selected and drawn with its four dots, and no loading view
    // is left behind.
    EXPECT_EQ(page()->dateType(), 1);
    EXPECT_EQ(drawn(QStringLiteral("dot")).size(), 4);
    EXPECT_EQ(ViewTags::viewWithTag(m_screen, LoadingView::kTag), nullptr);
}
