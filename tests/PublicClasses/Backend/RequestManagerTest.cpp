#include "support/BackendTestCase.h"
#include "support/ThreadedLoopbackServer.h"

#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/State/Session.h"
#include "platform/AppInfo.h"
#include "platform/PlatformClock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <functional>
#include <optional>

namespace {

// What came back to the caller of one request.
struct Outcome {
    int successes = 0;
    int failures = 0;
    QJsonObject answer;
    QByteArray body;
    std::optional<RequestError> error;
    bool onMainThread = true;

    bool done() const { return successes + failures > 0; }
    RequestManager::Success success()
    {
        return [this](RequestTask*, const QJsonObject& json) {
            ++successes;
            answer = json;
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        };
    }
    RequestManager::Completion completion()
    {
        return [this](RequestTask*, const QByteArray& data) {
            ++successes;
            body = data;
        };
    }
    RequestManager::Failure failure()
    {
        return [this](RequestTask*, const RequestError& e) {
            ++failures;
            error = e;
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        };
    }
    bool wait(int ms = 5000) { return QTest::qWaitFor([this] { return done(); }, ms); }
};

class RequestManagerTest : public BackendTestCase {
protected:
    QString url(const char* path) { return backend().baseURL() + QLatin1String(path); }
};

TEST_F(RequestManagerTest, headersAreReadAtEachCallAndEmptyBeforeLogin)
{
    backend().on(QStringLiteral("/h"), StubReply::envelope(0));
    Outcome before;
    RequestManager::GET(url("/h"), {}, before.success(), before.failure());
    ASSERT_TRUE(before.wait());

    // A restored launch: the token is "0" until the silent re-login.
    Session::instance()->setToken(QStringLiteral("0"));
    Session::instance()->setCurrentLoginID(QStringLiteral("1024"));
    Session::instance()->setCurrentID(QStringLiteral("77"));
    Outcome restored;
    RequestManager::POST(url("/h"), {}, restored.success(), restored.failure());
    ASSERT_TRUE(restored.wait());

    const auto requests = backend().requestsTo(QStringLiteral("/h"));
    ASSERT_EQ(requests.size(), 2);
    for (const RecordedRequest& request : requests) {
        EXPECT_TRUE(request.hasHeader("ut"));
        EXPECT_TRUE(request.hasHeader("userid"));
        EXPECT_EQ(request.header("version"), AppInfo::shortVersionString().toUtf8());
        const QStringList names = request.headerNames();
        EXPECT_LT(names.indexOf(QStringLiteral("version")), names.indexOf(QStringLiteral("ut")));
        EXPECT_LT(names.indexOf(QStringLiteral("ut")), names.indexOf(QStringLiteral("userid")));
    }
    EXPECT_EQ(requests[0].header("ut"), QByteArray());
    EXPECT_EQ(requests[0].header("userid"), QByteArray());
    EXPECT_EQ(requests[1].header("ut"), QByteArray("0"));
    // The header names the account, not the viewed user.
    EXPECT_EQ(requests[1].header("userid"), QByteArray("1024"));
    EXPECT_TRUE(before.onMainThread && restored.onMainThread);
}

TEST_F(RequestManagerTest, parametersAreEscapedInFullInQueryAndBody)
{
    // A Base64 password carries "+", "/" and "="; a "+" left as it is would
    // reach the server as a space.
    const QVariantMap parameters{
        {QStringLiteral("pwd"), QStringLiteral("ab+c/d==")},
        {QStringLiteral("name"), QStringLiteral("张三 & co?#%;")},
        {QStringLiteral("k=y"), QStringLiteral("v")},
        {QStringLiteral("Weight"), 65.5},
        {QStringLiteral("pagesize"), 10},
    };
    backend().on(QStringLiteral("/q"), StubReply::envelope(0));
    Outcome get;
    Outcome post;
    RequestManager::GET(url("/q"), parameters, get.success(), get.failure());
    ASSERT_TRUE(get.wait());
    RequestManager::POST(url("/q"), parameters, post.success(), post.failure());
    ASSERT_TRUE(post.wait());

    const RecordedRequest::Pairs expected{
        {QStringLiteral("Weight"), QStringLiteral("65.5")},
        {QStringLiteral("k=y"), QStringLiteral("v")},
        {QStringLiteral("name"), QStringLiteral("张三 & co?#%;")},
        {QStringLiteral("pagesize"), QStringLiteral("10")},
        {QStringLiteral("pwd"), QStringLiteral("ab+c/d==")},
    };
    const auto requests = backend().requestsTo(QStringLiteral("/q"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, QStringLiteral("GET"));
    EXPECT_EQ(requests[0].query, expected);
    EXPECT_TRUE(requests[0].body.isEmpty());
    EXPECT_FALSE(requests[0].rawQuery.contains('+'));

    EXPECT_EQ(requests[1].method, QStringLiteral("POST"));
    EXPECT_TRUE(requests[1].query.isEmpty());
    EXPECT_EQ(requests[1].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(requests[1].form, expected);
    EXPECT_FALSE(requests[1].body.contains('+'));
}

struct AnswerCase {
    const char* name;
    StubReply reply;
    bool succeeds;
    RequestError::Kind kind;
};

TEST_F(RequestManagerTest, onlyJsonObjectsOf2xxAndJsonTypesSucceed)
{
    const QByteArray envelope = R"({"status":0,"data":"ok"})";
    const AnswerCase cases[] = {
        {"application/json", StubReply::raw(200, "application/json; charset=utf-8", envelope), true, {}},
        {"text/json", StubReply::raw(200, "text/json", envelope), true, {}},
        {"text/javascript", StubReply::raw(200, "text/javascript", envelope), true, {}},
        {"201", StubReply::raw(201, "application/json", envelope), true, {}},
        {"HTTP 500 with an envelope", StubReply::raw(500, "application/json", envelope), false,
         RequestError::Kind::HttpStatus},
        {"HTTP 404", StubReply::raw(404, "application/json", envelope), false, RequestError::Kind::HttpStatus},
        {"HTML holding an envelope", StubReply::html(envelope), false,
         RequestError::Kind::UnacceptableContentType},
        {"not JSON", StubReply::raw(200, "application/json", "<html>"), false, RequestError::Kind::NotJson},
        {"empty body", StubReply::raw(200, "application/json", ""), false, RequestError::Kind::NotJson},
        {"a JSON array", StubReply::raw(200, "application/json", "[1,2]"), false, RequestError::Kind::NotJson},
        {"dropped connection", StubReply::dropConnection(), false, RequestError::Kind::Transport},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        backend().clearScripts();
        backend().on(QStringLiteral("/a"), c.reply);
        Outcome outcome;
        RequestManager::GET(url("/a"), {}, outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.successes, c.succeeds ? 1 : 0);
        EXPECT_EQ(outcome.failures, c.succeeds ? 0 : 1);
        if (c.succeeds)
            EXPECT_EQ(outcome.answer.value(QStringLiteral("data")).toString(), QStringLiteral("ok"));
        else
            EXPECT_EQ(outcome.error->kind, c.kind);
    }
}

TEST_F(RequestManagerTest, aRequestWithoutProgressFailsAfterTheTimeout)
{
    useManualClock();
    backend().on(QStringLiteral("/slow"), StubReply::neverAnswer());
    Outcome outcome;
    RequestManager::POST(url("/slow"), {{QStringLiteral("a"), QStringLiteral("1")}}, outcome.success(),
                         outcome.failure());
    ASSERT_TRUE(backend().waitForRequestsTo(QStringLiteral("/slow"), 1));
    QCoreApplication::processEvents();

    PlatformClock::instance().advance(RequestManager::kDefaultTimeoutMs - 1);
    EXPECT_FALSE(outcome.done());
    PlatformClock::instance().advance(1);
    ASSERT_TRUE(outcome.done());
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error->kind, RequestError::Kind::TimedOut);

    RequestManager::setTimeoutMs(500);
    Outcome shorter;
    RequestManager::GET(url("/slow"), {}, shorter.success(), shorter.failure());
    ASSERT_TRUE(backend().waitForRequestsTo(QStringLiteral("/slow"), 2));
    PlatformClock::instance().advance(500);
    ASSERT_TRUE(shorter.done());
    EXPECT_EQ(shorter.error->kind, RequestError::Kind::TimedOut);
}

TEST_F(RequestManagerTest, aTricklingAnswerFailsAtTheDeadlineThoughItNeverStopsForAMinute)
{
    useManualClock();
    backend().on(QStringLiteral("/drip"), StubReply::trickling());
    Outcome outcome;
    RequestTask* task = RequestManager::GET(url("/drip"), {}, outcome.success(), outcome.failure());
    auto* reply = task->findChild<QNetworkReply*>();
    ASSERT_NE(reply, nullptr);
    QSignalSpy progress(reply, &QNetworkReply::downloadProgress);

    // A byte comes within every 50 s, so the time-out without progress
    // never runs out; the deadline counts from the start all the same.
    for (qint64 elapsed = 0; elapsed < RequestManager::kDeadlineMs;) {
        progress.clear();
        ASSERT_TRUE(progress.wait(5000));
        ASSERT_FALSE(outcome.done()) << elapsed;
        const qint64 step = qMin<qint64>(50000, RequestManager::kDeadlineMs - elapsed);
        PlatformClock::instance().advance(step);
        elapsed += step;
    }
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error->kind, RequestError::Kind::TimedOut);
    EXPECT_EQ(outcome.error->description, QStringLiteral("GET /drip: no whole answer within the deadline"));
}

TEST_F(RequestManagerTest, anAnswerOverTheSizeCapFailsAsTheNetworksFault)
{
    // A JSON envelope padded to exactly the cap still reads.
    const QByteArray head = R"({"status":0,"data":")";
    const QByteArray atCap = head + QByteArray(RequestManager::kMaxReplyBytes - head.size() - 2, 'x') + R"("})";
    ASSERT_EQ(atCap.size(), RequestManager::kMaxReplyBytes);
    const QByteArray overCap = atCap + ' ';
    const struct {
        const char* name;
        StubReply reply;
        bool succeeds;
    } cases[] = {
        {"at the cap, its length given", StubReply::raw(200, "application/json", atCap), true},
        {"at the cap, in chunks", StubReply::raw(200, "application/json", atCap).inChunks(), true},
        {"a byte over, its length given", StubReply::raw(200, "application/json", overCap), false},
        {"a byte over, in chunks", StubReply::raw(200, "application/json", overCap).inChunks(), false},
        {"a byte over, refused as HTML", StubReply::html(overCap, 500), false},
        // No byte of the body comes: only the head can tell.
        {"a length over the cap announced", StubReply::announcing(RequestManager::kMaxReplyBytes + 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend().clearScripts();
        backend().on(QStringLiteral("/big"), c.reply);
        Outcome outcome;
        RequestManager::POST(url("/big"), {}, outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait(30000));
        EXPECT_EQ(outcome.successes, c.succeeds ? 1 : 0);
        if (c.succeeds) {
            EXPECT_EQ(outcome.answer.value(QStringLiteral("data")).toString().size(), atCap.size() - head.size() - 2);
        } else {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->kind, RequestError::Kind::Transport);
            EXPECT_EQ(outcome.error->description, QStringLiteral("POST /big: the answer is too large"));
        }
    }
}

