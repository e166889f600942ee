/*
 * Drives the history screen's delete flow end to end against the stub backend. Each test opens the
 * screen through the HistoryList fixture, enters edit mode, ticks rows and taps delete, then
 * checks the recorded request, the list reloads, alerts and log lines. The HistoryDelete fixture
 * adds two helpers: openOn waits until both lists hold their three served rows, and deleteRows
 * performs the finger sequence. openOn must run before deleteRows, because deleteRows needs the
 * rows' cells. The later tests use the base fixture and cover how a row tap opens the record
 * screen, including the re-login retry, the missing-id path and the refused fetch.
 */
#include "HistoryFixture.h"
#include "PublicClasses/State/Session.h"

namespace {

// Log text the assertions search for to tell whether a successful delete also refreshed the health
// assessment; only the body-list case expects it.
const QString kAssessmentRefreshed = QStringLiteral("refreshing the health assessment after a delete");

} // namespace

// Ticks rows of the visible list in edit mode and taps delete.
class HistoryDelete : public HistoryList {
protected:
    // Runs after the base SetUp, so the current ID 555 replaces the base's 1024 while the login ID
    // stays 1024; the delete's userid header must then read 555.
    void SetUp() override
    {
        HistoryList::SetUp();
        // The viewed user, which the delete names in its header.
        Session::instance()->setCurrentID(QStringLiteral("555"));
        serve(bodyPath(), measurements(3));
        serve(girthPath(), girths(3));
    }
    // Always opens as account 1024 from the settings row, on tab 1 for the girth list or tab 0 for
    // the body list. It waits for both lists because each case later checks that the list it did
    // not touch still holds its 3 rows.
    UserWeightHistoryMianView* openOn(bool girthTab)
    {
        open(QStringLiteral("1024"), true, girthTab ? 1 : 0);
        UserWeightHistoryMianView* list = girthTab ? girthList() : bodyList();
        EXPECT_TRUE(waitForRows(bodyList(), 3));
        EXPECT_TRUE(waitForRows(girthList(), 3));
        return list;
    }
    // Edit mode comes first: the tick marks are only shown once the edit slides have ended, which
    // toggleEditMode waits out.
    void deleteRows(UserWeightHistoryMianView* list, const QList<int>& rows)
    {
        toggleEditMode();
        // Each row's tick, then delete, as a finger presses them.
        for (int row : rows)
            tapThroughWindow(cellAt(list, row)->selecteImageView);
        // Each tick reloads the rows: the list stays where it is.
        EXPECT_EQ(list->tableView()->contentOffset(), QPoint(0, 0));
        tapThroughWindow(deleteButton());
    }
};

