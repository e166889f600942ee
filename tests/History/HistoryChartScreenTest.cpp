// The index chart screen against the stub backend: what it asks, how each
// answer lands on the page, its periods and its failures.
#include "ChartScreenFixture.h"
#include "support/AtScreenHeight.h"
#include "support/LogCapture.h"
#include "support/ShareTesting.h"

#include "App/AppDelegate.h"
#include "History/ChartCanvas.h"
#include "History/HistoryChartViewController.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/ShareFlow.h"
#include "PublicClasses/State/Session.h"
#include "Social/PrintAndShareMainView.h"
#include "Social/PrintViewController.h"
#include "platform/ShareKits.h"
#include "platform/ViewStyle.h"
#include "platform/ScrollView.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Screens/NoNetConnectViewController.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AlertView.h"
#include "platform/DeviceScreen.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QTest>

#include <ctime>

namespace {

// Both route helpers turn the backend path constants into QStrings, so scripts and recorded
// requests are matched on the same text the screen requests.
QString captionPath()
{
    return QString::fromLatin1(BackendPath::MeasureRecord_GetItemCaption);
}

QString chartPath()
{
    return QString::fromLatin1(BackendPath::MeasureRecord_GetHistoryRecord);
}

StubReply caption()
{
    // The range has four bounds, and only the first three carry a colour, so three coloured bands
    // lie between them.
    const QJsonArray range{QJsonObject{{QStringLiteral("value"), 40}, {QStringLiteral("color"), QStringLiteral("66b3ff")}},
                           QJsonObject{{QStringLiteral("value"), 55}, {QStringLiteral("color"), QStringLiteral("93c952")}},
                           QJsonObject{{QStringLiteral("value"), 70}, {QStringLiteral("color"), QStringLiteral("ffa64d")}},
                           QJsonObject{{QStringLiteral("value"), 90}}};
    // Status 0 in the envelope is the success answer; the failure cases below use other statuses
    // on the same envelope.
    return StubReply::envelope(
        0, QJsonObject{{QStringLiteral("range"), range},
                       {QStringLiteral("color"), QStringLiteral("93c952")},
                       {QStringLiteral("arrowcolor"), QStringLiteral("93c952")},
                       {QStringLiteral("unit"), QStringLiteral("kg")},
                       {QStringLiteral("value"), 62.5},
                       {QStringLiteral("indexdescription"),
                        QStringLiteral("<font color=\"#93c952\">标准</font><br />体重是反映身体状况的基本指标。<br />请保持均衡饮食。")}});
}

// One point per slot, each `value` (0: none), dated back from the end.
StubReply chart(int count, double value = 62.5)
{
    // The point dates are consecutive days from one fixed first day, whatever endDate the request
    // carried, so only the point count depends on the request.
    QJsonArray points;
    for (int j = 0; j < count; ++j)
        points.append(QJsonObject{{QStringLiteral("value"), value},
                                  {QStringLiteral("valuecolor"), QStringLiteral("93c952")},
                                  {QStringLiteral("date"), QDate(2016, 3, 1).addDays(j).toString(Qt::ISODate)}});
    // Three y-axis stages with their colours are sent with every chart reply, whatever the period.
    const QJsonArray stages{QJsonObject{{QStringLiteral("value"), 40}, {QStringLiteral("valuecolor"), QStringLiteral("66b3ff")}},
                            QJsonObject{{QStringLiteral("value"), 55}, {QStringLiteral("valuecolor"), QStringLiteral("93c952")}},
                            QJsonObject{{QStringLiteral("value"), 90}, {QStringLiteral("valuecolor"), QStringLiteral("ff6666")}}};
    return StubReply::envelope(0, QJsonObject{{QStringLiteral("yaxisdata"), stages}, {QStringLiteral("xaxisdata"), points}});
}

// The period a chart request asks for, by its code.
int slotsFor(const RecordedRequest& request)
{
    const QString code = request.queryValue(QStringLiteral("dateType"));
    // Maps the dateType code to a point count: "4" gives 7, "3" gives 31, "2" gives 13, and any
    // other code, including a missing one, falls through to 12.
    return code == QLatin1String("4") ? 7 : code == QLatin1String("3") ? 31 : code == QLatin1String("2") ? 13 : 12;
}

} // namespace

