/*
 * Tests a chain that, for one user id, asks the stubbed backend for the test-history records, then
 * the profile, then the girth lines, one after another. A loading overlay stays up on the opener
 * screen for the whole chain, and on success a profile page opens through the recording
 * account-screen seam. The fixture launches a remembered login, selects user 77 and pushes an
 * "opener" screen that every run starts from. Each run's finished callback appends whether a page
 * was pushed, and waitForEnds polls for that. The cases cover the requests sent, each failing step
 * and its alert, an expired token with re-login and restart, a cancelled account, missing ids, and
 * an opener that goes away mid-chain.
 */
#include "support/LaunchTestCase.h"
#include "support/RecordingScreens.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/ProfilePageChain.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Only the path part of each builder's URL is kept, because the stub backend scripts and counts
// requests by path.
const QString kRecordsPath = NetworkURLManager::getUserTestHistoryListURL().path();
const QString kProfilePath = NetworkURLManager::getUserInfoURL().path();
const QString kGirthsPath = NetworkURLManager::getAllLinesDataURL().path();
const QString kLoginPath = QString::fromLatin1(BackendPath::User_LoginExt);
// The alert every transport failure and every unparsable body leads to in these cases, unless the
// girth step is told to stay quiet.
const QString kNetworkFailed = QStringLiteral("网络请求失败，请检查您的网络设置！");

// The whole body, envelope included, is what the page receives: the first test compares dataDict
// with it exactly.
QJsonObject recordsAnswer()
{
    return {{QStringLiteral("status"), 0},
            {QStringLiteral("data"),
             QJsonObject{{QStringLiteral("items"),
                          QJsonArray{QJsonObject{{QStringLiteral("created"), QStringLiteral("2016-03-05T21:40:12.345")},
                                                 {QStringLiteral("weight"), 61.2},
                                                 {QStringLiteral("bodyfatrate"), 22.5}}}}}}};
}

QJsonObject girthsAnswer()
{
    return {{QStringLiteral("status"), 0},
            {QStringLiteral("data"),
             QJsonObject{{QStringLiteral("items"),
                          QJsonArray{QJsonObject{{QStringLiteral("created"), QStringLiteral("2016-03-01T08:00:00.000")},
                                                 {QStringLiteral("lenbust"), 88},
                                                 {QStringLiteral("lenwaist"), 70}}}}}}};
}

// The default name differs from the one stored in SetUp, so a page titled with it shows that the
// fresh answer was used. Height 172 is checked to be stored as the user's stature text.
StubReply profileAnswer(const QString& name = QStringLiteral("王五"))
{
    return StubReply::envelope(
        0, QJsonObject{{QStringLiteral("id"), 77}, {QStringLiteral("username"), name}, {QStringLiteral("height"), 172}});
}

// An envelope with no data and a server message. In these cases status 3 is treated as an expired
// token and any other non-zero status as a plain failure.
StubReply failure(int status, const QString& message)
{
    return StubReply::envelope(status, QJsonValue::Undefined, message);
}

} // namespace