// Table-driven. The body case ticks rows 0 and 2 of measurements(3), whose ids start at 101, so
// the form carries 101 and 103. The girth case ticks row 1 of girths(3), whose ids start at 501,
// giving 502. Both forms end with isValid=0.
TEST_F(HistoryDelete, theTickedRecordsOfEitherListGoInOneFormAndOnlyThatListReloads)
{
    const struct {
        bool girth;
        QString path;
        QStringList ids;
        QByteArray body;
        bool refreshesAssessment;
    } cases[] = {
        {false, bodyDeletePath(), {"101", "103"}, "recordId=101&recordId=103&isValid=0", true},
        {true, girthDeletePath(), {"502"}, "recordId=502&isValid=0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The request log is cleared per case, so index 0 below is this case's delete and the
        // list-path counts start from zero before the fresh open.
        backend().clearRequests();
        backend().on(c.path, StubReply::envelope(0, QStringLiteral("操作成功")));
        LogCapture log;
        UserWeightHistoryMianView* list = openOn(c.girth);
        UserWeightHistoryMianView* other = c.girth ? bodyList() : girthList();
        deleteRows(list, c.girth ? QList<int>{1} : QList<int>{0, 2});
        // Edit mode ends at once; the request took the ticks before that.
        EXPECT_EQ(editButton()->text(), QStringLiteral("编辑"));
        EXPECT_FALSE(list->isEdite());
        ASSERT_TRUE(backend().waitForRequestsTo(c.path, 1));
        const RecordedRequest sent = backend().requestsTo(c.path).value(0);
        EXPECT_EQ(sent.method, QStringLiteral("POST"));
        EXPECT_EQ(sent.body, c.body);
        EXPECT_EQ(sent.formValues(QStringLiteral("recordId")), c.ids);
        EXPECT_EQ(sent.header("userid"), QByteArray("555"));
        EXPECT_EQ(sent.header("ut"), QByteArray("tok"));
        EXPECT_TRUE(sent.hasHeader("version"));

        // Success: the list starts again from page 1; the other stays.
        const QString listPath = c.girth ? girthPath() : bodyPath();
        // Two requests to the ticked list's path: the page 1 from opening and the reload after
        // success, which must ask for page 1 again.
        ASSERT_TRUE(backend().waitForRequestsTo(listPath, 2));
        EXPECT_EQ(backend().requestsTo(listPath).value(1).queryValue(QStringLiteral("currentpage")), QStringLiteral("1"));
        ASSERT_TRUE(waitForRows(list, 3));
        // The untouched list was fetched once, when the screen opened, and never again.
        EXPECT_EQ(backend().countTo(c.girth ? bodyPath() : girthPath()), 1);
        EXPECT_EQ(other->userDataArr().size(), 3);
        EXPECT_EQ(log.contains(kAssessmentRefreshed), c.refreshesAssessment);
        // After the reload every tick is cleared, one 0 per row.
        EXPECT_EQ(list->getSelectedArr(), (QStringList{"0", "0", "0"}));
        EXPECT_TRUE(alertMessages().isEmpty());
    }
}

// A reply that does not say the records were deleted is never taken for a
// success: no reload, no assessment refresh, every tick cleared.
TEST_F(HistoryDelete, aReplyWithoutASuccessStatusIsAnErrorAndOnlyNoAnswerBlamesTheNetwork)
{
    // Every case uses the same body list, opened once before the loop; each round re-enters edit
    // mode, ticks row 1 and expects the alert in the last column. A non-JSON reply, a missing or
    // non-numeric status, or HTTP 500 even with status 0 all give the generic failure text. A
    // refusal shows the server's own message, and only the dropped connection gives the network
    // message.
    const struct {
        const char* name;
        StubReply reply;
        QString alert;
    } cases[] = {
        {"not JSON", StubReply::html("<html>ok</html>"), QStringLiteral("请求失败，请稍候再试！")},
        {"no status", StubReply::json(QJsonObject{{QStringLiteral("data"), QStringLiteral("ok")}}),
         QStringLiteral("请求失败，请稍候再试！")},
        {"status not a number", StubReply::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}}),
         QStringLiteral("请求失败，请稍候再试！")},
        {"HTTP 500", StubReply::json(QJsonObject{{QStringLiteral("status"), 0}}, 500), QStringLiteral("请求失败，请稍候再试！")},
        {"server refuses", StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("记录不存在！")),
         QStringLiteral("记录不存在！")},
        {"connection dropped", StubReply::dropConnection(), QStringLiteral("网络请求失败，请检查您的网络设置！")},
    };
    UserWeightHistoryMianView* list = openOn(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripts are replaced per case so the delete path answers with only this case's reply;
        // the body path is served again because clearScripts removed it.
        backend().clearScripts();
        serve(bodyPath(), measurements(3));
        backend().on(bodyDeletePath(), c.reply);
        // Page fetches so far; a failed delete must not add a reload to this count.
        const int pagesBefore = backend().countTo(bodyPath());
        LogCapture log;
        deleteRows(list, {1});
        ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
        EXPECT_EQ(alertMessages(), QStringList{c.alert});
        EXPECT_EQ(list->getSelectedArr(), (QStringList{"0", "0", "0"}));
        EXPECT_EQ(list->userDataArr().size(), 3);
        // A short real wait gives any wrongly scheduled reload the chance to reach the backend
        // before the count is compared.
        QTest::qWait(20);
        EXPECT_EQ(backend().countTo(bodyPath()), pagesBefore);
        EXPECT_FALSE(log.contains(kAssessmentRefreshed));
        dismissAlerts();
        // Lets the edit bar finish sliding out after the failure, so the next round's
        // toggleEditMode starts from a closed edit mode.
        advance(UserTestHistoryViewController::kEditBarSlideMs + kFrame);
    }
}