class HistoryChartScreen : public ChartScreenFixture {
protected:
    // Every test starts with a caption script and the per-period chart script in place, so a plain
    // open() gets a full page.
    void SetUp() override
    {
        ChartScreenFixture::SetUp();
        answerWith(caption());
    }
    // What the two routes answer from now on: the caption reply (then the
    // usual one) and the chart reply of each period.
    void answerWith(const StubReply& captionReply, const StubReply* chartReply = nullptr)
    {
        // Earlier scripts are dropped first; later on() calls for the same path answer after
        // these, as the expired-token test relies on.
        backend().clearScripts();
        backend().on(captionPath(), captionReply);
        if (chartReply)
            backend().on(chartPath(), *chartReply);
        else
            backend().on(chartPath(), [](const RecordedRequest& request) { return chart(slotsFor(request)); });
    }
    // Builds the screen, sets its end date, record, user and item, shows it as root, then waits
    // until its loading view is gone, so callers see the page after both replies.
    HistoryChartViewController* open(int item, const QDateTime& endDate = QDateTime(), const QString& measureId = QStringLiteral("900"))
    {
        auto* screen = new HistoryChartViewController;
        // An invalid QDateTime here leaves the screen on now, as the test of a missing date shows.
        screen->setEndDate(endDate);
        screen->setMeasureId(measureId);
        screen->setUserID(QStringLiteral("1024"));
        // Items are numbered from 1; the page reports the chosen one from 0.
        screen->setAssetSelectType(item);
        showRoot(screen);
        m_screen = screen;
        settle();
        return screen;
    }
    // Until no request of the screen is under way.
    void settle()
    {
        // Waits up to 5 s for the loading view to leave; EXPECT lets a timeout fail the test
        // without stopping it, and processEvents then lets queued page updates land.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !ViewTags::viewWithTag(m_screen, LoadingView::kTag); }, 5000));
        QCoreApplication::processEvents();
    }
    HistoryChartMainView* page() const { return m_screen->mainView(); }
    void tapButton(const QString& name)
    {
        QTest::mouseClick(child<QPushButton>(page(), name), Qt::LeftButton);
        settle();
    }
    // Lists the endDate of every chart request in the order they were sent.
    QStringList chartEndDates() const
    {
        QStringList dates;
        for (const RecordedRequest& request : backend().requestsTo(chartPath()))
            dates << request.queryValue(QStringLiteral("endDate"));
        return dates;
    }
    // Counts the chart items with the dot role, one per plotted point.
    int dotsShown() const { return int(page()->chartView->itemsWithRole(QStringLiteral("dot")).size()); }
    // The const_cast lets const helpers such as chartEndDates and dotsShown reach the fixture's
    // non-const backend.
    StubBackend& backend() const { return const_cast<HistoryChartScreen*>(this)->UiBackendTestCase::backend(); }

    // QPointer turns null if the screen is destroyed, so a stale pointer is never followed.
    QPointer<HistoryChartViewController> m_screen;
};

TEST_F(HistoryChartScreen, opensWithTheCaptionThenTheWeekChartOfTheServerIndex)
{
    // The item number maps to the index the server expects: 10 and 11 swap to 11 and 10, while 1
    // and 12 go through unchanged.
    const struct {
        int item;
        QString index;
    } cases[] = {{1, QStringLiteral("1")}, {10, QStringLiteral("11")}, {11, QStringLiteral("10")}, {12, QStringLiteral("12")}};
    for (const auto& c : cases) {
        backend().clearRequests();
        // Opening at midnight UTC checks that the request carries the same calendar day, sent
        // without zero padding.
        open(c.item, QDateTime(QDate(2016, 3, 5), QTime(0, 0), Qt::UTC));
        // Opening sends exactly two requests: the caption first, then the chart.
        ASSERT_EQ(backend().requests().size(), 2) << c.item;
        const RecordedRequest first = backend().requests().at(0);
        const RecordedRequest second = backend().requests().at(1);
        EXPECT_EQ(first.path, captionPath());
        EXPECT_EQ(first.queryValue(QStringLiteral("id")), QStringLiteral("900"));
        EXPECT_EQ(first.queryValue(QStringLiteral("index")), c.index) << c.item;
        EXPECT_EQ(first.queryValue(QStringLiteral("userid")), QStringLiteral("1024"));
        EXPECT_EQ(second.path, chartPath());
        EXPECT_EQ(second.queryValue(QStringLiteral("endDate")), QStringLiteral("2016-3-5"));
        EXPECT_EQ(second.queryValue(QStringLiteral("index")), c.index);
        EXPECT_EQ(second.queryValue(QStringLiteral("dateType")), QStringLiteral("4"));
        // The page's selected index is the item number minus one.
        EXPECT_EQ(page()->itemsSelecteType(), c.item - 1);
    }
    EXPECT_EQ(m_screen->pageName(), QStringLiteral("历史数据"));
    EXPECT_EQ(dotsShown(), 7);
    EXPECT_TRUE(page()->getRightBtn()->isVisible()); // 5 March is not today
    // The stage bar draws three segments for the stubbed stages.
    EXPECT_EQ(page()->stageView->itemsWithRole(QStringLiteral("segment")).size(), 3);

    // Each period asks with its own code.
    for (auto [button, code] : {std::pair{"dateTypeBtn1", "3"}, {"dateTypeBtn2", "2"}, {"dateTypeBtn3", "1"}}) {
        tapButton(QString::fromLatin1(button));
        EXPECT_EQ(backend().requestsTo(chartPath()).last().queryValue(QStringLiteral("dateType")), QLatin1String(code));
    }
    saveScreenshot(QStringLiteral("history_chart_year"));
}

