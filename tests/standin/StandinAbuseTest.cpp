// The stand-in under abuse, on loopback: request limits, half-closed, idle
// and slow clients, the connection cap, running out of file descriptors,
// logins that keep their digests off the event loop, and console lines that
// a path cannot forge.
#include "StandinFixture.h"

#include "support/DevKeys.h"

#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Widgets/Unity.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>

namespace {

constexpr int kWaitMs = kAnswerWaitMs;

struct RawAnswer {
    int status = 0; // 0: none came
    QJsonObject envelope;
};

// A connection that sends whatever bytes a test chooses and reads the
// answers as they come.
class RawConnection {
public:
    // Connected before it returns (the kernel completes it), unless the
    // test only wants the connection to be on its way.
    explicit RawConnection(quint16 port, bool wait = true)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        if (wait)
            m_socket.waitForConnected(kWaitMs);
    }

    void send(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }

    // Sends nothing more, and goes on reading.
    void stopSending()
    {
        m_socket.flush();
        ::shutdown(int(m_socket.socketDescriptor()), SHUT_WR);
    }

    void abort() { m_socket.abort(); }

    // The next answer, waited for.
    RawAnswer answer(int waitMs = kWaitMs)
    {
        RawAnswer answer;
        if (!QTest::qWaitFor([&] { return takeAnswer(&answer) || isClosed(); }, waitMs) || answer.status == 0)
            takeAnswer(&answer);
        return answer;
    }

    // The next answer if one has come in full, without waiting.
    bool takeAnswer(RawAnswer* answer)
    {
        receive();
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        static const QRegularExpression length(QStringLiteral("(?i)\r\ncontent-length: *(\\d+)"));
        const QString head = QString::fromLatin1(m_buffer.left(end));
        const qsizetype size = length.match(head).captured(1).toLongLong();
        if (m_buffer.size() < end + 4 + size)
            return false;
        answer->status = head.section(QLatin1Char(' '), 1, 1).toInt();
        answer->envelope = QJsonDocument::fromJson(m_buffer.mid(end + 4, size)).object();
        m_buffer.remove(0, end + 4 + size);
        return true;
    }

    bool isClosed()
    {
        receive();
        return m_socket.state() == QAbstractSocket::UnconnectedState;
    }

    bool closedWithin(int ms)
    {
        return QTest::qWaitFor([&] { return isClosed(); }, ms);
    }

private:
    void receive()
    {
        if (m_socket.isOpen())
            m_buffer += m_socket.readAll();
    }

    QTcpSocket m_socket;
    QByteArray m_buffer;
};

QByteArray versionRequest()
{
    return "GET /System/GetVersion HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// A connection's next call of /System/GetVersion answered as it should be.
bool answersVersion(RawConnection& connection)
{
    connection.send(versionRequest());
    const RawAnswer answer = connection.answer();
    return answer.status == 200 && answer.envelope.value(QStringLiteral("status")).toInt(-1) == 0;
}

// A new connection is served within the time, trying again while refused.
bool servesAgainWithin(quint16 port, int ms)
{
    return QTest::qWaitFor(
        [port] {
            RawConnection connection(port);
            return answersVersion(connection);
        },
        ms);
}

} // namespace

class StandinAbuseTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_backend.reset();
        BackendSettings::setRsaPublicKeyPath(QString());
    }

    void start(const HttpLimits& limits = HttpLimits())
    {
        StandinBackend::Options options;
        options.http = limits;
        options.console = [this](const QString& line) { m_console.append(line); };
        qint64 demoId = 0;
        m_backend = startDemoStandin(demoProfile(), &demoId, options);
        ASSERT_NE(m_backend, nullptr);
        BackendSettings::setRsaPublicKeyPath(DevKeys::publicKeyPath());
    }

    quint16 port() const { return m_backend->port(); }

    static QByteArray loginRequest()
    {
        const QString form = Unity::encrypt_rsa_stringNSString(QString::fromLatin1(kDemoPassword));
        return "GET /User/LoginExt?phone=" + QByteArray(kDemoPhone) + "&pwd=" + QUrl::toPercentEncoding(form)
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }

    std::unique_ptr<StandinBackend> m_backend;
    QStringList m_console;
};

