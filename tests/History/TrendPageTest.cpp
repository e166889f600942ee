// The trend page against the stub backend: what it asks for each period,
// index and step, and how each kind of answer lands on its charts.
#include "HistoryFixture.h"
#include "support/ScopedTimeZone.h"

#include <optional>

#include "History/HistoryDataViewController.h"
#include "History/PeriodDataShowView.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "support/RecordingScreens.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "platform/ScrollView.h"

#include <ctime>

namespace {

QString trendPath()
{
    return NetworkURLManager::getTestHistoryChartURL().path();
}

int slotsOf(const RecordedRequest& request)
{
    const QString period = request.queryValue(QStringLiteral("timegranularity"));
    // Points answered per period: 7 for the week, 31 for the month, 13 for the quarter, and 12 for
    // anything else, which is how the year is asked for.
    return period == QLatin1String("week") ? 7 : period == QLatin1String("month") ? 31 : period == QLatin1String("quarter") ? 13 : 12;
}

// `count` points of 62.5, the band 60 to 65 and a description; status as given.
StubReply trend(int count, int status = 0)
{
    QJsonArray points;
    for (int i = 0; i < count; ++i)
        points.append(QJsonObject{{QStringLiteral("value"), 62.5},
                                  {QStringLiteral("date"), QDate(2016, 3, 1).addDays(i).toString(Qt::ISODate)}});
    // The band's max is sent as a number but its min as a string, so both forms must be read.
    // Points fall on consecutive days from one fixed day, so the first date caption never changes.
    // The error message is added only with a nonzero status.
    return StubReply::envelope(
        status,
        QJsonObject{{QStringLiteral("data"), points},
                    {QStringLiteral("range"), QJsonObject{{QStringLiteral("max"), 65}, {QStringLiteral("min"), QStringLiteral("60")}}},
                    {QStringLiteral("desc"), QStringLiteral("<font color=\"#93c952\">标准</font><br />体重是反映身体状况的基本指标。")}},
        status == 0 ? QString() : QStringLiteral("服务器的错误"));
}

// Keeps what the trend page hands to its sharing.
class TrendShareRecorder : public NoSocialScreens {
public:
    // Each press of share appends one input, so a test can count the presses as well as read them.
    void presentTrendPrintAndShareView(const TrendShareInput& input) override { presented.append(input); }

    QList<TrendShareInput> presented;
};

} // namespace

// The account 1024 (token "tok") viewing the user 2048, at noon of 31 March
// 2016 in Shanghai.
class TrendPage : public HistoryList {
protected:
    void SetUp() override
    {
        HistoryList::SetUp();
        // The zone is set before the clock because QDateTime built from a date and a time is local
        // time, so the manual noon is noon in Shanghai.
        m_zone.emplace("Asia/Shanghai");
        PlatformClock::instance().setManual(false);
        PlatformClock::instance().setManual(true, QDateTime(QDate(2016, 3, 31), QTime(12, 0)));
        Session::instance()->setCurrentID(QStringLiteral("2048"));
        // Every test starts with the trend path answered for any period; a test that needs other
        // answers clears this script first.
        answerEachPeriod();
    }
    void TearDown() override
    {
        dismissAlerts();
        HistoryList::TearDown();
        // The zone is restored only after the base teardown, so that teardown still runs in it.
        m_zone.reset();
    }
    void answerEachPeriod()
    {
        backend().clearScripts();
        backend().on(trendPath(), [](const RecordedRequest& request) { return trend(slotsOf(request)); });
    }

