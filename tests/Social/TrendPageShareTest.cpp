// The trend page's share and print, driven through the seam the page calls,
// on a stand-in page against the stub backend.
#include "support/BackendTestCase.h"
#include "support/ScopedTimeZone.h"
#include "support/ShareTesting.h"
#include "support/UiTestCase.h"

#include "App/AppDelegate.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/ShareFlow.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "Social/PrintAndShareMainView.h"
#include "Social/PrintViewController.h"
#include "Social/TrendPageShare.h"
#include "platform/AlertView.h"
#include "platform/DeviceScreen.h"
#include "platform/NotificationCenter.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/ShareKits.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QPushButton>
#include <QTest>


namespace {

// Only the URL's path is kept, since the stub backend scripts and counts requests by path.
QString chartSharePath()
{
    return NetworkURLManager::getPrintSharedHistroyDataViewURL().path();
}

using ShareTesting::alerts;
using ShareTesting::dismissAlerts;

} // namespace

class TrendPageShareTest : public UiBackendTestCase {
protected:
    // Each test starts logged in as 1024, shows user 77 and holds token tok. mainView is a
    // 700-point-high panel at y 64, as wide as the screen, on a bare page.
    void SetUp() override
    {
        UiBackendTestCase::SetUp();
        Session::instance()->setCurrentLoginID(QStringLiteral("1024"));
        Session::instance()->setCurrentID(QStringLiteral("77"));
        Session::instance()->setToken(QStringLiteral("tok"));
        ShareTesting::registerTheKits(appDelegate());
        m_page = new ViewController;
        m_page->setObjectName(QStringLiteral("HistoryDataViewController"));
        showRoot(m_page);
        m_mainView = new QWidget(m_page);
        m_mainView->setObjectName(QStringLiteral("mainView"));
        ViewStyle::setBackgroundColor(m_mainView, QColor(230, 240, 250));
        m_mainView->setGeometry(0, 64, DeviceScreen::width(), 700);
        m_mainView->show();
    }
    void TearDown() override
    {
        // Alerts left by a failing case are closed before the base fixture tears down.
        dismissAlerts();
        UiBackendTestCase::TearDown();
    }

    // The input as the page hands it: every period ends on 7 March 2016.
    TrendShareInput input(int selectType, int descripType, bool isSelf = false) const
    {
        // 10:00 on the end day; only the date reaches the request, as enddate 2016-3-7.
        const QDateTime end(QDate(2016, 3, 7), QTime(10, 0));
        TrendShareInput in;
        in.page = m_page;
        in.mainView = m_mainView;
        in.isSelf = isSelf;
        in.selectType = selectType;
        in.descripType = descripType;
        // Whichever period selectType picks, its end date is the same.
        in.weekEndDate = in.monthEndData = in.seasonEndDate = in.yearEndDate = end;
        return in;
    }
    void present(const TrendShareInput& in) { ScreenSeams::social()->presentTrendPrintAndShareView(in); }
    // Null when ShareFlow finds no sheet on the page, as after a failed share.
    PrintAndShareMainView* sheet() const { return dynamic_cast<PrintAndShareMainView*>(ShareFlow::sheetIn(m_page)); }
    void tapItem(int item)
    {
        ASSERT_NE(sheet(), nullptr);
        QTest::mouseClick(child<QPushButton>(sheet(), QStringLiteral("shareItem%1").arg(item)), Qt::LeftButton);
        // A tap that sends a request puts up the loading view. Waiting up to 5 s for it to go lets
        // the reply, success or failure, be handled before the checks run.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !ViewTags::viewWithTag(m_page, LoadingView::kTag); }, 5000));
    }
    void shareWith(const StubReply& reply, int item, const TrendShareInput& in)
    {
        // Scripts are cleared first so each share is answered by this call's reply, not by an
        // earlier case's.
        backend().clearScripts();
        backend().on(chartSharePath(), reply);
        present(in);
        tapItem(item);
    }

    QPointer<ViewController> m_page;
    QPointer<QWidget> m_mainView;
    ScopedTimeZone m_zone{"Asia/Shanghai"};
};