// The main screen of a remembered login (1024, token "0", the re-login's
// credentials stored) with a screen pushed over it that opens profile pages.
class ProfileChain : public LaunchTestCase {
protected:
    // The order matters. The phone number and the RSA-encrypted password are stored before launch
    // so the re-login case can log in again. Both users are stored so the cancelled-account alert
    // can name user 77 and the session can fall back to the login 1024.
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        rememberLogin(QStringLiteral("1024"));
        setDefault(USER_LOGIN_TELNUMBER, QStringLiteral("13800000000"));
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD),
                          Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
        for (const auto& [id, name] : {std::pair{"1024", "张三"}, std::pair{"77", "李四"}}) {
            UserInfoDetailModel user;
            user.setUser_id(QString::fromLatin1(id));
            user.setUser_name(QString::fromUtf8(name));
            CoreDataManager::manager()->addIntoDataSource(user);
        }
        launch();
        ASSERT_NE(mainScreen(), nullptr);
        // The current and selected ids start at 77; the cancelled-account case checks that its
        // clean-up resets both.
        Session::instance()->setCurrentID(QStringLiteral("77"));
        Session::instance()->selectedUserIdArr() = QStringList{QStringLiteral("77")};
        // Page opens go to m_pages instead of real screens, so tests can read exactly what each
        // page was given.
        ScreenSeams::setAccount(m_pages);
        m_opener = new ViewController;
        m_opener->setObjectName(QStringLiteral("opener"));
        // The opener is pushed without animation so that it is the top screen at once, before any
        // run starts from it.
        mainScreen()->navigationController()->pushViewController(m_opener, false);
    }

    ProfileChainOptions options(const QString& userID = QStringLiteral("77"))
    {
        ProfileChainOptions o;
        o.userID = userID;
        // One entry is appended per ended run, in the order the runs end; true means a page was
        // pushed.
        o.finished = [this](bool pushed) { m_ends.append(pushed); };
        return o;
    }
    void run(ProfileChainOptions o) { ProfilePageChain::run(m_opener, std::move(o)); }
    // Until this many runs have ended.
    void waitForEnds(int count)
    {
        // The wait polls for up to ten seconds while processing events. The extra pass lets work
        // posted right after the callback, such as removing the overlay or pushing the page,
        // settle before the checks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_ends.size() >= count; }, 10000));
        QCoreApplication::processEvents();
    }
    void answerAllThree()
    {
        backend().on(kRecordsPath, StubReply::json(recordsAnswer()));
        backend().on(kProfilePath, profileAnswer());
        backend().on(kGirthsPath, StubReply::json(girthsAnswer()));
    }
    // Requests to the three paths, in chain order.
    QList<int> requestCounts()
    {
        // Counts include the network layer's single retry, so a dropped connection can count 2.
        return {backend().countTo(kRecordsPath), backend().countTo(kProfilePath), backend().countTo(kGirthsPath)};
    }
    // Which of the three were asked at all (a dropped connection is retried once by the network layer).
    QList<bool> asked()
    {
        QList<bool> paths;
        for (const int count : requestCounts())
            paths.append(count > 0);
        return paths;
    }
    bool overlayShown() const
    {
        // Once the opener is deleted the QPointer is null, and this returns false without touching
        // a destroyed widget.
        return m_opener && ViewTags::viewWithTag(m_opener, LoadingView::kTag) != nullptr;
    }
    ViewController* topScreen() const { return mainScreen()->navigationController()->topViewController(); }

    // The recorder is shared with the seam set up in SetUp, so pages opened by the chain appear
    // here.
    std::shared_ptr<RecordingAccountScreens> m_pages = std::make_shared<RecordingAccountScreens>();
    QPointer<ViewController> m_opener;
    QList<bool> m_ends;
};