TEST_F(RequestManagerTest, anAnswerPouringInWhileTheUiThreadIsBusyStopsNearTheCap)
{
    // A body without end, in chunks, as fast as the client takes it.
    constexpr qint64 kChunkBytes = 64 * 1024;
    constexpr qint64 kMostBytes = 64 * 1024 * 1024;
    ThreadedLoopbackServer flood(ThreadedLoopbackServer::chunkedFlood("application/json", kChunkBytes, kMostBytes));
    ASSERT_NE(flood.port(), 0);
    Outcome outcome;
    RequestManager::GET(QStringLiteral("http://127.0.0.1:%1/flood").arg(flood.port()), {}, outcome.success(),
                        outcome.failure());
    ASSERT_TRUE(QTest::qWaitFor([&] { return flood.requestArrived(); }, 5000));
    // The UI thread busy elsewhere: the network's own thread reads no
    // further than its buffer.
    flood.waitUntilDoneOrStalled();
    ASSERT_TRUE(outcome.wait(30000));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->description, QStringLiteral("GET /flood: the answer is too large"));
    EXPECT_LT(flood.sent(), kMostBytes / 2);
}

TEST_F(RequestManagerTest, anAnswerRedirectedToAFloodStopsNearTheCap)
{
    constexpr qint64 kChunkBytes = 64 * 1024;
    constexpr qint64 kMostBytes = 64 * 1024 * 1024;
    ThreadedLoopbackServer flood(ThreadedLoopbackServer::redirectingFirst(
        "/flood", ThreadedLoopbackServer::chunkedFlood("application/json", kChunkBytes, kMostBytes)));
    ASSERT_NE(flood.port(), 0);
    Outcome outcome;
    RequestManager::GET(QStringLiteral("http://127.0.0.1:%1/moved").arg(flood.port()), {}, outcome.success(),
                        outcome.failure());
    ASSERT_TRUE(outcome.wait(30000));
    EXPECT_TRUE(flood.requestArrived());
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->description, QStringLiteral("GET /moved: the answer is too large"));
    // Qt read no further ahead than its buffer after the redirect either.
    EXPECT_LT(flood.sent(), kMostBytes / 2);
}