TEST_F(HistoryChartScreen, eachPeriodStepsItsOwnEndDateByFixedDays)
{
    open(1, QDateTime(QDate(2016, 1, 10), QTime(12, 0)));
    tapButton(QStringLiteral("dateTypeBtn1"));
    for (const char* arrow : {"chartLeftBtn", "chartLeftBtn", "chartRightBtn", "chartRightBtn"})
        tapButton(QString::fromLatin1(arrow));
    tapButton(QStringLiteral("dateTypeBtn0"));
    tapButton(QStringLiteral("dateTypeBtn1"));
    // Eight chart requests in order: the opening week, the month on the same end, two left steps
    // of 28 days each, two right steps of 30 days each, the week again at its untouched end, and
    // the month at the end it was left on, four days past where it began.
    EXPECT_EQ(chartEndDates(), (QStringList{QStringLiteral("2016-1-10"), QStringLiteral("2016-1-10"), QStringLiteral("2015-12-13"),
                                            QStringLiteral("2015-11-15"), QStringLiteral("2015-12-15"), QStringLiteral("2016-1-14"),
                                            QStringLiteral("2016-1-10"), QStringLiteral("2016-1-14")}));
    // Each period keeps its own end date, so the month's net change of minus 56 plus 60 days
    // leaves it four days after the week's.
    EXPECT_EQ(m_screen->periodEndDate(1).secsTo(m_screen->periodEndDate(0)), -4 * 86400);

    // The period already chosen asks again; the item already chosen does not.
    tapButton(QStringLiteral("dateTypeBtn1"));
    // Tapping the period already shown sends another chart request, taking the count from 8 to 9.
    EXPECT_EQ(backend().countTo(chartPath()), 9);
    // Tag 2000 is the first item button, which is the item already chosen, so neither route is
    // asked again.
    QTest::mouseClick(qobject_cast<QPushButton*>(ViewTags::viewWithTag(page()->topScrollView, 2000)), Qt::LeftButton);
    settle();
    EXPECT_EQ(backend().countTo(captionPath()), 1);
    EXPECT_EQ(backend().countTo(chartPath()), 9);
}

TEST_F(HistoryChartScreen, aStepPastNowLandsOnNowAndHidesTheNextArrow)
{
    // A week step from this opening would pass now, so the next step is expected to stop on now's
    // day.
    open(1, QDateTime(QDate(2016, 3, 4), QTime(12, 0)));
    EXPECT_TRUE(page()->getRightBtn()->isVisible());
    tapButton(QStringLiteral("chartRightBtn"));
    EXPECT_EQ(chartEndDates().last(), QStringLiteral("2016-3-7"));
    EXPECT_FALSE(page()->getRightBtn()->isVisible());
    // The clamp moves every period that passed now, not only the week.
    for (int period = 0; period < 4; ++period)
        EXPECT_LE(m_screen->periodEndDate(period), PlatformClock::instance().now()) << period;

    // Opened later than now or without a date: now, and no next arrow.
    const QDateTime now = PlatformClock::instance().now();
    // Both a missing date and a date three days ahead are replaced by now when set, for the
    // screen's end date and for all four period end dates.
    for (const QDateTime& date : {QDateTime(), now.addDays(3)}) {
        HistoryChartViewController screen;
        screen.setEndDate(date);
        EXPECT_EQ(screen.endDate(), now);
        for (int period = 0; period < 4; ++period)
            EXPECT_EQ(screen.periodEndDate(period), now);
    }
    // Opening in the future is clamped as well: the next arrow is hidden and the chart asks for
    // now's day.
    open(1, now.addDays(3));
    EXPECT_FALSE(page()->getRightBtn()->isVisible());
    EXPECT_EQ(chartEndDates().last(), QStringLiteral("2016-3-7"));
}