TEST_F(TrendPageShareTest, eachPeriodAndIndexAsksForItsWindowOfTheUserShown)
{
    // Each start counts back from 7 March 2016: the week 6 days to 2016-3-1, the month 30 days to
    // 2016-2-6 across February's 29 days, the quarter 90 days to 2015-12-8, and the year 365 days
    // to 2015-3-8. Dates carry no leading zeros. The user is the shown 77 unless isSelf, which
    // gives the logged-in 1024.
    const struct {
        int selectType;
        int descripType;
        bool isSelf;
        const char* granularity;
        const char* start;
        const char* index;
        const char* user;
    } cases[] = {
        {0, 0, false, "week", "2016-3-1", "weight", "77"},
        {1, 2, false, "month", "2016-2-6", "bodyfatrate", "77"},
        {2, 9, false, "quarter", "2015-12-8", "bonemass", "77"},
        {3, 11, true, "year", "2015-3-8", "physicalage", "1024"},
    };
    for (const auto& c : cases) {
        // A reply carrying errorcode 12 is expected to raise no alert, so only the request is
        // checked.
        shareWith(StubReply::envelope(0, QJsonObject{{QStringLiteral("errorcode"), 12}}), 1,
                  input(c.selectType, c.descripType, c.isSelf));
        // last() is this case's request whether or not earlier ones are still recorded.
        const RecordedRequest request = backend().requestsTo(chartSharePath()).last();
        EXPECT_EQ(request.method, QStringLiteral("GET"));
        EXPECT_EQ(request.queryValue(QStringLiteral("timegranularity")), QLatin1String(c.granularity));
        EXPECT_EQ(request.queryValue(QStringLiteral("startdate")), QLatin1String(c.start)) << c.granularity;
        EXPECT_EQ(request.queryValue(QStringLiteral("enddate")), QStringLiteral("2016-3-7"));
        EXPECT_EQ(request.queryValue(QStringLiteral("queryindex")), QLatin1String(c.index));
        EXPECT_EQ(request.queryValue(QStringLiteral("userid")), QLatin1String(c.user));
        EXPECT_EQ(request.queryValue(QStringLiteral("ut")), QStringLiteral("tok"));
        EXPECT_TRUE(alerts().isEmpty());
    }
}

TEST_F(TrendPageShareTest, failuresShowTheirTextAndSendNothing)
{
    const QString noData = QStringLiteral("您当前没有测量数据，请上秤测量！");
    // Each failure shows exactly one alert and leaves no sheet. Status 3 gives the no-data text
    // without a re-login request, errorcode 9 on the Weibo item gives its own text, errorcode 10
    // the unknown-error text, and a dropped connection the network text.
    const struct {
        const char* what;
        StubReply reply;
        int item;
        QString alert;
    } cases[] = {
        {"status 3, no re-login", StubReply::envelope(3), 1, noData},
        {"no goal date on Weibo", StubReply::envelope(0, QJsonObject{{QStringLiteral("errorcode"), 9}}), 2,
         QStringLiteral("没有设置完成时间！")},
        {"unknown", StubReply::envelope(0, QJsonObject{{QStringLiteral("errorcode"), 10}}), 0, QStringLiteral("抱歉，未知错误！")},
        {"no answer", StubReply::dropConnection(), 1, QStringLiteral("网络请求失败，请检查您的网络设置！")},
    };
    for (const auto& c : cases) {
        shareWith(c.reply, c.item, input(0, 0));
        EXPECT_EQ(alerts(), QStringList{c.alert}) << c.what;
        EXPECT_EQ(sheet(), nullptr) << c.what;
        // Closed each pass so the next case's alert list holds only its own.
        dismissAlerts();
    }
    EXPECT_EQ(backend().countTo(QString::fromLatin1(BackendPath::User_LoginExt)), 0);
    EXPECT_TRUE(WeChatKit::shared().sentRecords().isEmpty());
    EXPECT_TRUE(WeiboKit::shared().sentRecords().isEmpty());
}