// Every way the session goes out: the layer's headers (a GET, a form
// POST), the viewed user's headers on a form of the caller's, and the head
// image's fields in a multipart form.
struct SessionCarrier {
    const char* kind;
    bool posts;
    std::function<void(const QString& url, Outcome& outcome)> send;
};

const SessionCarrier kSessionCarriers[] = {
    {"GET", false,
     [](const QString& url, Outcome& outcome) {
         RequestManager::GET(url, {{QStringLiteral("Id"), 7}}, outcome.success(), outcome.failure());
     }},
    {"POST", true,
     [](const QString& url, Outcome& outcome) {
         RequestManager::POST(url, {{QStringLiteral("Weight"), QStringLiteral("65.5")}}, outcome.success(),
                              outcome.failure());
     }},
    {"form POST", true,
     [](const QString& url, Outcome& outcome) {
         RequestManager::formPOST(url, {{QStringLiteral("recordId"), QStringLiteral("101")}},
                                  RequestManager::viewedUserHeaders(), outcome.completion(), outcome.failure());
     }},
    {"multipart POST", true,
     [](const QString& url, Outcome& outcome) {
         RequestManager::multipartPOST(url,
                                       {{QStringLiteral("group"), QStringLiteral("1")},
                                        {QStringLiteral("userid"), QStringLiteral("1024")},
                                        {QStringLiteral("ut"), QStringLiteral("tok-1")}},
                                       {{QStringLiteral("pic"), QStringLiteral("pic"), "image/jpeg",
                                         QByteArray(64 * 1024, 'j')}},
                                       outcome.completion(), outcome.failure());
     }},
};