// The first page fetch answers status 3. The screen then logs in once with the stored credentials,
// takes the new token and fetches page 1 again with it. The delete is then scripted the same way:
// status 3 first, then success.
TEST_F(HistoryDelete, anExpiredTokenReLogsInThenThePageAndTheDeleteAreSentAgain)
{
    backend().clearScripts();
    serve(girthPath(), girths(0));
    const QJsonArray rows = measurements(3);
    int pageCalls = 0;
    // pageCalls counts body-page requests, so only the first one returns the status-3 envelope;
    // later calls page the three rows normally.
    backend().on(bodyPath(), [&](const RecordedRequest& request) {
        return ++pageCalls == 1 ? StubReply::envelope(3) : page(rows, request);
    });
    backend().on(loginPath(), StubReply::json(QJsonObject{
                                  {QStringLiteral("status"), 0},
                                  {QStringLiteral("token"), QStringLiteral("tok-new")},
                                  {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), 1024},
                                                                       {QStringLiteral("username"), QStringLiteral("张三")}}}}));
    open();
    ASSERT_TRUE(waitForRows(bodyList(), 3));
    ASSERT_EQ(backend().countTo(bodyPath()), 2);
    EXPECT_EQ(backend().requestsTo(bodyPath()).value(1).queryValue(QStringLiteral("ut")), QStringLiteral("tok-new"));
    EXPECT_EQ(backend().requestsTo(bodyPath()).value(1).queryValue(QStringLiteral("currentpage")), QStringLiteral("1"));
    EXPECT_EQ(backend().countTo(loginPath()), 1);

    // Two scripts on one path answer successive requests in order, so the first delete sees status
    // 3 and the retry sees 0.
    backend().on(bodyDeletePath(), StubReply::envelope(3));
    backend().on(bodyDeletePath(), StubReply::envelope(0));
    deleteRows(bodyList(), {2});
    ASSERT_TRUE(backend().waitForRequestsTo(bodyDeletePath(), 2));
    const auto deletes = backend().requestsTo(bodyDeletePath());
    // Row 2 of measurements(3) has id 103, and the retry carries the refreshed token.
    EXPECT_EQ(deletes[1].formValues(QStringLiteral("recordId")), QStringList{QStringLiteral("103")});
    EXPECT_EQ(deletes[1].header("ut"), QByteArray("tok-new"));
    ASSERT_TRUE(backend().waitForRequestsTo(bodyPath(), 3));
    // The delete's re-login is the second login overall, and the reload after success is the third
    // body-page request.
    EXPECT_EQ(backend().countTo(loginPath()), 2);
    EXPECT_TRUE(alertMessages().isEmpty());
}

// Opening records ------------------------------------------------------------------

TEST_F(HistoryList, aGirthRowOpensAtOnceAsTheUsersOwnOnlyFromTheSettingsRow)
{
    serve(bodyPath(), measurements(1));
    serve(girthPath(), girths(2));
    // From the settings row the record counts as the user's own, from elsewhere it does not, even
    // though the user ID is the login's 1024 both times.
    for (bool fromSettings : {true, false}) {
        SCOPED_TRACE(fromSettings);
        m_records->made.clear();
        open(QStringLiteral("1024"), fromSettings, 1);
        ASSERT_TRUE(waitForRows(girthList(), 2));
        // Row 1 of girths(2) has id 502; girth rows open straight from the row data, so nothing
        // reaches the record path.
        tapRow(girthList(), 1);
        ASSERT_EQ(m_records->made.size(), 1);
        const RecordScreenInput& input = m_records->made[0];
        EXPECT_TRUE(input.isTestLinesType);
        EXPECT_FALSE(input.isAllControllerCome);
        EXPECT_EQ(input.isSelf, fromSettings);
        EXPECT_EQ(input.userID, QStringLiteral("1024"));
        EXPECT_EQ(input.testLinesDict, girths(2)[1].toObject());
        EXPECT_EQ(navigation()->topViewController()->objectName(), QStringLiteral("recordScreen"));
        EXPECT_EQ(backend().countTo(recordPath()), 0);
    }
}