TEST_F(ProfileChain, theThreeReadsGoOutInTurnUnderOneOverlayAndThePageGetsBothAnswersTheNameAndTheId)
{
    backend().on(kRecordsPath, StubReply::json(recordsAnswer()));
    // The overlay stays from the first read to the last.
    QList<bool> overlayWhileAsked;
    // The overlay is sampled inside the handlers, that is, while the second and third requests are
    // being served.
    backend().on(kProfilePath, [&](const RecordedRequest&) {
        overlayWhileAsked.append(overlayShown());
        return profileAnswer();
    });
    backend().on(kGirthsPath, [&](const RecordedRequest&) {
        overlayWhileAsked.append(overlayShown());
        return StubReply::json(girthsAnswer());
    });
    Session::instance()->setToken(QStringLiteral("tok-1"));
    ProfileChainOptions o = options();
    o.isSelf = true;
    run(o);
    // The overlay is checked synchronously, right after run returns, so it is already up before
    // the first answer arrives.
    EXPECT_TRUE(overlayShown());
    waitForEnds(1);

    EXPECT_EQ(m_ends, QList<bool>{true});
    EXPECT_EQ(overlayWhileAsked, (QList<bool>{true, true}));
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(alertMessages().isEmpty());

    const QList<RecordedRequest> sent = backend().requests();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].path, kRecordsPath);
    EXPECT_EQ(sent[1].path, kProfilePath);
    EXPECT_EQ(sent[2].path, kGirthsPath);
    // The records and girth reads share the same paging query (userid, pagesize 10, currentpage 1)
    // and carry the token as "ut"; the profile read sends the id as "Id".
    for (const int i : {0, 2}) {
        EXPECT_EQ(sent[i].method, QStringLiteral("GET"));
        EXPECT_EQ(sent[i].queryValue(QStringLiteral("userid")), QStringLiteral("77"));
        EXPECT_EQ(sent[i].queryValue(QStringLiteral("pagesize")), QStringLiteral("10"));
        EXPECT_EQ(sent[i].queryValue(QStringLiteral("currentpage")), QStringLiteral("1"));
        EXPECT_EQ(sent[i].queryValue(QStringLiteral("ut")), QStringLiteral("tok-1"));
    }
    EXPECT_EQ(sent[1].method, QStringLiteral("GET"));
    EXPECT_EQ(sent[1].queryValue(QStringLiteral("Id")), QStringLiteral("77"));
    EXPECT_EQ(sent[1].queryValue(QStringLiteral("ut")), QStringLiteral("tok-1"));

    // The fresh profile is stored and names the page.
    ASSERT_EQ(m_pages->opened.size(), 1);
    const ProfilePageInput& page = m_pages->opened.first();
    EXPECT_EQ(page.dataDict, recordsAnswer());
    EXPECT_EQ(page.dataLineDict, girthsAnswer());
    EXPECT_EQ(page.titleName, QStringLiteral("王五"));
    EXPECT_EQ(page.userID, QStringLiteral("77"));
    EXPECT_TRUE(page.isSelfChangeInfo);
    // The stored record is dereferenced directly, so this also asserts that the profile was
    // written under id 77.
    EXPECT_EQ(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("77"))->user_stature(),
              QStringLiteral("172"));
    EXPECT_EQ(topScreen()->objectName(), QStringLiteral("profilePage"));
}

