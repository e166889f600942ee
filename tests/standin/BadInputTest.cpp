// Bad input to the stand-in answers an error envelope or an HTTP error, and
// the stand-in goes on answering.
#include "StandinFixture.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/State/Session.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

namespace {

// Holds the HTTP status and the JSON body of one reply. The status stays 0 when the reply has no
// status attribute, and the envelope is an empty object when the body is not a JSON object.
struct RawAnswer {
    int httpStatus = 0;
    QJsonObject envelope;
};

} // namespace

class BadInputTest : public StandinFixture {
protected:
    // Any method, path, body and content type, past the app's client.
    RawAnswer send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = QByteArray(),
                   const QByteArray& contentType = "application/x-www-form-urlencoded", bool withToken = true)
    {
        QNetworkRequest request(QUrl(backend().baseURL() + pathAndQuery));
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        // The token goes in the "ut" header. With withToken false no header is sent at all, which
        // the token-expiry test needs.
        if (withToken)
            request.setRawHeader("ut", Session::instance()->token().toUtf8());
        // sendCustomRequest takes the verb as bytes, so a case can POST to a GET route to get a
        // 405.
        QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
        // Spins the event loop for up to 10 s. If the reply is not finished by then, the
        // expectation fails but the reply is still read, which gives status 0 and an empty
        // envelope.
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000)) << qPrintable(pathAndQuery);
        RawAnswer answer;
        // When no HTTP answer arrived, the attribute is invalid and toInt gives 0, so no expected
        // status matches.
        answer.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A body that is not a JSON object parses to an empty object, so the envelope checks fail
        // rather than read garbage.
        answer.envelope = QJsonDocument::fromJson(reply->readAll()).object();
        // The reply is freed once control returns to the event loop, after it has been read.
        reply->deleteLater();
        return answer;
    }

    void expectStillAnswering()
    {
        const RawAnswer answer = send("GET", QStringLiteral("/System/GetVersion"));
        EXPECT_EQ(answer.httpStatus, 200);
        EXPECT_EQ(ReplyEnvelope::status(answer.envelope), 0);
    }

    QNetworkAccessManager m_network;
};

TEST_F(BadInputTest, answersAnErrorAndKeepsRunning)
{
    // Logs in first so every call carries a live token. Without it, each case would come back as
    // an expired token instead of its own error.
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    const QString user = QString::number(demoId());
    // These are the ten impedances an upload needs, so in the upload cases below the weight is the
    // only field at fault.
    const QByteArray impedances = "&R10=480&R11=480&R12=480&R13=480&R14=480&R20=400&R21=400&R22=400&R23=400&R24=400";

    // For an HTTP error the envelope's error repeats the status (404, 405, 413). For a 200 answer
    // it is the route's own error: 1001 for a refused field, 1004 for the password form.
    const struct {
        const char* what;
        QByteArray method;
        QString path;
        QByteArray body;
        int httpStatus;
        int error; // envelope error when the answer is 200
    } cases[] = {
        {"unknown path", "GET", QStringLiteral("/User/Nothing"), {}, 404, 404},
        {"path in another letter case", "GET", QStringLiteral("/user/loginext?phone=1"), {}, 404, 404},
        {"wrong method", "POST", QStringLiteral("/User/LoginExt"), "phone=1", 405, 405},
        {"missing weight", "POST", QStringLiteral("/User/UserDataUploadNew"), "userid=" + user.toUtf8() + impedances,
         200, 1001},
        {"weight not a number", "POST", QStringLiteral("/User/UserDataUploadNew"),
         "userid=" + user.toUtf8() + "&Weight=abc" + impedances, 200, 1001},
        {"weight infinite", "POST", QStringLiteral("/User/UserDataUploadNew"),
         "userid=" + user.toUtf8() + "&Weight=inf" + impedances, 200, 1001},
        {"user id not a number", "GET", QStringLiteral("/MeasureRecord/GetLastByUserId?userid=1%20OR%201=1"), {}, 200,
         1001},
        {"page size out of range", "GET",
         QStringLiteral("/measurerecord/getpagelist?userid=%1&pagesize=-5&currentpage=1").arg(user), {}, 200, 1001},
        {"record status not 0 or 1", "POST", QStringLiteral("/User/UpdateRecordStatus"), "recordId=1&isValid=7", 200,
         1001},
        {"broken escapes", "GET", QStringLiteral("/User/GetById?Id=%zz%"), {}, 200, 1001},
        {"password form not Base64", "GET", QStringLiteral("/User/LoginExt?phone=13800000000&pwd=%%%"), {}, 200, 1004},
        {"oversized body", "POST", QStringLiteral("/User/UserDataUploadNew"), QByteArray(1 << 20, 'a'), 413, 413},
    };
    // Every case, HTTP errors included, must carry an envelope with a nonzero status, the expected
    // error and a non-empty message.
    for (const auto& c : cases) {
        const RawAnswer answer = send(c.method, c.path, c.body);
        EXPECT_EQ(answer.httpStatus, c.httpStatus) << c.what;
        EXPECT_NE(ReplyEnvelope::status(answer.envelope), 0) << c.what;
        EXPECT_EQ(ReplyEnvelope::error(answer.envelope), c.error) << c.what;
        EXPECT_FALSE(ReplyEnvelope::errorMessage(answer.envelope).isEmpty()) << c.what;
    }
    // Checked once, after the last case, so it covers the whole sequence ending with the 1 MiB
    // body.
    expectStillAnswering();
}

