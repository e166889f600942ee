// The health assessment's history-chart button: the latest girth record into
// the stored profile and onto the record screen, and each kind of failure.
#include "History/HistoryFixture.h"
#include "Measure/PlanOnMainScreen.h"

#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"

namespace {

// Path of the request the history button sends; each test scripts its replies here and reads back
// what was sent.
const QString kGirthPath = QStringLiteral("/fillrecord/getsingle");

// Mixes a number, a numeric text, a zero and a fraction, and has no calf entry, so one reply
// covers each way a value is stored. The same object is also compared with what the record screen
// receives.
QJsonObject girthRecord()
{
    return {{QStringLiteral("id"), 31},
            {QStringLiteral("created"), QStringLiteral("2016-03-01T20:10:00")},
            {QStringLiteral("lenwaist"), 85.5},
            {QStringLiteral("lenhip"), QStringLiteral("96")},
            {QStringLiteral("lenbust"), 92},
            {QStringLiteral("lenarm"), 0},
            {QStringLiteral("lenthigh"), 55.2}};
}

} // namespace

class LatestGirth : public PlanOnMainScreen {
protected:
    // The recording seam goes in after launch and before the tab click, so every record screen
    // made from the assessment page is captured.
    void SetUp() override
    {
        PlanOnMainScreen::SetUp();
        launchMain();
        m_records = std::make_shared<RecordingMeasureScreens>();
        ScreenSeams::setMeasure(m_records);
        // Opening the assessment tab asks for the last measure record. A status-0 reply with an
        // empty object gives that request an answer to wait for and adds no figures.
        backend().on(QString::fromLatin1(BackendPath::MeasureRecord_GetLastByUserId), StubReply::envelope(0, QJsonObject()));
        clickTab(1);
        waitForAnswer();
    }
    void TearDown() override
    {
        dismissAlerts();
        // Clears the seam set in SetUp before the base teardown runs.
        ScreenSeams::setMeasure(nullptr);
        PlanOnMainScreen::TearDown();
    }
    // A tap on the assessment's history-chart button, until its answer is in.
    void tapTheHistoryButton()
    {
        QTest::mouseClick(child<QPushButton>(mainScreen(), QStringLiteral("historyChartBtn")), Qt::LeftButton);
        waitForAnswer();
        // Checked after every tap, failures included: no loading view is left once the answer is
        // in.
        EXPECT_EQ(ViewTags::viewWithTag(mainScreen(), LoadingView::kTag), nullptr);
    }
    // Empty when the phone holds no profile for the id; tests dereference it only where a profile
    // is expected.
    static std::optional<UserInfoDetailModel> stored(const QString& id)
    {
        return CoreDataManager::manager()->queryUserDetailModel(id);
    }

    std::shared_ptr<RecordingMeasureScreens> m_records;
};

TEST_F(LatestGirth, theLatestRecordGoesIntoTheProfileAndOpensTheRecordScreen)
{
    backend().on(kGirthPath, StubReply::envelope(0, girthRecord()));
    tapTheHistoryButton();
    // The request goes out as a query: the viewed id, single type "0" and the session token.
    const RecordedRequest sent = backend().requestsTo(kGirthPath).first();
    EXPECT_EQ(sent.queryValue(QStringLiteral("userid")), QStringLiteral("1024"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("singletype")), QStringLiteral("0"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("ut")), Session::instance()->token());
    // Numbers as their shortest text, texts as they came, a missing one as "(null)".
    EXPECT_EQ(stored(QStringLiteral("1024"))->user_lenWaist(), QStringLiteral("85.5"));
    EXPECT_EQ(stored(QStringLiteral("1024"))->user_lenHip(), QStringLiteral("96"));
    EXPECT_EQ(stored(QStringLiteral("1024"))->user_lenArm(), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("1024"))->user_lenCalf(), QStringLiteral("(null)"));
    ASSERT_EQ(m_records->made.size(), 1);
    const RecordScreenInput input = m_records->made.first();
    EXPECT_TRUE(input.isTestLinesType);
    EXPECT_TRUE(input.isAllControllerCome);
    EXPECT_FALSE(input.isSelf);
    EXPECT_EQ(input.userID, QStringLiteral("1024"));
    // The record screen gets the reply's data object unchanged.
    EXPECT_EQ(input.testLinesDict, girthRecord());
    EXPECT_EQ(topScreen()->objectName(), QStringLiteral("recordScreen"));
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(LatestGirth, withoutARecordOrAStoredProfileTheScreenOpensAndNothingIsStored)
{
    // Status 0 with an empty data object: the screen still opens, with an empty record.
    backend().on(kGirthPath, StubReply::envelope(0, QJsonObject()));
    tapTheHistoryButton();
    ASSERT_EQ(m_records->made.size(), 1);
    EXPECT_TRUE(m_records->made.first().testLinesDict.isEmpty());
    // The stored waist stays at what a default-constructed model holds.
    EXPECT_EQ(stored(QStringLiteral("1024"))->user_lenWaist(), UserInfoDetailModel().user_lenWaist());

    // A viewed person the phone holds no profile of.
    mainScreen()->navigationController()->popViewControllerAnimated(false);
    // Id "55" has no stored profile, so even a full record is not written anywhere for it.
    Session::instance()->setCurrentID(QStringLiteral("55"));
    // Drops the empty reply queued above so the full record is the one served.
    backend().clearScripts();
    backend().on(kGirthPath, StubReply::envelope(0, girthRecord()));
    tapTheHistoryButton();
    ASSERT_EQ(m_records->made.size(), 2);
    EXPECT_EQ(m_records->made.last().userID, QStringLiteral("55"));
    EXPECT_FALSE(stored(QStringLiteral("55")).has_value());
}

