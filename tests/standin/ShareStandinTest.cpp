// The share routes of the stand-in, and a share from the app's main screen
// against it through the WeChat and Weibo stand-in windows.
#include "AppStandinFixture.h"

#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/ShareFlow.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "Social/PrintAndShareMainView.h"
#include "platform/PlatformClock.h"
#include "platform/ShareKits.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// The answer's "data" object, or an empty object when it is missing or not an object.
QJsonObject dataOf(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("data")).toObject();
}

// A plain GET of a page: its content type and body.
std::pair<QByteArray, QByteArray> fetch(const QString& url)
{
    // A manager of its own per call, so the fetch does not depend on any fixture's network state.
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    // On timeout the expectation fails, yet the reply is still read, giving an empty type and
    // body.
    EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, kAnswerWaitMs));
    const auto result = std::pair{reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
    // The reply is deleted at once, before the manager that made it goes out of scope.
    delete reply;
    return result;
}

} // namespace

class ShareStandin : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        // Logs in the demo account and seeds its history; the day count, figures and chart windows
        // below depend on that history.
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
        ASSERT_TRUE(backend().seedDemoHistory(demoId()));
    }
    QString me() const { return QString::number(demoId()); }
    // Every share type goes through this one POST route; which fields it needs depends on
    // shareType.
    QJsonObject invoke(const QVariantMap& fields) { return post("/Share/Invoke", fields); }
    QJsonObject chart(const QString& start, const QString& end, const QString& index = QStringLiteral("weight"),
                      const QString& granularity = QStringLiteral("week"), const QString& user = QString())
    {
        // A null user means the demo account; an empty or non-numeric string passed in is sent as
        // it is, so tests can pass bad ids.
        return get("/MeasureRecord/ShareChart", {{QStringLiteral("userid"), user.isNull() ? me() : user},
                                                 {QStringLiteral("timegranularity"), granularity},
                                                 {QStringLiteral("queryindex"), index},
                                                 {QStringLiteral("startdate"), start},
                                                 {QStringLiteral("enddate"), end}});
    }
};

TEST_F(ShareStandin, aSharePageCarriesTheFiguresAndIsServedUnderItsUnguessableLink)
{
    const QJsonObject answer = invoke({{QStringLiteral("shareType"), QStringLiteral("1")}, {QStringLiteral("userId"), me()}});
    ASSERT_EQ(ReplyEnvelope::status(answer), 0);
    const QJsonObject data = dataOf(answer);
    // toInt(-1) makes a missing errorcode fail the check instead of reading as 0.
    EXPECT_EQ(data.value(QStringLiteral("errorcode")).toInt(-1), 0);
    // More than 300 days, which only the seeded history gives.
    EXPECT_GT(data.value(QStringLiteral("daycount")).toInt(), 300);
    for (const char* key : {"weightchg", "bfrchg", "bagechg"})
        EXPECT_TRUE(data.value(QLatin1String(key)).isDouble()) << key;
    const QString url = data.value(QStringLiteral("url")).toString();
    // The link must end in /share/ followed by exactly 32 lower-case hexadecimal digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/share/[0-9a-f]{32}$")).match(url).hasMatch()) << url.toStdString();

    const auto [type, body] = fetch(url);
    EXPECT_EQ(type, QByteArray("text/html; charset=utf-8"));
    // The page's title carries the same day count the answer gave.
    EXPECT_TRUE(QString::fromUtf8(body).contains(
        QStringLiteral("一起悦衡 精彩人生 D%1").arg(data.value(QStringLiteral("daycount")).toInt())));
    // Another id is not a page.
    EXPECT_TRUE(fetch(url.left(url.size() - 1) + (url.endsWith(u'0') ? u'1' : u'0')).second.contains("没有这个分享"));

    // The charts' windows, by the history chart and by the trend page.
    const QDate today = PlatformClock::instance().now().date();
    const QString end = QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day());
    // A chart share with an empty record id; its window must span no more than 30 days.
    const QJsonObject window = invoke({{QStringLiteral("shareType"), QStringLiteral("4")},
                                       {QStringLiteral("recordId"), QStringLiteral("")},
                                       {QStringLiteral("endDate"), end},
                                       {QStringLiteral("dateType"), QStringLiteral("3")},
                                       {QStringLiteral("index"), QStringLiteral("11")}});
    EXPECT_EQ(dataOf(window).value(QStringLiteral("errorcode")).toInt(-1), 0);
    EXPECT_LE(dataOf(window).value(QStringLiteral("daycount")).toInt(), 30);
    // The start is 30 days back, in the same unpadded form as the end date.
    const QJsonObject trend = chart(today.addDays(-30).toString(QStringLiteral("yyyy-M-d")), end, QStringLiteral("physicalage"),
                                    QStringLiteral("month"));
    EXPECT_EQ(dataOf(trend).value(QStringLiteral("errorcode")).toInt(-1), 0);
    EXPECT_FALSE(dataOf(trend).value(QStringLiteral("url")).toString().isEmpty());
}