// Three rows: ids 101 and 102, then a row whose id is an empty string. The record fetch first
// answers status 3, forcing a re-login, then returns id 102 with a weight of 66.6 instead of the
// listed 65.3. That shows the screen opens the fetched data, not the row.
TEST_F(HistoryList, aBodyRowOpensAfterItIsFetchedAgainByItsId)
{
    QJsonArray rows = measurements(2);
    QJsonObject noId = measurement(0);
    noId.insert(QStringLiteral("id"), QString());
    rows.append(noId);
    serve(bodyPath(), rows);
    serve(girthPath(), girths(0));
    QJsonObject fetched = measurement(102);
    fetched.insert(QStringLiteral("weight"), 66.6);
    backend().on(recordPath(), StubReply::envelope(3));
    backend().on(recordPath(), StubReply::envelope(0, fetched));
    backend().on(loginPath(), StubReply::json(QJsonObject{
                                  {QStringLiteral("status"), 0},
                                  {QStringLiteral("token"), QStringLiteral("tok-new")},
                                  {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), 1024}}}}));
    open(QStringLiteral("1024"), false);
    ASSERT_TRUE(waitForRows(bodyList(), 3));

    // An expired token: after the re-login the same record opens, untapped.
    tapRow(bodyList(), 1);
    // The second fetch goes out without another tap; waiting on the recorder covers the whole
    // re-login round trip.
    ASSERT_TRUE(waitFor([this] { return !m_records->made.isEmpty(); }));
    const auto fetches = backend().requestsTo(recordPath());
    ASSERT_EQ(fetches.size(), 2);
    EXPECT_EQ(fetches[0].queryValue(QStringLiteral("id")), QStringLiteral("102"));
    EXPECT_EQ(fetches[1].queryValue(QStringLiteral("id")), QStringLiteral("102"));
    ASSERT_EQ(m_records->made.size(), 1);
    const RecordScreenInput& input = m_records->made[0];
    EXPECT_FALSE(input.isTestLinesType);
    EXPECT_TRUE(input.isSelf);
    EXPECT_EQ(input.userID, QStringLiteral("1024"));
    EXPECT_EQ(input.testModel.user_testid(), QStringLiteral("102"));
    EXPECT_EQ(input.testModel.user_weight(), QStringLiteral("66.6"));
    EXPECT_EQ(ViewTags::viewWithTag(screen()->view(), 93), nullptr);
    navigation()->popViewControllerAnimated(false);

    // No id: nothing is asked, nothing opens.
    tapRow(bodyList(), 2);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("数据异常！")});
    dismissAlerts();

    // The server's refusal shows its text; the screen stays.
    backend().clearScripts();
    backend().on(recordPath(), StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("记录不存在！")));
    tapRow(bodyList(), 0);
    ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("记录不存在！")});
    // Three fetches in all: the two for row 1 and this one, so the empty-id row sent none.
    EXPECT_EQ(backend().countTo(recordPath()), 3);
    EXPECT_EQ(m_records->made.size(), 1);
    EXPECT_EQ(navigation()->topViewController(), screen());
}

// Opening user 77's history while logged in as 1024 marks the fetched record as not the user's
// own, yet still passes 77 as its user ID.
TEST_F(HistoryList, anotherUsersBodyRowIsNotTheAccountsOwn)
{
    serve(bodyPath(), measurements(1));
    serve(girthPath(), girths(0));
    backend().on(recordPath(), StubReply::envelope(0, measurement(101)));
    open(QStringLiteral("77"), false);
    ASSERT_TRUE(waitForRows(bodyList(), 1));
    tapRow(bodyList(), 0);
    ASSERT_TRUE(waitFor([this] { return !m_records->made.isEmpty(); }));
    EXPECT_FALSE(m_records->made[0].isSelf);
    EXPECT_EQ(m_records->made[0].userID, QStringLiteral("77"));
}