    // As the record screen opens it.
    HistoryDataViewController* openPage(bool isSelf = false)
    {
        HistoryFolderScreens makers;
        // makeHistoryDataViewController returns the generic controller, cast here so the test can
        // reach the page's own members.
        m_trend = qobject_cast<HistoryDataViewController*>(makers.makeHistoryDataViewController(isSelf));
        auto* recordScreen = new ViewController;
        recordScreen->setObjectName(QStringLiteral("recordScreen"));
        // Pushed without animation onto a root named recordScreen, so a back navigation can later
        // be checked by that name.
        showRoot(recordScreen)->pushViewController(m_trend, false);
        settle();
        return m_trend;
    }
    void settle()
    {
        // Loading is over once the loading view's tag is gone from the page; the wait fails the
        // test after 5000 ms, and processEvents then lets the answer's updates land.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !ViewTags::viewWithTag(m_trend, LoadingView::kTag); }, 5000));
        QCoreApplication::processEvents();
    }
    HistoryDataMainView* page() const { return m_trend->mainView(); }
    void pickPeriod(int period)
    {
        // Segment tags count up from kSegmentTagBase by period: 0 the week, 1 the month, 2 the
        // quarter, 3 the year, as the granularities asked in these tests show.
        tap(ViewTags::viewWithTag(page(), HistoryDataMainView::kSegmentTagBase + period));
        settle();
    }
    void pickIndex(int index)
    {
        // Index buttons sit in the lower scroll view; index 9 asks for bonemass and 10 for
        // basalmetabolicrate.
        tap(ViewTags::viewWithTag(page()->belowScrollView, HistoryDataMainView::kIndexButtonTagBase + index));
        settle();
    }
    // A swipe across the charts: left for the next window, right for the one before.
    void swipe(int dx, bool wait = true)
    {
        QWidget* pager = page()->myScrollView;
        // The press is offset by half of dx so the drag is centred on the pager; with dx 150 on a
        // 300-wide pager it presses at x 75 and releases at 225. The vertical drift of 2 and 4
        // stays far below the horizontal travel.
        const QPoint start(pager->width() / 2 - dx / 2, pager->height() / 2);
        QTest::mousePress(pager, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(pager, start + QPoint(dx / 3, 2));
        QTest::mouseRelease(pager, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 4));
        // With wait false the request is left in flight, for tests that act before its answer
        // comes.
        if (wait)
            settle();
    }
    void stepBack() { swipe(150); }
    void stepForward() { swipe(-150); }
    RecordedRequest lastRequest() { return backend().requestsTo(trendPath()).last(); }
    QString lastWindow()
    {
        const RecordedRequest request = lastRequest();
        // Start and end joined by a space, in the unpadded form the backend receives.
        return request.queryValue(QStringLiteral("startdate")) + QLatin1Char(' ') + request.queryValue(QStringLiteral("enddate"));
    }
    // Counts items with the marker role on the chart of one period; seven week points give seven.
    int markersOf(int period) const { return int(page()->showViewOf(period)->itemsWithRole(QStringLiteral("marker")).size()); }
    // A QPointer becomes null once the page is deleted instead of dangling.
    QPointer<HistoryDataViewController> m_trend;
    // Held in an optional so the zone can be entered in SetUp and left at a chosen point in
    // TearDown.
    std::optional<ScopedTimeZone> m_zone;
};