TEST_F(RequestManagerTest, aRedirectAwayFromTheBackendIsNotFollowedAndFailsAsTheNetworkDoes)
{
    Session::instance()->setToken(QStringLiteral("tok-1"));
    Session::instance()->setCurrentLoginID(QStringLiteral("1024"));
    Session::instance()->setCurrentID(QStringLiteral("77"));
    StubBackend elsewhere;
    ASSERT_NE(elsewhere.port(), 0);
    elsewhere.fallback(QStringLiteral("/taken"), StubReply::envelope(0));
    // The same address under another name is another host too.
    backend().fallback(QStringLiteral("/taken"), StubReply::envelope(0));
    const struct {
        const char* what;
        QString location;
    } targets[] = {
        {"another port", elsewhere.baseURL() + QStringLiteral("/taken")},
        {"another host", QStringLiteral("http://localhost:%1/taken").arg(backend().port())},
    };
    const QString path = QStringLiteral("/Image/Upload");
    for (const SessionCarrier& carrier : kSessionCarriers) {
        for (const auto& target : targets) {
            for (const int status : {301, 302, 307, 308}) {
                SCOPED_TRACE(std::string(carrier.kind) + ", " + target.what + ", " + std::to_string(status));
                backend().replace(path, StubReply::redirectTo(target.location.toLatin1(), status));
                Outcome outcome;
                carrier.send(backend().baseURL() + path, outcome);
                ASSERT_TRUE(outcome.wait());
                EXPECT_EQ(outcome.successes, 0);
                ASSERT_TRUE(outcome.error);
                EXPECT_EQ(outcome.error->kind, RequestError::Kind::Transport);
                EXPECT_EQ(outcome.error->httpStatus, 0);
                // A request sent on would arrive within this.
                QTest::qWait(100);
                EXPECT_TRUE(elsewhere.requests().isEmpty());
                EXPECT_EQ(backend().countTo(QStringLiteral("/taken")), 0);
                elsewhere.clearRequests();
                backend().clearRequests();
            }
        }
    }
}