TEST_F(StandinAbuseTest, eachRequestLimitIsAnsweredWithItsCodeAndEndsTheConnection)
{
    start();
    const QByteArray upload = "POST /User/UserDataUploadNew HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const struct {
        const char* what;
        QByteArray bytes;
        int status;
    } cases[] = {
        // No byte of the body is sent: the answer comes from the length alone.
        {"a body over the limit", upload + "Content-Length: 134217728\r\n\r\n", 413},
        {"chunks over the limit", upload + "Transfer-Encoding: chunked\r\n\r\n10001\r\n", 413},
        {"a negative length", upload + "Content-Length: -1\r\n\r\n", 400},
        {"a length that is not a number", upload + "Content-Length: 12abc\r\n\r\n", 400},
        {"two lengths", upload + "Content-Length: 3\r\nContent-Length: 3\r\n\r\nabc", 400},
        {"a length and chunks", upload + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"a chunk size that is not hexadecimal", upload + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
        {"a chunk without its line end", upload + "Transfer-Encoding: chunked\r\n\r\n3\r\nabcXY", 400},
        {"a transfer coding it does not know", upload + "Transfer-Encoding: gzip\r\n\r\n", 501},
        {"a header block too large", "GET /System/GetVersion HTTP/1.1\r\nX-Big: " + QByteArray(20000, 'a') + "\r\n\r\n",
         431},
        {"a path too long", "GET /" + QByteArray(9000, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"a header folded over two lines", "GET /System/GetVersion HTTP/1.1\r\nX-A: a\r\n b\r\n\r\n", 400},
        {"not a request line", "hello there\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        RawConnection connection(port());
        connection.send(c.bytes);
        const RawAnswer answer = connection.answer();
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_EQ(answer.envelope.value(QStringLiteral("error")).toInt(), c.status) << c.what;
        EXPECT_TRUE(connection.closedWithin(kWaitMs)) << c.what;
    }
    RawConnection after(port());
    EXPECT_TRUE(answersVersion(after));
}

TEST_F(StandinAbuseTest, aClientThatStopsSendingAfterItsRequestStillGetsTheAnswer)
{
    start();
    // A form in two chunks that names the phone badly: the error names the
    // parameter as present, so the chunks were read as one form.
    const QByteArray chunkedForm = "POST /User/CheckVerifyCodeExt HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                   "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n"
                                   "3\r\npho\r\n4;ext=1\r\nne=1\r\n0\r\nX-Trailer: 1\r\n\r\n";
    const struct {
        const char* what;
        QByteArray bytes;
        const char* key;
        QJsonValue expected;
    } cases[] = {
        {"a plain call", versionRequest(), "status", 0},
        {"a login, answered after its digest", loginRequest(), "status", 0},
        {"a chunked form", chunkedForm, "error_message", QStringLiteral("手机号格式错误！")},
    };
    for (const auto& c : cases) {
        RawConnection connection(port());
        connection.send(c.bytes);
        connection.stopSending();
        const RawAnswer answer = connection.answer();
        EXPECT_EQ(answer.status, 200) << c.what;
        EXPECT_EQ(answer.envelope.value(QLatin1String(c.key)), c.expected) << c.what;
        EXPECT_TRUE(connection.closedWithin(kWaitMs)) << c.what;
    }
}

TEST_F(StandinAbuseTest, idleAndSlowClientsAreCutOff)
{
    HttpLimits limits;
    limits.idleTimeoutMs = 300;
    limits.requestTimeoutMs = 800;
    start(limits);

    RawConnection silent(port());
    EXPECT_TRUE(silent.closedWithin(kWaitMs));

    RawConnection keptAlive(port());
    EXPECT_TRUE(answersVersion(keptAlive));
    EXPECT_TRUE(keptAlive.closedWithin(kWaitMs));

    // A byte every 100 ms is never idle, yet the head does not come within
    // the request's deadline.
    const QByteArray trickle = "GET /System/GetVersion HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + QByteArray(40, 'a');
    RawConnection slow(port());
    qsizetype sent = 0;
    RawAnswer answer;
    while (sent < trickle.size() && !slow.takeAnswer(&answer) && !slow.isClosed()) {
        slow.send(trickle.mid(sent++, 1));
        QTest::qWait(100);
    }
    EXPECT_LT(sent, trickle.size());
    if (answer.status == 0)
        answer = slow.answer();
    EXPECT_EQ(answer.status, 408);
    EXPECT_TRUE(slow.closedWithin(kWaitMs));
}

// More idle connections than the cap lock nobody out: each new client gets
// the place of the connection idle for longest.
TEST_F(StandinAbuseTest, idleConnectionsBeyondTheCapMakeRoomForNewClients)
{
    HttpLimits limits;
    limits.maxConnections = 4;
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> idle;
    // Some kept alive after an answer, then more that never send a byte.
    for (int i = 0; i < limits.maxConnections; ++i) {
        idle.push_back(std::make_unique<RawConnection>(port()));
        ASSERT_TRUE(answersVersion(*idle.back()));
    }
    for (int i = 0; i < 2 * limits.maxConnections; ++i)
        idle.push_back(std::make_unique<RawConnection>(port()));

    RawConnection live(port());
    EXPECT_TRUE(answersVersion(live));
    const size_t kept = size_t(limits.maxConnections - 1);
    for (size_t i = 0; i + kept < idle.size(); ++i)
        EXPECT_TRUE(idle[i]->closedWithin(kWaitMs)) << "idle for longer: " << i;
    for (size_t i = idle.size() - kept; i < idle.size(); ++i)
        EXPECT_TRUE(answersVersion(*idle[i])) << "idle for less long: " << i;
    EXPECT_EQ(m_console.filter(QStringLiteral("connections open: closing the longest idle ones")).size(), 1);
}

// Connections in the middle of a request are not idle: with all of them
// busy, a new client is refused until one is done.
TEST_F(StandinAbuseTest, busyConnectionsAtTheCapRefuseNewOnesUntilOneCloses)
{
    HttpLimits limits;
    limits.maxConnections = 4;
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> open;
    for (int i = 0; i < limits.maxConnections; ++i) {
        open.push_back(std::make_unique<RawConnection>(port()));
        ASSERT_TRUE(answersVersion(*open.back()));
        open.back()->send("GET /System/GetVersion HTTP/1.1\r\n");
    }
    // Lets the server read the heads begun.
    QTest::qWait(100);

    RawConnection refused(port());
    EXPECT_EQ(refused.answer().status, 503);
    EXPECT_TRUE(refused.closedWithin(kWaitMs));
    open.front()->send("Host: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(open.front()->answer().status, 200) << "the open ones are still served";
    // Done, it is idle: room for a new client.
    EXPECT_TRUE(servesAgainWithin(port(), kWaitMs));
}

TEST_F(StandinAbuseTest, controlCharactersOfALoggedPathAreEscaped)
{
    start();
    const struct {
        QByteArray target;
        QString line;
    } cases[] = {
        {"/User/LoginExt%0AGET%20/User/LoginExt%20-%3E%20200%20status%200",
         QStringLiteral("GET /User/LoginExt\\x0aGET /User/LoginExt -> 200 status 0 -> 404 status 1 error 404")},
        {"/x%0D%1B%5B2J%7F", QStringLiteral("GET /x\\x0d\\x1b[2J\\x7f -> 404 status 1 error 404")},
        {"/x%E2%80%AE%E2%80%A8", QStringLiteral("GET /x\\u202e\\u2028 -> 404 status 1 error 404")},
        // A backslash of the path itself, so that text cannot pass for an escape.
        {"/x%5Cx0a", QStringLiteral("GET /x\\\\x0a -> 404 status 1 error 404")},
    };
    for (const auto& c : cases) {
        RawConnection connection(port());
        connection.send("GET " + c.target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        EXPECT_EQ(connection.answer().status, 404) << c.target.constData();
        EXPECT_TRUE(m_console.contains(c.line)) << c.target.constData() << "\n" << m_console.join('\n').toStdString();
    }
    for (const QString& line : std::as_const(m_console))
        EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f\\x{2028}\\x{202e}]"))))
            << line.toStdString();
}

TEST_F(StandinAbuseTest, otherCallsAreAnsweredWhileLoginsDigestTheirPasswords)
{
    start();
    constexpr int kLogins = 4;
    const QByteArray login = loginRequest();
    std::vector<std::unique_ptr<RawConnection>> logins;
    for (int i = 0; i < kLogins; ++i) {
        logins.push_back(std::make_unique<RawConnection>(port()));
        logins.back()->send(login);
    }
    RawConnection other(port());
    other.send(versionRequest());

    std::vector<RawAnswer> answers(kLogins);
    auto answeredLogins = [&] {
        int count = 0;
        for (int i = 0; i < kLogins; ++i)
            count += answers[size_t(i)].status != 0 || logins[size_t(i)]->takeAnswer(&answers[size_t(i)]);
        return count;
    };
    RawAnswer version;
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.takeAnswer(&version); }, kWaitMs));
    EXPECT_EQ(version.status, 200);
    EXPECT_LT(answeredLogins(), kLogins) << "the other call waited for every login";

    EXPECT_TRUE(QTest::qWaitFor([&] { return answeredLogins() == kLogins; }, 30000));
    for (const RawAnswer& answer : answers)
        EXPECT_EQ(answer.envelope.value(QStringLiteral("status")).toInt(-1), 0);
}