TEST_F(ShareStandin, refusesWhatItCannotAnswer)
{
    // Two levels of refusal: errorOf reads the envelope's "error", codeOf the "errorcode" inside
    // "data", with -1 when it is missing.
    const auto errorOf = [](const QJsonObject& answer) { return answer.value(QStringLiteral("error")).toInt(); };
    const auto codeOf = [](const QJsonObject& answer) { return dataOf(answer).value(QStringLiteral("errorcode")).toInt(-1); };
    // No goal was set for the demo account.
    EXPECT_EQ(codeOf(invoke({{QStringLiteral("shareType"), QStringLiteral("2")}, {QStringLiteral("userId"), me()}})), 9);
    // Share type 7 is answered inside the data with errorcode 10, not refused at the envelope.
    EXPECT_EQ(codeOf(invoke({{QStringLiteral("shareType"), QStringLiteral("7")}, {QStringLiteral("userId"), me()}})), 10);
    // A shareType or user id that is not a number is refused with 1001 before any lookup.
    EXPECT_EQ(errorOf(invoke({{QStringLiteral("shareType"), QStringLiteral("one")}, {QStringLiteral("userId"), me()}})), 1001);
    EXPECT_EQ(errorOf(invoke({{QStringLiteral("shareType"), QStringLiteral("1")}, {QStringLiteral("userId"), QStringLiteral("x1")}})),
              1001);
    // A fresh account the demo user does not own: both the share route and the chart route refuse
    // it with 2003.
    const qint64 stranger = backend().store().createAccount(QStringLiteral("13900000009"), QByteArray("x"));
    EXPECT_EQ(errorOf(invoke({{QStringLiteral("shareType"), QStringLiteral("1")}, {QStringLiteral("userId"), QString::number(stranger)}})),
              2003);
    EXPECT_EQ(errorOf(chart(QStringLiteral("2016-3-1"), QStringLiteral("2016-3-7"), QStringLiteral("weight"),
                            QStringLiteral("week"), QString::number(stranger))),
              2003);

    // Each answer is fetched when the array is built; the loop below only checks them.
    const struct {
        const char* what;
        QJsonObject answer;
    } badParameters[] = {
        {"a date that is none", chart(QStringLiteral("2016-2-30"), QStringLiteral("2016-3-7"))},
        {"a start after the end", chart(QStringLiteral("2016-3-8"), QStringLiteral("2016-3-7"))},
        {"an unknown index", chart(QStringLiteral("2016-3-1"), QStringLiteral("2016-3-7"), QStringLiteral("height"))},
        {"an unknown period", chart(QStringLiteral("2016-3-1"), QStringLiteral("2016-3-7"), QStringLiteral("weight"), QStringLiteral("day"))},
        {"a user id of letters", chart(QStringLiteral("2016-3-1"), QStringLiteral("2016-3-7"), QStringLiteral("weight"),
                                       QStringLiteral("week"), QStringLiteral("abc"))},
        {"a chart type beyond four", invoke({{QStringLiteral("shareType"), QStringLiteral("4")},
                                             {QStringLiteral("endDate"), QStringLiteral("2016-3-7")},
                                             {QStringLiteral("dateType"), QStringLiteral("5")},
                                             {QStringLiteral("index"), QStringLiteral("1")}})},
    };
    for (const auto& c : badParameters)
        EXPECT_EQ(errorOf(c.answer), 1001) << c.what;

    // A window without kept weighings: a failure with its message.
    const QJsonObject empty = chart(QStringLiteral("2000-1-1"), QStringLiteral("2000-1-7"));
    // An empty window is not a parameter error: it is answered with status 1 and a message instead
    // of an error code.
    EXPECT_EQ(ReplyEnvelope::status(empty), 1);
    EXPECT_EQ(empty.value(QStringLiteral("error_message")).toString(), QStringLiteral("您当前没有测量数据，请上秤测量！"));
}