TEST_F(HistoryChartScreen, anExpiredTokenRenewsTheSessionAndRepeatsWithTheSameIndex)
{
    // Status 3 is what the screen treats as an expired token.
    const StubReply expired = StubReply::envelope(3);
    // Both routes answer status 3 first; the scripts added next answer the repeated requests.
    answerWith(expired, &expired);
    backend().on(captionPath(), caption());
    backend().on(chartPath(), chart(7));
    // The login route returns a new token and the same user id, so the session can be renewed
    // without leaving the screen.
    backend().on(QString::fromLatin1(BackendPath::User_LoginExt),
                 StubReply::json({{QStringLiteral("status"), 0},
                                  {QStringLiteral("token"), QStringLiteral("t2")},
                                  {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), QStringLiteral("1024")}}}}));
    open(10);
    // Done only when a second chart request has gone out and the chart shows the week's seven
    // dots.
    EXPECT_TRUE(QTest::qWaitFor([this] { return backend().countTo(chartPath()) == 2 && dotsShown() == 7; }, 5000));
    const auto captions = backend().requestsTo(captionPath());
    ASSERT_EQ(captions.size(), 2);
    // The repeated caption request keeps the server index 11 that item 10 maps to, as the first
    // one did.
    EXPECT_EQ(captions[0].queryValue(QStringLiteral("index")), QStringLiteral("11"));
    EXPECT_EQ(captions[1].queryValue(QStringLiteral("index")), QStringLiteral("11"));
    EXPECT_EQ(backend().requestsTo(chartPath()).last().queryValue(QStringLiteral("index")), QStringLiteral("11"));
    // Renewal happens without an alert.
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(HistoryChartScreen, failuresOfEitherRequestAreShownAsTheirKind)
{
    const QString network = QStringLiteral("网络请求失败，请检查您的网络设置！");
    // An HTTP 200 reply whose JSON body is cut off, so it fails to parse rather than being
    // refused.
    const StubReply broken = StubReply::raw(200, "application/json", "{\"status\": 0, \"data\":");
    const struct {
        const char* what;
        QString path;
        StubReply reply;
        bool cover;
        QStringList alerts;
    } cases[] = {
        {"caption refused", captionPath(), StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("记录不存在！")), false,
         {QStringLiteral("记录不存在！")}},
        {"caption refused without text", captionPath(), StubReply::envelope(1), false, {QStringLiteral("请求失败，请稍候再试！")}},
        {"caption lost", captionPath(), StubReply::dropConnection(), true, {}},
        {"caption not JSON", captionPath(), broken, true, {}},
        {"chart refused", chartPath(), StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("参数错误")), false,
         {QStringLiteral("参数错误")}},
        {"chart lost", chartPath(), StubReply::dropConnection(), true, {network}},
        {"chart not JSON", chartPath(), broken, true, {network}},
    };
    for (const auto& c : cases) {
        answerWith(caption());
        // Each case starts from a fully loaded week chart, so anything left on the page afterwards
        // comes from before the failure.
        open(1);
        ASSERT_EQ(dotsShown(), 7);
        // Only the failing route is replaced; the other keeps answering normally.
        if (c.path == captionPath())
            answerWith(c.reply);
        else
            answerWith(caption(), &c.reply);
        // Tag 2002 is the third item, a different item, so it asks for the caption; the month
        // button asks only for the chart.
        if (c.path == captionPath())
            QTest::mouseClick(qobject_cast<QPushButton*>(ViewTags::viewWithTag(page()->topScrollView, 2002)), Qt::LeftButton);
        else
            QTest::mouseClick(child<QPushButton>(page(), QStringLiteral("dateTypeBtn1")), Qt::LeftButton);
        settle();
        // The cover is found by its tag on the page.
        const bool covered = ViewTags::viewWithTag(page(), HistoryChartMainView::kNoNetworkTag) != nullptr;
        EXPECT_EQ(covered, c.cover) << c.what;
        EXPECT_EQ(alerts(), c.alerts) << c.what;
        if (!c.cover) {
            EXPECT_EQ(dotsShown(), 7) << c.what; // the previous chart stays
        }
        // Alerts are cleared between cases so each case's list is compared alone.
        dismissAlerts();
    }
}