TEST_F(TrendPage, opensOnTheWeightOfTheWeekEndingNowForTheRightUser)
{
    // As self the page asks for the account 1024, otherwise for the current user 2048. Requests
    // are cleared each round, so every open counts its own single request.
    for (bool isSelf : {false, true}) {
        backend().clearRequests();
        openPage(isSelf);
        ASSERT_EQ(backend().countTo(trendPath()), 1);
        const RecordedRequest request = lastRequest();
        EXPECT_EQ(request.queryValue(QStringLiteral("userid")), isSelf ? QStringLiteral("1024") : QStringLiteral("2048"));
        EXPECT_EQ(request.queryValue(QStringLiteral("timegranularity")), QStringLiteral("week"));
        EXPECT_EQ(request.queryValue(QStringLiteral("queryindex")), QStringLiteral("weight"));
        // The week window is seven days ending on the clock's day.
        EXPECT_EQ(request.queryValue(QStringLiteral("startdate")), QStringLiteral("2016-3-25"));
        EXPECT_EQ(request.queryValue(QStringLiteral("enddate")), QStringLiteral("2016-3-31"));
        EXPECT_EQ(request.queryValue(QStringLiteral("ut")), QStringLiteral("tok"));
        // The token travels both in the query and as a header.
        EXPECT_EQ(request.header("ut"), QByteArray("tok"));
    }
    auto* bar = qobject_cast<MyCustomNavBar*>(ViewTags::viewWithTag(m_trend, MyCustomNavBar::kTag));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTitleLabel()->text(), QStringLiteral("历史数据"));
    EXPECT_NE(child<QPushButton>(m_trend, QStringLiteral("shareBtn")), nullptr);
    EXPECT_EQ(markersOf(0), 7);
    // The high label shows the band max with one decimal.
    EXPECT_EQ(page()->weekShowView()->itemWithTag(PeriodDataShowView::kHighLabelTag)->text, QStringLiteral("65.0"));
    EXPECT_EQ(page()->weekShowView()->itemWithTag(PeriodDataShowView::kUnitLabelTag)->text, QStringLiteral("单位（kg）"));
    auto* description = qobject_cast<QLabel*>(ViewTags::viewWithTag(page(), HistoryDataMainView::kDescriptionTag));
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(description->text().contains(QStringLiteral("体重是反映身体状况的基本指标。")));
    // Moves the clock past the chart's draw time so the screenshot shows the finished drawing.
    advance(PeriodDataShowView::kDrawMs + 32);
    saveScreenshot(QStringLiteral("trend_page_week"));

    // A right swipe on the charts asks for the window before; elsewhere it goes back.
    swipeRight(page()->myScrollView);
    settle();
    // The previous week ends on the day the first one started, so a week step moves six days.
    EXPECT_EQ(lastWindow(), QStringLiteral("2016-3-19 2016-3-25"));
    EXPECT_EQ(navigation()->topViewController(), m_trend.data());
    swipeRight(child<QLabel>(m_trend, QStringLiteral("descriptionLabel")));
    // Half a second lets the pop back to the record screen finish.
    advance(500);
    EXPECT_EQ(navigation()->topViewController()->objectName(), QStringLiteral("recordScreen"));
}