TEST_F(LatestGirth, anExpiredSessionRenewsItThenAsksAgainForWhoeverIsViewedThen)
{
    // Two replies on one path are served in turn: first status 3, which sends the app to renew the
    // session, then the record.
    backend().on(kGirthPath, StubReply::envelope(3));
    backend().on(kGirthPath, StubReply::envelope(0, girthRecord()));
    backend().on(loginPath(), StubReply::json(loginAnswer(QStringLiteral("t2"))));
    // A plain click with no wait, so the viewed id can change before the renewal finishes.
    QTest::mouseClick(child<QPushButton>(mainScreen(), QStringLiteral("historyChartBtn")), Qt::LeftButton);
    // The person changes while the session is renewed.
    Session::instance()->setCurrentID(QStringLiteral("77"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_records->made.size() == 1; }, 5000));
    const QList<RecordedRequest> sent = backend().requestsTo(kGirthPath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].queryValue(QStringLiteral("userid")), QStringLiteral("1024"));
    // The repeat reads the viewed id and token again: "77" and "t2", not the "1024" and old token
    // of the first try.
    EXPECT_EQ(sent[1].queryValue(QStringLiteral("userid")), QStringLiteral("77"));
    EXPECT_EQ(sent[1].queryValue(QStringLiteral("ut")), QStringLiteral("t2"));
    EXPECT_EQ(m_records->made.first().userID, QStringLiteral("77"));
    EXPECT_EQ(stored(QStringLiteral("77"))->user_lenWaist(), QStringLiteral("85.5"));
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(LatestGirth, refusalsShowTheirTextAndFailuresNothingAndNothingOpens)
{
    // In every case no record screen opens, the main screen stays on top and the stored waist
    // keeps its earlier value; only the alert differs.
    const struct {
        const char* what;
        StubReply reply;
        QStringList alerts;
    } cases[] = {
        {"refused with a text", StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("用户不存在！")),
         {QStringLiteral("用户不存在！")}},
        {"refused without one", StubReply::envelope(1), {QStringLiteral("数据请求错误！请稍候再试！")}},
        {"connection lost", StubReply::dropConnection(), {}},
        {"not JSON", StubReply::raw(200, "application/json", "{\"status\": 0, \"data\":"), {}},
    };
    // Read once before the loop; every case is compared with this value.
    const QString waistBefore = stored(QStringLiteral("1024"))->user_lenWaist();
    for (const auto& c : cases) {
        // Clears the previous case's reply so only this case's reply is scripted.
        backend().clearScripts();
        backend().on(kGirthPath, c.reply);
        tapTheHistoryButton();
        EXPECT_EQ(alertMessages(), c.alerts) << c.what;
        EXPECT_TRUE(m_records->made.isEmpty()) << c.what;
        EXPECT_EQ(topScreen(), mainScreen()) << c.what;
        EXPECT_EQ(stored(QStringLiteral("1024"))->user_lenWaist(), waistBefore) << c.what;
        // Closes this case's alert so the next case's check starts from an empty list.
        dismissAlerts();
    }
}