// The app shows a refusal's message as it comes: every route names a missing
// or malformed field in words a person knows, never by its parameter.
TEST_F(BadInputTest, aRefusedParameterIsNamedAsAPersonKnowsIt)
{
    // Logs in so the routes judge the fields rather than the token.
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    // Any Latin letter in a refusal message counts as a parameter name shown to the person.
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    // These two messages name no field. A refusal must say which field it means instead.
    const QStringList unnamed{QStringLiteral("数据不能为空！"), QStringLiteral("数据格式错误！")};
    // The first body is a bare call. The second sets common parameter names to "x", so routes that
    // accept a bare call can still refuse a malformed value.
    const QByteArray bodies[] = {QByteArray(), "userid=x&id=x&Id=x&phone=x&Phone=x&type=x&pi=x&index=x"};
    int refusals = 0;
    for (const QString& path : BackendPath::allPaths()) {
        for (const QByteArray& body : bodies) {
            // Tries GET with the body as the query. A 405 means the route wants POST, so the same
            // body is sent again as a form.
            RawAnswer answer = send("GET", path + QLatin1Char('?') + QString::fromLatin1(body));
            if (answer.httpStatus == 405)
                answer = send("POST", path, body);
            // A route that ends the session would make every later call answer an expired token.
            // So the test logs in again and skips judging that answer.
            if (ReplyEnvelope::status(answer.envelope) == ReplyEnvelope::kTokenExpired) {
                // A bare log-out ended the session.
                ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
                continue;
            }
            // Only refusals of a field (error 1001) are judged. Other errors and successes are
            // passed over.
            if (ReplyEnvelope::error(answer.envelope) != 1001)
                continue;
            ++refusals;
            const QString message = ReplyEnvelope::errorMessage(answer.envelope);
            EXPECT_FALSE(message.contains(latin)) << qPrintable(path) << " " << qPrintable(message);
            EXPECT_FALSE(unnamed.contains(message)) << qPrintable(path) << " " << body.constData();
        }
    }
    // Most routes refuse a bare call.
    EXPECT_GT(refusals, 40);
}

// Sends no login and tests two ways of lacking a token: no "ut" header at all, and a token of "0"
// that names no session.
TEST_F(BadInputTest, aCallWithoutAValidTokenIsTokenExpired)
{
    const QString path = QStringLiteral("/MeasureRecord/GetLastByUserId?userid=%1").arg(demoId());
    EXPECT_EQ(ReplyEnvelope::status(send("GET", path, {}, {}, false).envelope), ReplyEnvelope::kTokenExpired);
    // The send helper reads the token from this singleton, so setting it changes the header of the
    // next call.
    Session::instance()->setToken(QStringLiteral("0"));
    EXPECT_EQ(ReplyEnvelope::status(send("GET", path).envelope), ReplyEnvelope::kTokenExpired);
}

TEST_F(BadInputTest, aJsonBodyWhereAFormIsExpectedLacksItsParameters)
{
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    // The JSON carries userid and weightgoal, but the route does not read them from a JSON body.
    // It answers 200 and refuses the missing fields with 1001.
    const RawAnswer answer = send("POST", QStringLiteral("/user/changeweightsetting"),
                                  R"({"userid": 1, "weightgoal": 60})", "application/json");
    EXPECT_EQ(answer.httpStatus, 200);
    EXPECT_EQ(ReplyEnvelope::error(answer.envelope), 1001);
}

TEST_F(BadInputTest, bytesThatAreNotHttpDoNotStopIt)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, backend().port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    // The length 16 is given because the literal starts with a NUL, which would otherwise end it
    // at once. 4096 DEL bytes follow the fake header end.
    socket.write(QByteArray("\x00\xff garbage \r\n\r\n", 16) + QByteArray(4096, '\x7f'));
    socket.flush();
    QTest::qWait(100);
    socket.abort();
    expectStillAnswering();
}