TEST_F(HistoryChartScreen, theCoverComesOnceThenTheAlertAndReloadBringsThePageBack)
{
    // Only the caption is dropped; the chart route keeps its default answer.
    answerWith(StubReply::dropConnection());
    open(1);
    ASSERT_NE(ViewTags::viewWithTag(page(), HistoryChartMainView::kNoNetworkTag), nullptr);
    // The first failure brings only the cover.
    EXPECT_TRUE(alerts().isEmpty());
    saveScreenshot(QStringLiteral("history_chart_no_network"));

    QPushButton* reload = child<QPushButton>(page(), QStringLiteral("reloadBtn"));
    QTest::mouseClick(reload, Qt::LeftButton);
    settle();
    // A failed reload while the cover is up shows the network alert instead of covering again.
    EXPECT_EQ(alerts(), QStringList{QStringLiteral("网络请求失败，请检查您的网络设置！")});
    dismissAlerts();

    // With the caption answering again, the next reload removes the cover and restores the seven
    // dots.
    answerWith(caption());
    QTest::mouseClick(child<QPushButton>(page(), QStringLiteral("reloadBtn")), Qt::LeftButton);
    settle();
    EXPECT_EQ(ViewTags::viewWithTag(page(), HistoryChartMainView::kNoNetworkTag), nullptr);
    EXPECT_EQ(dotsShown(), 7);
}

TEST_F(HistoryChartScreen, theCoversDetailAreaOpensTheNetworkHelp)
{
    answerWith(StubReply::dropConnection());
    open(1);
    QWidget* details = child<QWidget>(page(), QStringLiteral("noNetWorkView"));
    ASSERT_NE(details, nullptr);
    QTest::mouseClick(details, Qt::LeftButton);
    // Time is advanced so the push has finished before the top controller is read.
    advance(500);
    EXPECT_NE(qobject_cast<NoNetConnectViewController*>(navigation()->topViewController()), nullptr);
}

TEST_F(HistoryChartScreen, aLateReplyOfAnEarlierPeriodDoesNotReplaceTheChartAskedForLast)
{
    open(1);
    // The week is slow, the month quick: the week's answer comes last.
    backend().clearScripts();
    backend().on(chartPath(), [](const RecordedRequest& request) {
        const int slotList = slotsFor(request);
        // The week's reply is held for 400 ms, so it arrives after the month's.
        return slotList == 7 ? chart(slotList).after(400) : chart(slotList);
    });
    LogCapture log;
    // No settle between the two clicks, so both requests are in flight at once.
    QTest::mouseClick(child<QPushButton>(page(), QStringLiteral("dateTypeBtn0")), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(page(), QStringLiteral("dateTypeBtn1")), Qt::LeftButton);
    // Both replies have come (each is logged as it arrives).
    const QString reply = QStringLiteral("历史数据下半部分数据 = {\"data\"");
    // Waits until the screen has logged two replies, so the late week reply has arrived too.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::count_if(log.lines().begin(), log.lines().end(), [&](const QString& line) { return line.startsWith(reply); }) == 2;
    }, 5000));
    QCoreApplication::processEvents();
    // The month, code index 1, stays shown and keeps its own points even though the week answered
    // last.
    EXPECT_EQ(page()->dateType(), 1);
    EXPECT_EQ(dotsShown(), 4); // the month's slotList 6, 13, 20 and 27
    // No loading view is left behind once the late reply has been handled.
    EXPECT_EQ(ViewTags::viewWithTag(m_screen, LoadingView::kTag), nullptr);
}

// --- Share and print -------------------------------------------------------------

namespace {

QString sharePath()
{
    return QString::fromLatin1(BackendPath::Share_Invoke);
}

StubReply sharePage()
{
    // The share reply's daycount, weightchg and bagechg are what the share tests expect back in
    // the session draft and the sent texts.
    return StubReply::envelope(0, QJsonObject{{QStringLiteral("errorcode"), 0},
                                              {QStringLiteral("url"), QStringLiteral("https://share.example/c/3")},
                                              {QStringLiteral("daycount"), 6},
                                              {QStringLiteral("weightchg"), -1.5},
                                              {QStringLiteral("bfrchg"), 0},
                                              {QStringLiteral("bagechg"), 2}});
}

} // namespace