TEST_F(RequestManagerTest, aRedirectWithinTheBackendIsFollowedWithTheSession)
{
    Session::instance()->setToken(QStringLiteral("tok-1"));
    Session::instance()->setCurrentLoginID(QStringLiteral("1024"));
    backend().fallback(QStringLiteral("/User/GetById"), StubReply::envelope(0, QStringLiteral("here")));
    // By path alone and by the whole address.
    for (const QByteArray& location :
         {QByteArray("/User/GetById"), (backend().baseURL() + QStringLiteral("/User/GetById")).toLatin1()}) {
        SCOPED_TRACE(location.toStdString());
        backend().replace(QStringLiteral("/moved"), StubReply::redirectTo(location, 302));
        Outcome outcome;
        RequestManager::GET(url("/moved"), {{QStringLiteral("Id"), 7}}, outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.answer.value(QStringLiteral("data")).toString(), QStringLiteral("here"));
        ASSERT_EQ(backend().countTo(QStringLiteral("/User/GetById")), 1);
        EXPECT_EQ(backend().requestsTo(QStringLiteral("/User/GetById")).first().header("ut"), QByteArray("tok-1"));
        backend().clearRequests();
    }
}

TEST_F(RequestManagerTest, formPostKeepsRepeatedFieldsAndSetsItsOwnHeaders)
{
    Session::instance()->setToken(QStringLiteral("tok-1"));
    Session::instance()->setCurrentLoginID(QStringLiteral("1024"));
    Session::instance()->setCurrentID(QStringLiteral("77"));
    backend().on(QStringLiteral("/User/UpdateRecordStatus"), StubReply::html("not json", 200));
    Outcome outcome;
    RequestManager::formPOST(url("/User/UpdateRecordStatus"),
                             {{QStringLiteral("recordId"), QStringLiteral("101")},
                              {QStringLiteral("recordId"), QStringLiteral("102")},
                              {QStringLiteral("isValid"), QStringLiteral("0")}},
                             RequestManager::viewedUserHeaders(), outcome.completion(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    // The body comes back as it is; reading it is the caller's.
    EXPECT_EQ(outcome.body, QByteArray("not json"));

    const RecordedRequest request = backend().requests().last();
    EXPECT_EQ(request.body, QByteArray("recordId=101&recordId=102&isValid=0"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(request.header("ut"), QByteArray("tok-1"));
    EXPECT_EQ(request.header("userid"), QByteArray("77"));
    EXPECT_EQ(request.header("version"), AppInfo::shortVersionString().toUtf8());

    backend().clearScripts();
    backend().on(QStringLiteral("/User/UpdateRecordStatus"), StubReply::raw(502, "text/html", "bad gateway"));
    Outcome refused;
    RequestManager::formPOST(url("/User/UpdateRecordStatus"), {}, RequestManager::viewedUserHeaders(),
                             refused.completion(), refused.failure());
    ASSERT_TRUE(refused.wait());
    EXPECT_EQ(refused.failures, 1);
    EXPECT_EQ(refused.error->httpStatus, 502);
    EXPECT_TRUE(backend().requests().last().body.isEmpty());
}

TEST_F(RequestManagerTest, multipartPostCarriesFieldsAndFileWithoutHeadersOfItsOwn)
{
    Session::instance()->setToken(QStringLiteral("tok-1"));
    Session::instance()->setCurrentLoginID(QStringLiteral("1024"));
    const QByteArray jpeg("\xff\xd8\xff\xe0 picture \r\n--not-a-boundary\r\n\xff\xd9", 35);
    backend().on(QStringLiteral("/Image/Upload"), StubReply::envelope(0, QStringLiteral("http://img/1.jpg")));
    Outcome outcome;
    RequestManager::multipartPOST(url("/Image/Upload"),
                                  {{QStringLiteral("group"), QStringLiteral("1")},
                                   {QStringLiteral("userid"), QStringLiteral("1024")},
                                   {QStringLiteral("ut"), QStringLiteral("tok-1")}},
                                  {{QStringLiteral("pic"), QStringLiteral("pic"),
                                    "image/jpeg;application/octet-stream", jpeg}},
                                  outcome.completion(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.successes, 1);

    const RecordedRequest request = backend().requests().last();
    EXPECT_FALSE(request.hasHeader("ut"));
    EXPECT_FALSE(request.hasHeader("userid"));
    EXPECT_FALSE(request.hasHeader("version"));
    ASSERT_EQ(request.parts.size(), 4);
    EXPECT_EQ(request.partText(QStringLiteral("group")), QStringLiteral("1"));
    EXPECT_EQ(request.partText(QStringLiteral("userid")), QStringLiteral("1024"));
    EXPECT_EQ(request.partText(QStringLiteral("ut")), QStringLiteral("tok-1"));
    const RecordedRequest::Part& pic = request.parts[3];
    EXPECT_EQ(pic.name, QStringLiteral("pic"));
    EXPECT_EQ(pic.fileName, QStringLiteral("pic"));
    EXPECT_EQ(pic.contentType, QByteArray("image/jpeg;application/octet-stream"));
    EXPECT_EQ(pic.data, jpeg);
}

// Every kind of post, on a fresh and on a kept-alive connection that the
// backend closes once it has read the whole request, without an answer: Qt
// would send the request again on a new connection, where the backend now
// answers. The backend sees it once, and the caller hears of the failure.
TEST_F(RequestManagerTest, aPostOfEveryKindReachesTheBackendOnceWhenItsConnectionDrops)
{
    const QString path = QStringLiteral("/Image/Upload");
    for (const SessionCarrier& kind : kSessionCarriers) {
        if (!kind.posts)
            continue;
        for (const bool keptAlive : {false, true}) {
            SCOPED_TRACE(std::string(kind.kind) + (keptAlive ? ", kept-alive connection" : ", fresh connection"));
            // A backend of its own, so that no connection of an earlier case is reused.
            StubBackend stub;
            stub.on(QStringLiteral("/warm"), StubReply::envelope(0));
            stub.on(path, StubReply::dropConnection());
            stub.on(path, StubReply::envelope(0, QStringLiteral("http://img/1.jpg")));
            if (keptAlive) {
                Outcome warm;
                RequestManager::POST(stub.baseURL() + QStringLiteral("/warm"), {}, warm.success(), warm.failure());
                ASSERT_TRUE(warm.wait());
                ASSERT_EQ(warm.successes, 1);
            }

            Outcome outcome;
            kind.send(stub.baseURL() + path, outcome);
            ASSERT_TRUE(outcome.wait());
            EXPECT_EQ(outcome.successes, 0);
            EXPECT_EQ(outcome.failures, 1);
            if (outcome.error) {
                EXPECT_EQ(outcome.error->kind, RequestError::Kind::Transport);
            }
            // A resend would arrive within this.
            QTest::qWait(200);
            EXPECT_EQ(stub.countTo(path), 1);
        }
    }
}

TEST_F(RequestManagerTest, anUntrustedCertificateFailsTheRequest)
{
    StubBackend tlsBackend;
    tlsBackend.useTls();
    ASSERT_TRUE(tlsBackend.baseURL().startsWith(QStringLiteral("https://")));
    tlsBackend.on(QStringLiteral("/User/GetById"), StubReply::envelope(0));
    Outcome outcome;
    RequestManager::GET(tlsBackend.baseURL() + QStringLiteral("/User/GetById"), {{QStringLiteral("Id"), 1}},
                        outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error->kind, RequestError::Kind::Transport);
    EXPECT_TRUE(tlsBackend.requests().isEmpty());
}

TEST_F(RequestManagerTest, failuresNameThePathButNeverTheQuery)
{
    backend().on(QStringLiteral("/User/LoginExt"), StubReply::raw(500, "text/html", "oops"));
    Outcome outcome;
    RequestManager::GET(url("/User/LoginExt"),
                        {{QStringLiteral("phone"), QStringLiteral("13800000000")},
                         {QStringLiteral("pwd"), QStringLiteral("c2VjcmV0+/==")}},
                        outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->description, QStringLiteral("GET /User/LoginExt: HTTP 500"));
}

} // namespace