// The app launched against the stand-in, logged in as the demo account.
class ShareAgainstStandin : public AppStandinFixture {
protected:
    // The demo account gets its history before the app launches, so the home screen has figures to
    // share.
    void seed() override { ASSERT_TRUE(m_standin->seedDemoHistory(m_demoId)); }
    void TearDown() override
    {
        // Alerts left open by a failed step are dismissed before the base teardown.
        dismissAlerts();
        AppStandinFixture::TearDown();
    }
    // Opens the share sheet from the home view's "addUserBtn", picks item `item` (1 leads to
    // WeChat, 2 to Weibo in the test below) and waits until the loading view is gone.
    void shareFromHome(int item)
    {
        QTest::mouseClick(child<QPushButton>(mainScreen()->getHomeMainV(), QStringLiteral("addUserBtn")), Qt::LeftButton);
        auto* sheet = dynamic_cast<QWidget*>(ShareFlow::sheetIn(mainScreen()));
        ASSERT_NE(sheet, nullptr);
        QTest::mouseClick(child<QPushButton>(sheet, QStringLiteral("shareItem%1").arg(item)), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !ViewTags::viewWithTag(mainScreen(), LoadingView::kTag); }, kAnswerWaitMs));
    }
};

TEST_F(ShareAgainstStandin, aHomeShareReachesTheFriendAndASecondWeiboShareCarriesTheToken)
{
    logIn(QString::fromLatin1(kDemoPhone), QString::fromLatin1(kDemoPassword));
    ASSERT_TRUE(QTest::qWaitFor([this] { return mainScreen() != nullptr; }, kAnswerWaitMs));
    // Alerts shown after login are dismissed, so alertMessages() below holds only the share's own.
    waitForAnswer();
    dismissAlerts();

    shareFromHome(1);
    QWidget* weChat = WeChatKit::shared().appWindow();
    // When no window opened, the alerts shown instead are printed.
    ASSERT_NE(weChat, nullptr) << alertMessages().join(u'|').toStdString();
    EXPECT_TRUE(child<QLabel>(weChat, QStringLiteral("titleLabel"))->text().startsWith(QStringLiteral("一起悦衡 精彩人生 D")));
    EXPECT_TRUE(child<QLabel>(weChat, QStringLiteral("descriptionLabel"))->text().contains(QStringLiteral("体脂率")));
    EXPECT_TRUE(child<QLabel>(weChat, QStringLiteral("linkLabel"))->text().startsWith(m_standin->baseURL() + QStringLiteral("/share/")));
    UiTestCase::saveScreenshotOf(weChat, QStringLiteral("share_wechat_window"));
    QTest::mouseClick(child<QPushButton>(weChat, QStringLiteral("sendBtn")), Qt::LeftButton);
    // Exactly one alert, the success message, must follow sending.
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("亲，恭喜您，分享成功！")});
    dismissAlerts();

    // Two Weibo shares in a row: the last sent record marks the token as sent only on the second
    // round.
    for (int round = 0; round < 2; ++round) {
        shareFromHome(2);
        QWidget* weibo = WeiboKit::shared().appWindow();
        ASSERT_NE(weibo, nullptr);
        if (round == 0)
            UiTestCase::saveScreenshotOf(weibo, QStringLiteral("share_weibo_window"));
        EXPECT_EQ(WeiboKit::shared().sentRecords().last().value(QStringLiteral("tokenSent")).toBool(), round == 1);
        QTest::mouseClick(child<QPushButton>(weibo, QStringLiteral("sendBtn")), Qt::LeftButton);
        EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("亲，恭喜您，分享成功！")});
        dismissAlerts();
    }
    saveScreenshot(QStringLiteral("share_home_after_weibo"));
}