// The stand-in's own executable under a low descriptor limit: a flood of
// idle connections, more than the limit leaves room for, locks nobody out:
// the longest idle make room for the newest, and a new client is served.
TEST(StandinProcessTest, aFloodOfIdleConnectionsBeyondItsDescriptorLimitLocksNobodyOut)
{
    QProcess standin;
    standin.setProgram(QStringLiteral(STANDIN_BACKEND_EXECUTABLE));
    standin.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
    standin.setChildProcessModifier([] {
        const rlimit low{64, 64};
        ::setrlimit(RLIMIT_NOFILE, &low);
    });
    standin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QByteArray console;
    auto printed = [&](const char* pattern) {
        console += standin.readAllStandardOutput();
        return QRegularExpression(QLatin1String(pattern)).match(QString::fromUtf8(console));
    };
    standin.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return printed("Listening on http://127.0.0.1:(\\d+)").hasMatch(); }, 20000))
        << console.constData();
    const quint16 port = quint16(printed("Listening on http://127.0.0.1:(\\d+)").captured(1).toUInt());

    RawConnection first(port);
    ASSERT_TRUE(answersVersion(first));
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 100; ++i)
        idle.push_back(std::make_unique<RawConnection>(port, false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return printed("connections open: closing the longest idle ones").hasMatch(); }, kWaitMs))
        << console.constData();
    EXPECT_TRUE(first.closedWithin(kWaitMs)) << "idle for longest";
    RawConnection late(port);
    EXPECT_TRUE(answersVersion(late)) << "a new one is served at once";
    EXPECT_TRUE(answersVersion(*idle.back())) << "the newest idle one too";
    EXPECT_FALSE(printed("refusing new ones").hasMatch()) << console.constData();

    standin.kill();
    standin.waitForFinished(kWaitMs);
}