TEST_F(ProfileChain, aFailedStepStopsTheChainWithItsOwnAlertAndPushesNothing)
{
    const StubReply records = StubReply::json(recordsAnswer());
    const StubReply girths = StubReply::json(girthsAnswer());
    // The JSON content type with a truncated body makes the answer a parse failure rather than a
    // transport failure.
    const StubReply notJson = StubReply::raw(200, "application/json", "{\"status\": 0, \"data\":");
    // Each row gives the three scripted answers, whether girth transport failures stay silent, the
    // alerts expected, and which paths are expected to be asked.
    const struct {
        const char* what;
        StubReply records;
        StubReply profile;
        StubReply girths;
        bool silentGirths;
        QStringList alerts;
        QList<bool> asked;
    } cases[] = {
        {"records: another status", failure(5, QStringLiteral("服务器繁忙")), profileAnswer(), girths, false,
         {QStringLiteral("服务器繁忙")}, {true, false, false}},
        {"records: status 3 without a restart", failure(3, QStringLiteral("登录已过期")), profileAnswer(), girths,
         false, {QStringLiteral("登录已过期")}, {true, false, false}},
        {"records: no answer", StubReply::dropConnection(), profileAnswer(), girths, false, {kNetworkFailed}, {true, false, false}},
        {"records: broken JSON", notJson, profileAnswer(), girths, false, {kNetworkFailed}, {true, false, false}},
        {"records: a web page", StubReply::html("<html>busy</html>"), profileAnswer(), girths, false,
         {kNetworkFailed}, {true, false, false}},
        {"profile: status 3, no re-login", records, failure(3, QStringLiteral("令牌失效")), girths, false,
         {QStringLiteral("令牌失效")}, {true, true, false}},
        {"profile: another status", records, failure(2, QStringLiteral("用户不存在")), girths, false,
         {QStringLiteral("用户不存在")}, {true, true, false}},
        {"profile: no answer", records, StubReply::dropConnection(), girths, false, {kNetworkFailed}, {true, true, false}},
        {"profile: success without a profile", records, StubReply::envelope(0, QJsonValue::Null), girths, false,
         {QStringLiteral("数据请求错误！请稍候再试！")}, {true, true, false}},
        {"girths: status 3", records, profileAnswer(), failure(3, QStringLiteral("令牌失效")), false,
         {QStringLiteral("令牌失效")}, {true, true, true}},
        {"girths: another status", records, profileAnswer(), failure(4, QStringLiteral("查询失败")), false,
         {QStringLiteral("查询失败")}, {true, true, true}},
        {"girths: no answer", records, profileAnswer(), StubReply::dropConnection(), false, {kNetworkFailed}, {true, true, true}},
        {"girths: no answer, quietly", records, profileAnswer(), StubReply::dropConnection(), true, {}, {true, true, true}},
        {"girths: broken JSON, even quietly", records, profileAnswer(), notJson, true, {kNetworkFailed}, {true, true, true}},
    };
    // Every failure ends the run with false, no page, no login request and no overlay, and it asks
    // no later step. With status 3 and no restart given, only the server's text is alerted. A
    // quiet girth step hides a dropped connection but not broken JSON.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Scripts, requests and ends are reset for each case so that counts and answers don't
        // carry over; alerts are dismissed at the end of the loop.
        backend().clearScripts();
        backend().clearRequests();
        m_ends.clear();
        backend().on(kRecordsPath, c.records);
        backend().on(kProfilePath, c.profile);
        backend().on(kGirthsPath, c.girths);
        ProfileChainOptions o = options();
        o.silentGirthTransportFailure = c.silentGirths;
        run(o);
        waitForEnds(1);
        EXPECT_EQ(m_ends, QList<bool>{false});
        EXPECT_EQ(alertMessages(), c.alerts);
        EXPECT_EQ(asked(), c.asked);
        EXPECT_EQ(backend().countTo(kLoginPath), 0);
        EXPECT_FALSE(overlayShown());
        EXPECT_TRUE(m_pages->opened.isEmpty());
        EXPECT_EQ(topScreen(), m_opener.data());
        dismissAlerts();
    }
    // No step stored a broken profile.
    EXPECT_FALSE(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("(null)")).has_value());
}

TEST_F(ProfileChain, anExpiredTokenOnTheFirstReadReLogsInAndTheWholeChainRunsAgainForTheSameUser)
{
    // Records is scripted twice: the first request gets status 3 and the repeat gets the real
    // records.
    backend().on(kRecordsPath, failure(3, QString()));
    backend().on(kRecordsPath, StubReply::json(recordsAnswer()));
    backend().on(kProfilePath, profileAnswer());
    backend().on(kGirthsPath, StubReply::json(girthsAnswer()));
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
    // restart holds the same function, so the re-run is built exactly like the first run. The
    // first run ends false when it hands over to the re-login, the second ends true, and together
    // they give {false, true}.
    std::function<void()> again;
    again = [&] {
        ProfileChainOptions o = options();
        o.restart = again;
        run(o);
    };
    again();
    waitForEnds(2);

    EXPECT_EQ(m_ends, (QList<bool>{false, true}));
    EXPECT_EQ(backend().countTo(kLoginPath), 1);
    const auto records = backend().requestsTo(kRecordsPath);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].queryValue(QStringLiteral("userid")), QStringLiteral("77"));
    EXPECT_EQ(records[1].queryValue(QStringLiteral("ut")), QStringLiteral("tok-new"));
    // Only the records read is repeated; the profile and girth steps run once, in the second run.
    EXPECT_EQ(requestCounts(), (QList<int>{2, 1, 1}));
    ASSERT_EQ(m_pages->opened.size(), 1);
    EXPECT_EQ(m_pages->opened.first().userID, QStringLiteral("77"));
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_FALSE(overlayShown());
}