TEST_F(TrendPage, eachPeriodStepsItsOwnEndDateByWholeDays)
{
    openPage();
    pickPeriod(1);
    // The month window spans 31 days ending on the clock's day.
    EXPECT_EQ(lastWindow(), QStringLiteral("2016-3-1 2016-3-31"));
    stepBack();
    // Each step back moves both ends 28 days earlier while the window keeps 31 days, counted
    // across a leap February.
    EXPECT_EQ(lastWindow(), QStringLiteral("2016-2-2 2016-3-3"));
    stepBack();
    EXPECT_EQ(lastWindow(), QStringLiteral("2016-1-5 2016-2-4"));
    EXPECT_EQ(lastRequest().queryValue(QStringLiteral("timegranularity")), QStringLiteral("month"));

    // Back then forward: the month ends 2 days later, the quarter 6; the
    // week and the year where they were. Forward has no bound.
    const struct {
        int period;
        QString end;
    } cases[] = {{0, QStringLiteral("2016-3-31")}, {1, QStringLiteral("2016-2-6")}, {2, QStringLiteral("2016-4-6")},
                 {3, QStringLiteral("2016-3-31")}};
    // The month starts here two steps back, so back then forward leaves it two days past where it
    // was; the quarter starts on the clock's day and gains six.
    for (const auto& c : cases) {
        pickPeriod(c.period);
        stepBack();
        stepForward();
        EXPECT_EQ(lastRequest().queryValue(QStringLiteral("enddate")), c.end) << c.period;
    }
    // The month end is held with the clock's noon as its time, and is kept while the quarter and
    // year were shown.
    EXPECT_EQ(m_trend->monthEndData(), QDateTime(QDate(2016, 2, 6), QTime(12, 0)));
    stepForward();
    // One more step forward from the year ending on the clock's day asks for a year starting on
    // that day.
    EXPECT_EQ(lastWindow(), QStringLiteral("2016-3-31 2017-3-31"));

    // The week keeps its steps while another period is shown; an index
    // keeps the period and its end date.
    pickPeriod(0);
    stepBack();
    stepBack();
    pickPeriod(1);
    pickPeriod(0);
    // Two week steps back move the end twelve days earlier, and showing the month between does not
    // reset them.
    EXPECT_EQ(lastWindow(), QStringLiteral("2016-3-13 2016-3-19"));
    pickIndex(9);
    EXPECT_EQ(lastWindow(), QStringLiteral("2016-3-13 2016-3-19"));
    EXPECT_EQ(lastRequest().queryValue(QStringLiteral("queryindex")), QStringLiteral("bonemass"));
    EXPECT_EQ(lastRequest().queryValue(QStringLiteral("timegranularity")), QStringLiteral("week"));
    EXPECT_EQ(page()->weekShowView()->itemWithTag(PeriodDataShowView::kUnitLabelTag)->text, QStringLiteral("单位（kg）"));
    pickIndex(10);
    EXPECT_EQ(lastRequest().queryValue(QStringLiteral("queryindex")), QStringLiteral("basalmetabolicrate"));
    // The year chart, though not on screen, already carries the new index's unit.
    EXPECT_EQ(page()->yearShowView()->itemWithTag(PeriodDataShowView::kUnitLabelTag)->text, QStringLiteral("单位（kcal/day）"));
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(TrendPage, eachKindOfAnswerLandsAsItShould)
{
    openPage();
    const QString noData = QStringLiteral("当前没有数据！");
    const QString network = QStringLiteral("网络请求失败，请检查您的网络设置！");
    // A nonzero status with points still draws them without an alert; empty, absent or non-object
    // data gives the no-data alert and clears the markers; a lost connection or broken JSON gives
    // the network alert and leaves the earlier chart.
    const struct {
        const char* what;
        StubReply reply;
        QStringList alerts;
        int markers; // on the week after the answer, from 7
    } cases[] = {
        {"no points", StubReply::envelope(0, QJsonObject{{QStringLiteral("data"), QJsonArray()}}), {noData}, 0},
        {"points again", trend(7), {}, 7},
        {"another status with points", trend(7, 1001), {}, 7},
        {"another status without", StubReply::envelope(1001, QJsonValue::Undefined, QStringLiteral("服务器的错误")), {noData}, 0},
        {"data not an object", StubReply::envelope(0, QStringLiteral("nothing")), {noData}, 0},
        {"points missing their parts", StubReply::envelope(0, QJsonObject{{QStringLiteral("data"), QJsonArray{QJsonObject{}, 5}}}), {}, 0},
        {"points again", trend(7), {}, 7},
        {"lost", StubReply::dropConnection(), {network}, 7},
        {"not JSON", StubReply::raw(200, "application/json", "{\"status\": 0, \"data\":"), {network}, 7},
    };
    // Each case replaces the script and steps back, so its answer lands on a fresh request.
    for (const auto& c : cases) {
        backend().clearScripts();
        backend().on(trendPath(), c.reply);
        stepBack();
        EXPECT_EQ(alertMessages(), c.alerts) << c.what;
        EXPECT_EQ(markersOf(0), c.markers) << c.what;
        // Alerts are dismissed so the next case's list starts empty.
        dismissAlerts();
    }
    // Without points the band falls back to 60 to 80, without a description to nothing.
    backend().clearScripts();
    // Status 0 with no data at all.
    backend().on(trendPath(), StubReply::envelope(0));
    stepBack();
    EXPECT_EQ(page()->weekShowView()->itemWithTag(PeriodDataShowView::kHighLabelTag)->text, QStringLiteral("80.0"));
    // No points leave no date captions.
    EXPECT_TRUE(page()->weekShowView()->itemsWithRole(QStringLiteral("dateCaption")).isEmpty());
    EXPECT_TRUE(child<QLabel>(page(), QStringLiteral("descriptionLabel"))->text().isEmpty());
    saveScreenshot(QStringLiteral("trend_page_no_data"));
}

TEST_F(TrendPage, anExpiredSessionIsRenewedAndTheWindowAskedOnceMore)
{
    backend().clearScripts();
    // The two scripts answer the trend requests in order: status 3 first, seven points for the
    // retry.
    backend().on(trendPath(), StubReply::envelope(3));
    backend().on(trendPath(), trend(7));
    // The re-login answers with the new token t2 for the account.
    backend().on(QString::fromLatin1(BackendPath::User_LoginExt),
                 StubReply::json({{QStringLiteral("status"), 0},
                                  {QStringLiteral("token"), QStringLiteral("t2")},
                                  {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), QStringLiteral("1024")}}}}));
    openPage();
    // Markers appear only after the retry, so this waits out the whole renewal.
    ASSERT_TRUE(QTest::qWaitFor([this] { return markersOf(0) == 7; }, 5000));
    settle();
    ASSERT_EQ(backend().countTo(trendPath()), 2);
    EXPECT_EQ(backend().countTo(QString::fromLatin1(BackendPath::User_LoginExt)), 1);
    // The retry carries the renewed token and the same week window.
    EXPECT_EQ(lastRequest().queryValue(QStringLiteral("ut")), QStringLiteral("t2"));
    EXPECT_EQ(lastWindow(), QStringLiteral("2016-3-25 2016-3-31"));
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(TrendPage, aLateAnswerToAnEarlierPeriodIsDropped)
{
    openPage();
    backend().clearScripts();
    backend().on(trendPath(), [](const RecordedRequest& request) {
        const int count = slotsOf(request);
        // Only week requests, those with 7 slots, are delayed by 400 ms; the month answers at
        // once.
        return count == 7 ? trend(count).after(400) : trend(count);
    });
    LogCapture log;
    // The step back leaves the week request in flight, and the month is tapped before it lands,
    // without settling.
    swipe(150, false); // the week, slow
    tap(ViewTags::viewWithTag(page(), HistoryDataMainView::kSegmentTagBase + 1));
    // The late week answer is reported as dropped in the log, which marks the moment it arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("dropped")); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(page()->selectType(), 1);
    // The month chart is drawn from its own answer, where four markers are expected.
    EXPECT_EQ(markersOf(1), 4);
    // The week shows what it had before, undrawn again.
    EXPECT_EQ(page()->weekShowView()->itemsWithRole(QStringLiteral("dateCaption")).first().text, QStringLiteral("03/01"));
    // The dropped request leaves no loading view behind.
    EXPECT_EQ(ViewTags::viewWithTag(m_trend, LoadingView::kTag), nullptr);
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(TrendPage, theShareButtonHandsThePeriodShownToTheSharing)
{
    auto recorder = std::make_shared<TrendShareRecorder>();
    // The recorder stands in for the social screens, so the share button's input is kept instead
    // of shown.
    ScreenSeams::setSocial(recorder);
    openPage(true);
    tap(ViewTags::viewWithTag(page(), HistoryDataMainView::kSegmentTagBase + 2));
    settle();
    tap(child<QPushButton>(m_trend, QStringLiteral("shareBtn")));
    // Cleared before the assertions, so a failing ASSERT cannot leave the recorder installed.
    ScreenSeams::setSocial(nullptr);
    ASSERT_EQ(recorder->presented.size(), 1);
    const TrendShareInput& shared = recorder->presented.first();
    EXPECT_EQ(shared.page, m_trend.data());
    EXPECT_EQ(shared.mainView, page());
    EXPECT_TRUE(shared.isSelf);
    // Period 2, the quarter picked above, is what gets shared; both end dates are the ones the
    // page holds at the tap.
    EXPECT_EQ(shared.selectType, 2);
    EXPECT_EQ(shared.seasonEndDate, m_trend->seasonEndDate());
    EXPECT_EQ(shared.weekEndDate, m_trend->weekEndDate());
}