// The item strip at each phone size, the screen pushed as 健康评估's 骨量
// tile pushes it: wider than the screen at all of them.
class HistoryChartStrip : public AtScreenHeight<HistoryChartScreen> {
protected:
    HistoryChartViewController* pushOnBoneMass()
    {
        // A plain root is shown first, so the screen is pushed onto it and a right swipe can pop
        // it.
        showRoot(new ViewController);
        auto* screen = new HistoryChartViewController;
        screen->setMeasureId(QStringLiteral("900"));
        screen->setUserID(QStringLiteral("1024"));
        // Item 10 is strip index 9, near the end of the strip.
        screen->setAssetSelectType(10);
        navigation()->pushViewController(screen, false);
        m_screen = screen;
        settle();
        return screen;
    }
    // The strip's point `x` points from its left edge, halfway down.
    QPoint stripPoint(int x) const { return QPoint(x, page()->topScrollView->height() / 2); }
};

TEST_P(HistoryChartStrip, aDragOrTheWheelScrollsItAndAnItemThatWasOutOfViewIsPickedThen)
{
    HistoryChartViewController* screen = pushOnBoneMass();
    ScrollView* strip = page()->topScrollView;
    const int width = DeviceScreen::width();
    // The strip's content is 1140 points wide, so end is its farthest offset; a 375-point screen,
    // for example, gives 765.
    const int end = 1140 - width;
    // The strip opens scrolled to its end, which keeps the chosen item in view.
    ASSERT_EQ(strip->contentOffset().x(), end);

    // A drag to the right that starts on an item scrolls the strip back: the
    // screen's right swipe does not start there, and the item is not picked.
    dragThroughWindow(strip, QPoint(150, 0), stripPoint(60));
    advance(600);
    ASSERT_EQ(navigation()->topViewController(), screen);
    EXPECT_EQ(strip->contentOffset().x(), end - 150);
    EXPECT_EQ(page()->itemsSelecteType(), 9);

    // The wheel: a notch towards the person scrolls on, one away scrolls back.
    wheelThroughWindow(strip, QPoint(0, -120));
    // One notch of -120 moves the offset 40 points on, from end - 150 to end - 110.
    EXPECT_EQ(strip->contentOffset().x(), end - 110);
    // Thirty notches back at 40 points each cover 1200 points, more than the whole 1140, so the
    // offset stops at 0.
    for (int notch = 0; notch < 30; ++notch)
        wheelThroughWindow(strip, QPoint(0, 120));
    EXPECT_EQ(strip->contentOffset().x(), 0);
    backend().clearRequests();
    tapThroughWindow(child<QPushButton>(strip, QStringLiteral("itemBtn0")));
    settle();
    EXPECT_EQ(page()->itemsSelecteType(), 0);
    // value(0) gives an empty request instead of failing if no caption request was made.
    EXPECT_EQ(backend().requestsTo(captionPath()).value(0).queryValue(QStringLiteral("index")), QStringLiteral("1"));

    // 身体年龄 lies beyond the screen's right edge now; drags bring it in.
    QPushButton* last = child<QPushButton>(strip, QStringLiteral("itemBtn11"));
    EXPECT_GE(last->mapTo(window(), QPoint()).x(), width);
    // Each drag moves width - 60 points left from near the right edge, and the loop stops once the
    // last button's right edge is on screen, or after six drags.
    for (int drag = 0; drag < 6 && last->mapTo(window(), QPoint(last->width() - 1, 0)).x() >= width; ++drag) {
        dragThroughWindow(strip, QPoint(-(width - 60), 0), stripPoint(width - 20));
        advance(600);
    }
    // The offset stops at end, and no drag along the way picked an item.
    EXPECT_EQ(strip->contentOffset().x(), end);
    EXPECT_EQ(page()->itemsSelecteType(), 0);
    backend().clearRequests();
    tapThroughWindow(last);
    settle();
    EXPECT_EQ(page()->itemsSelecteType(), 11);
    // Item 12 asks with index 12.
    EXPECT_EQ(backend().requestsTo(captionPath()).value(0).queryValue(QStringLiteral("index")), QStringLiteral("12"));
    EXPECT_EQ(navigation()->topViewController(), screen);
    saveScreenshot(QStringLiteral("history_chart_strip_scrolled_%1").arg(GetParam()));

    // Away from the strip the right swipe still leaves the screen.
    dragThroughWindow(page()->chartView, QPoint(150, 0));
    advance(600);
    EXPECT_NE(navigation()->topViewController(), screen);
}