TEST_F(TrendPageShareTest, aShareNeverCarriesTheFiguresOfAnEarlierOne)
{
    // An earlier share of another user left its figures.
    Session::instance()->setSharedTitle(400);
    // These Session figures must not appear. A reply with only a url shares title D0 and zero
    // changes, each signed with one decimal.
    Session::instance()->setWeightShared(-9.5f);
    Session::instance()->setBodyFatRateShared(3.f);
    Session::instance()->setBodyAgeShared(-4.f);
    const QJsonObject page{{QStringLiteral("errorcode"), 0}, {QStringLiteral("url"), QStringLiteral("https://s.example/c/1")}};
    shareWith(StubReply::envelope(0, page), 0, input(1, 0));
    ASSERT_EQ(WeChatKit::shared().sentRecords().size(), 1);
    QJsonObject sent = WeChatKit::shared().sentRecords().last();
    // Item 0 sends to WeChat with scene 1.
    EXPECT_EQ(sent.value(QStringLiteral("scene")).toInt(), 1);
    EXPECT_EQ(sent.value(QStringLiteral("link")).toString(), QStringLiteral("https://s.example/c/1"));
    EXPECT_EQ(sent.value(QStringLiteral("title")).toString(), QStringLiteral("一起悦衡 精彩人生 D0"));
    EXPECT_EQ(sent.value(QStringLiteral("description")).toString(), QStringLiteral("体重+0.0kg\n体脂率+0.0%\n身体年龄+0.0"));

    // Its own figures when the reply has them, to Weibo here.
    QJsonObject withFigures = page;
    // daycount 30 gives D30, and weightchg −1.5, bfrchg 0 and bagechg 2 print as -1.5kg, +0.0% and
    // +2.0.
    withFigures.insert(QStringLiteral("daycount"), 30);
    withFigures.insert(QStringLiteral("weightchg"), -1.5);
    withFigures.insert(QStringLiteral("bfrchg"), 0);
    withFigures.insert(QStringLiteral("bagechg"), 2);
    shareWith(StubReply::envelope(0, withFigures), 2, input(1, 0));
    ASSERT_EQ(WeiboKit::shared().sentRecords().size(), 1);
    sent = WeiboKit::shared().sentRecords().last();
    EXPECT_EQ(sent.value(QStringLiteral("title")).toString(), QStringLiteral("一起悦衡 精彩人生 D30"));
    EXPECT_EQ(sent.value(QStringLiteral("description")).toString(), QStringLiteral("体重-1.5kg\n体脂率+0.0%\n身体年龄+2.0"));
    // The page's TrendPageShare keeps the url from the last reply in its message.
    EXPECT_EQ(TrendPageShare::of(m_page)->messageToShare().mediaObject.webpageUrl, QStringLiteral("https://s.example/c/1"));
}

TEST_F(TrendPageShareTest, theSheetShowsAtOnceWhileTheChartFadesInAndPrintTakesTheWholePage)
{
    // The sheet is opaque at once, while mainView starts almost transparent and is fully shown
    // after 350 ms. Item 3 pushes a PrintViewController whose image is the screen's width by
    // mainView's 700, at a pixel ratio of 1.
    setAnimationsInstant(false);
    present(input(0, 0));
    ASSERT_NE(sheet(), nullptr);
    EXPECT_DOUBLE_EQ(ViewStyle::alpha(sheet()), 1.0);
    EXPECT_LT(ViewStyle::alpha(m_mainView), 0.1);
    advance(350);
    EXPECT_DOUBLE_EQ(ViewStyle::alpha(m_mainView), 1.0);
    saveScreenshot(QStringLiteral("share_sheet_trend_page"));

    tapItem(3);
    auto* preview = qobject_cast<PrintViewController*>(navigation()->topViewController());
    ASSERT_NE(preview, nullptr);
    // The screen's width by the page's height, one pixel per point.
    EXPECT_EQ(preview->getPrintImage().size(), QSize(DeviceScreen::width(), 700));
    EXPECT_EQ(preview->getPrintImage().devicePixelRatio(), 1.0);
}