TEST_F(ProfileChain, aCancelledAccountIsCleanedUpByTheMainScreenUnlessTheOpenerSaysOtherwise)
{
    backend().on(kRecordsPath, StubReply::json(recordsAnswer()));
    // A status-1 answer with error 1002 and a server message. With clean-up on by default, the
    // alert names the stored user 77, the current id falls back to the login 1024, the selection
    // empties, and girths is never asked.
    backend().on(kProfilePath, StubReply::json({{QStringLiteral("status"), 1},
                                                {QStringLiteral("error"), 1002},
                                                {QStringLiteral("error_message"), QStringLiteral("账户已注销")}}));
    run(options());
    waitForEnds(1);
    EXPECT_EQ(m_ends, QList<bool>{false});
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("账户：李四 已经注销！")});
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("1024"));
    EXPECT_TRUE(Session::instance()->selectedUserIdArr().isEmpty());
    EXPECT_EQ(requestCounts(), (QList<int>{1, 1, 0}));
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(m_pages->opened.isEmpty());
    dismissAlerts();

    // Without the clean-up it is the server's text.
    m_ends.clear();
    // The first half moved the current id to 1024, so it is set back to 77 to show that nothing
    // changes it without clean-up.
    Session::instance()->setCurrentID(QStringLiteral("77"));
    ProfileChainOptions o = options();
    o.cleanUpCancelledAccount = false;
    run(o);
    waitForEnds(1);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("账户已注销")});
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("77"));
}

TEST_F(ProfileChain, withoutAUserIdNothingIsSentAndTheDataErrorShows)
{
    answerAllThree();
    // A null string, an empty string, "(null)" and "<null>" all count as no id. m_ends is checked
    // without waiting, so these runs end before run returns and show no overlay.
    for (const QString& id : {QString(), QStringLiteral(""), QStringLiteral("(null)"), QStringLiteral("<null>")}) {
        SCOPED_TRACE(id.toStdString());
        m_ends.clear();
        run(options(id));
        EXPECT_EQ(m_ends, QList<bool>{false});
        EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("程序数据异常！请退出程序再试！")});
        EXPECT_FALSE(overlayShown());
        dismissAlerts();
    }
    // A chain with an id afterwards is the only one the backend hears from.
    m_ends.clear();
    run(options());
    waitForEnds(1);
    EXPECT_EQ(m_ends, QList<bool>{true});
    // Exactly three requests in total shows that the four id-less runs sent nothing.
    EXPECT_EQ(backend().requests().size(), 3);
}

TEST_F(ProfileChain, aReplyAfterTheOpenerIsGoneStillStoresTheProfileButOpensNothing)
{
    backend().on(kRecordsPath, StubReply::json(recordsAnswer()));
    backend().on(kGirthsPath, StubReply::json(girthsAnswer()));
    // The person goes back while the profile is being read.
    backend().on(kProfilePath, [&](const RecordedRequest&) {
        // Popping the opener inside the profile handler plays out going back while the read is
        // under way. The profile that is answered afterwards is still stored, but the chain ends
        // false and opens no page.
        mainScreen()->navigationController()->popViewControllerAnimated(false);
        return profileAnswer(QStringLiteral("赵六"));
    });
    run(options());
    waitForEnds(1);
    EXPECT_EQ(m_ends, QList<bool>{false});
    EXPECT_EQ(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("77"))->user_name(),
              QStringLiteral("赵六"));
    EXPECT_TRUE(m_pages->opened.isEmpty());
    EXPECT_EQ(topScreen(), mainScreen());
    EXPECT_TRUE(alertMessages().isEmpty());
    // The opener goes once the chain has let it go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_opener.isNull());
}