// Runs the strip test at three screen heights and names each run h followed by the height.
INSTANTIATE_TEST_SUITE_P(Heights, HistoryChartStrip,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight),
                                           int(DeviceScreen::kLargeHeight)),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });

class HistoryChartShare : public HistoryChartScreen {
protected:
    void SetUp() override
    {
        HistoryChartScreen::SetUp();
        // Registers the share kits and scripts the share route, so every share tap in these tests
        // gets the reply above.
        ShareTesting::registerTheKits(appDelegate());
        backend().on(sharePath(), sharePage());
    }
    // Null while no share sheet is shown, or when the sheet has another type.
    PrintAndShareMainView* sheet() const { return dynamic_cast<PrintAndShareMainView*>(ShareFlow::sheetIn(m_screen)); }
    // Opens the share sheet and taps the share item numbered `item`, then waits for the request to
    // finish.
    void share(int item)
    {
        QTest::mouseClick(child<QPushButton>(m_screen, QStringLiteral("shareBtn")), Qt::LeftButton);
        ASSERT_NE(sheet(), nullptr);
        QTest::mouseClick(child<QPushButton>(sheet(), QStringLiteral("shareItem%1").arg(item)), Qt::LeftButton);
        settle();
    }
};

TEST_F(HistoryChartShare, theChartIsSharedByItsRecordPeriodEndAndServerIndex)
{
    const struct {
        int item;
        const char* button;
        QString index;
        QString dateType;
    } cases[] = {{10, "dateTypeBtn1", QStringLiteral("11"), QStringLiteral("3")},
                 {11, "dateTypeBtn0", QStringLiteral("10"), QStringLiteral("4")},
                 {11, "dateTypeBtn3", QStringLiteral("10"), QStringLiteral("1")}};
    for (const auto& c : cases) {
        open(c.item, QDateTime(QDate(2016, 3, 7), QTime(9, 0)), QStringLiteral("900"));
        tapButton(QString::fromLatin1(c.button));
        // Sharing twice checks that each tap sends its own request with the same values.
        share(1);
        share(1);
        const auto requests = backend().requestsTo(sharePath());
        ASSERT_GE(requests.size(), 2);
        // Only the last two share requests are checked, since earlier cases added their own.
        for (const RecordedRequest& request : requests.mid(requests.size() - 2)) {
            EXPECT_EQ(request.method, QStringLiteral("POST"));
            EXPECT_EQ(request.formValue(QStringLiteral("shareType")), QStringLiteral("4"));
            EXPECT_EQ(request.formValue(QStringLiteral("recordId")), QStringLiteral("900"));
            // The end date is the opening day for every period tried.
            EXPECT_EQ(request.formValue(QStringLiteral("endDate")), QStringLiteral("2016-3-7"));
            EXPECT_EQ(request.formValue(QStringLiteral("dateType")), c.dateType);
            EXPECT_EQ(request.formValue(QStringLiteral("index")), c.index) << c.item;
        }
        // The page keeps its item.
        EXPECT_EQ(page()->itemsSelecteType(), c.item - 1);
        // The link handed to the share kit is the url returned by the share route.
        EXPECT_EQ(WeChatKit::shared().sentRecords().last().value(QStringLiteral("link")).toString(),
                  QStringLiteral("https://share.example/c/3"));
    }
    // A screen without a record sends "".
    open(1, QDateTime(), QString());
    share(0);
    EXPECT_EQ(backend().requestsTo(sharePath()).last().formValue(QStringLiteral("recordId")), QStringLiteral(""));
}

TEST_F(HistoryChartShare, theValuesAreStoredBeforeTheDeliveryAndStatusThreeOnlyAlerts)
{
    open(1);
    // The observer lives only for this test, so the callback goes when the test ends.
    QObject observer;
    QList<ShareDraft> posted;
    // The session's draft is copied at the moment of the notification, which shows the values were
    // stored before delivery.
    NotificationCenter::defaultCenter().addObserver(&observer, QString::fromLatin1(WXShareToFriend),
                                                    [&](const Notification&) { posted.append(Session::instance()->shareDraft()); });
    share(1);
    ASSERT_EQ(posted.size(), 1);
    // daycount 6 becomes the shared title, while weightchg and bagechg become the weight and
    // body-age values.
    EXPECT_EQ(posted[0].sharedTitle, 6);
    EXPECT_FLOAT_EQ(posted[0].weightShared, -1.5f);
    EXPECT_FLOAT_EQ(posted[0].bodyAgeShared, 2.f);
    // Each change is written with its sign and one decimal place; bfrchg 0 is written as +0.0%.
    EXPECT_EQ(WeChatKit::shared().sentRecords().last().value(QStringLiteral("description")).toString(),
              QStringLiteral("体重-1.5kg\n体脂率+0.0%\n身体年龄+2.0"));
    share(2);
    EXPECT_EQ(WeiboKit::shared().sentRecords().last().value(QStringLiteral("title")).toString(),
              QStringLiteral("一起悦衡 精彩人生 D6"));

    backend().clearScripts();
    // Status 3 on the share route is not treated as an expired token.
    backend().on(sharePath(), StubReply::envelope(3));
    share(0);
    // It brings a load-error alert, no login request, and no further notification.
    EXPECT_EQ(alerts(), QStringList{QStringLiteral("加载数据错误，请稍候再试！")});
    EXPECT_EQ(backend().countTo(QString::fromLatin1(BackendPath::User_LoginExt)), 0);
    // Three share requests in all: the two earlier shares and this one.
    EXPECT_EQ(backend().countTo(sharePath()), 3);
    EXPECT_EQ(posted.size(), 1);
}

TEST_F(HistoryChartShare, theUnsentChannelOnlyKeepsTheValues)
{
    open(1);
    // The title is reset first, so a 6 afterwards can only have come from this share.
    Session::instance()->setSharedTitle(0);
    // The channel's handler is called directly with a null sender; it stores the title and link
    // but hands nothing to either share kit.
    m_screen->xinhuiShareBtnClicked(nullptr);
    settle();
    EXPECT_EQ(Session::instance()->sharedTitle(), 6);
    EXPECT_EQ(Session::instance()->sharedURLStr(), QStringLiteral("https://share.example/c/3"));
    EXPECT_TRUE(WeChatKit::shared().sentRecords().isEmpty());
    EXPECT_TRUE(WeiboKit::shared().sentRecords().isEmpty());
    EXPECT_EQ(m_screen->messageToShare().mediaObject.title, QStringLiteral("一起悦衡 精彩人生 D6"));
}

TEST_F(HistoryChartShare, theSheetDimsTheChartThatFadesInAndPrintTakesTheWholeScrollContent)
{
    open(1);
    // Real animations are turned on, so the page's fade can be measured part way through.
    setAnimationsInstant(false);
    QTest::mouseClick(child<QPushButton>(m_screen, QStringLiteral("shareBtn")), Qt::LeftButton);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->property("_backgroundColor").value<QColor>(), QColor(0, 0, 0, 128));
    // The page starts almost transparent when the sheet opens and is fully opaque after 350 ms.
    EXPECT_LT(ViewStyle::alpha(page()), 0.1);
    advance(350);
    EXPECT_DOUBLE_EQ(ViewStyle::alpha(page()), 1.0);
    saveScreenshot(QStringLiteral("share_sheet_history_chart"));
    setAnimationsInstant(true);

    // Item 3 pushes the print preview.
    QTest::mouseClick(child<QPushButton>(sheet(), QStringLiteral("shareItem3")), Qt::LeftButton);
    auto* preview = qobject_cast<PrintViewController*>(m_screen->navigationController()->topViewController());
    ASSERT_NE(preview, nullptr);
    ScrollView* scroll = page()->getBottomScrollView();
    // The image height divided by its pixel ratio gives points, which must equal the full content
    // height of the bottom scroll view, not just the visible part.
    EXPECT_EQ(qRound(preview->getPrintImage().height() / preview->getPrintImage().devicePixelRatio()),
              scroll->contentView()->height());
    // The scroll view clips to its bounds again once the print image has been taken.
    EXPECT_TRUE(scroll->clipsToBounds());
    advance(1000);
    saveScreenshot(QStringLiteral("print_preview_history_chart"));
}
