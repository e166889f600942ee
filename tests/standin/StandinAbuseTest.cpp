// The stand-in under abuse, on loopback: request limits, half-closed, idle
// and slow clients, the connection cap and a client's share of it,
// connections held on part of a request, running out of file descriptors,
// logins that keep their digests off the event loop, and console lines that
// a path cannot forge.
#include "RawConnection.h"

#include "support/DevKeys.h"
#include "support/JpegBytes.h"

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

QByteArray versionRequest()
{
    return "GET /System/GetVersion HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// A connection's next call of /System/GetVersion answered as it should be.
bool answersVersion(RawConnection& connection, int waitMs = kAnswerWaitMs)
{
    connection.send(versionRequest());
    const RawAnswer answer = connection.answer(waitMs);
    return answer.status == 200 && answer.envelope.value(QStringLiteral("status")).toInt(-1) == 0;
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
        m_backend = startDemoStandin(demoProfile(), &m_demoId, options);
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

    // The account's head image, a JPEG of `bytes` uploaded: its path.
    QByteArray uploadHeadImage(qint64 id, qsizetype bytes)
    {
        const QString token = m_backend->store().openSession(id, QDateTime::currentDateTimeUtc().addSecs(600));
        QByteArray form;
        for (const auto& [name, value] : {std::pair("userid", QByteArray::number(id)), std::pair("ut", token.toLatin1())})
            form += "--b\r\nContent-Disposition: form-data; name=\"" + QByteArray(name) + "\"\r\n\r\n" + value + "\r\n";
        form += "--b\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"p.jpg\"\r\n"
                "Content-Type: image/jpeg\r\n\r\n"
            + JpegBytes::paddedTo(JpegBytes::of(QSize(8, 8)), bytes) + "\r\n--b--\r\n";
        RawConnection upload(port(), true, "127.0.0.250");
        upload.send("POST /Image/Upload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                    "Content-Length: "
                    + QByteArray::number(form.size()) + "\r\n\r\n" + form);
        const QString url = upload.answer().envelope.value(QStringLiteral("data")).toString();
        EXPECT_FALSE(url.isEmpty());
        return QUrl(url).path().toLatin1();
    }

    std::unique_ptr<StandinBackend> m_backend;
    QStringList m_console;
    qint64 m_demoId = 0;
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
    limits.headTimeoutMs = 800;
    start(limits);

    RawConnection silent(port());
    EXPECT_TRUE(silent.closedWithin(kWaitMs));

    RawConnection keptAlive(port());
    EXPECT_TRUE(answersVersion(keptAlive));
    EXPECT_TRUE(keptAlive.closedWithin(kWaitMs));

    // A byte every 100 ms is never idle, yet the head does not come within
    // its deadline.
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
    EXPECT_EQ(m_console.filter(QStringLiteral("connections open: closing older ones")).size(), 1);
}

// Sending more of a request buys no place: at the cap the oldest makes
// room, here the one that sent most of an unfinished head, and the newer
// ones with a byte each stay.
TEST_F(StandinAbuseTest, atTheCapTheOldestMakesRoomWhateverItSent)
{
    HttpLimits limits;
    limits.maxConnections = 4;
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> open;
    open.push_back(std::make_unique<RawConnection>(port()));
    open.back()->send("GET /System/GetVersion HTTP/1.1\r\nX-Pad: " + QByteArray(15000, 'a'));
    for (int i = 1; i < limits.maxConnections; ++i) {
        open.push_back(std::make_unique<RawConnection>(port()));
        open.back()->send("G");
    }

    RawConnection live(port());
    EXPECT_TRUE(answersVersion(live));
    EXPECT_TRUE(open[0]->closedWithin(kWaitMs)) << "the oldest, though furthest along";
    open[1]->send("ET /System/GetVersion HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(open[1]->answer().status, 200);
    for (size_t i = 2; i < open.size(); ++i)
        EXPECT_FALSE(open[i]->isClosed()) << i;
    EXPECT_EQ(m_console.filter(QStringLiteral("connections open: closing older ones")).size(), 1);
}

// At the cap, an address that holds more than its share makes room before
// one that holds less, however long the latter's connections have waited.
TEST_F(StandinAbuseTest, atTheCapAnAddressOverItsShareMakesRoomFirst)
{
    HttpLimits limits;
    limits.maxConnections = 8;
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> keptAlive;
    for (int i = 0; i < 2; ++i) {
        keptAlive.push_back(std::make_unique<RawConnection>(port(), true, "127.0.0.2"));
        ASSERT_TRUE(answersVersion(*keptAlive.back()));
    }
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 6; ++i) {
        held.push_back(std::make_unique<RawConnection>(port(), true, "127.0.0.3"));
        held.back()->send("G");
    }

    // Three addresses share eight: 127.0.0.3 holds six, over its share.
    RawConnection other(port(), true, "127.0.0.4");
    EXPECT_TRUE(answersVersion(other));
    EXPECT_TRUE(held[0]->closedWithin(kWaitMs));
    for (size_t i = 1; i < held.size(); ++i)
        EXPECT_FALSE(held[i]->isClosed()) << i;
    for (auto& connection : keptAlive)
        EXPECT_TRUE(answersVersion(*connection));
}

// One client address takes at most its share of the connections: at it,
// its own make room for its new ones, and the others' stay.
TEST_F(StandinAbuseTest, aClientAtItsShareMakesRoomFromItsOwnConnections)
{
    HttpLimits limits;
    limits.maxConnections = 8;
    limits.maxConnectionsPerAddress = 4;
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> keptAlive;
    for (int i = 0; i < 2; ++i) {
        keptAlive.push_back(std::make_unique<RawConnection>(port(), true, "127.0.0.2"));
        ASSERT_TRUE(answersVersion(*keptAlive.back()));
    }
    std::vector<std::unique_ptr<RawConnection>> flood;
    for (int i = 0; i < 12; ++i) {
        flood.push_back(std::make_unique<RawConnection>(port(), true, "127.0.0.3"));
        flood.back()->send("G");
    }

    RawConnection other(port(), true, "127.0.0.4");
    EXPECT_TRUE(answersVersion(other));
    for (size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(flood[i]->closedWithin(kWaitMs)) << i;
    for (size_t i = 8; i < flood.size(); ++i)
        EXPECT_FALSE(flood[i]->isClosed()) << i;
    for (auto& connection : keptAlive)
        EXPECT_TRUE(answersVersion(*connection));
}

// Upload heads that announce whole bodies and never send a byte hold no
// room: six addresses with eight each, 16 MiB an address, leave another
// client's call and a person's login answered. Each address has a few of
// its uploads in flight; the rest are refused at once.
TEST_F(StandinAbuseTest, announcedUploadsThatNeverComeLeaveOthersAnswered)
{
    start();
    const QByteArray head = "POST /Image/Upload HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: 2097152\r\n\r\n";
    std::vector<std::unique_ptr<RawConnection>> heads;
    for (int address = 1; address <= 6; ++address) {
        const QByteArray source = "127.0.1." + QByteArray::number(address);
        for (int i = 0; i < 8; ++i) {
            heads.push_back(std::make_unique<RawConnection>(port(), true, source.constData()));
            heads.back()->send(head);
        }
    }
    const int inFlight = HttpLimits().maxUploadsPerAddress;
    std::vector<RawAnswer> refused(heads.size());
    auto refusedCount = [&] {
        int count = 0;
        for (size_t i = 0; i < heads.size(); ++i)
            count += refused[i].status != 0 || heads[i]->takeAnswer(&refused[i]);
        return count;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return refusedCount() == 6 * (8 - inFlight); }, kWaitMs)) << refusedCount();
    for (const RawAnswer& answer : refused)
        EXPECT_TRUE(answer.status == 0 || answer.status == 503) << answer.status;

    RawConnection probe(port(), true, "127.0.0.2");
    EXPECT_TRUE(answersVersion(probe));
    RawConnection login(port(), true, "127.0.0.3");
    login.send(loginRequest());
    const RawAnswer answer = login.answer();
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.envelope.value(QStringLiteral("status")).toInt(-1), 0);
}

// However many answers send a picture, it is held once: readers of the
// pictures from many addresses, slow or reading nothing, beside bodies
// held one byte short, leave another client's calls answered, a person's
// logins working and the person's own read of the picture whole.
TEST_F(StandinAbuseTest, readersOfAPictureHoldItOnceAndLeaveOthersServed)
{
    constexpr int kProbes = 20;
    HttpLimits limits;
    // No reader or body is closed for its rate meanwhile.
    limits.rateWindowMs = 600000;
    start(limits);
    const QByteArray pictures[] = {
        uploadHeadImage(m_demoId, 2 * 1024 * 1024 - 8 * 1024),
        uploadHeadImage(m_backend->seedAccount(QStringLiteral("13800000011"), kDemoPassword, demoProfile()), 1024 * 1024),
        uploadHeadImage(m_backend->seedAccount(QStringLiteral("13800000012"), kDemoPassword, demoProfile()), 768 * 1024),
    };
    const QByteArray held = "POST /User/LoginExt HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 65536\r\n\r\n"
        + QByteArray(65535, 'a');
    const struct {
        const char* what;
        int addresses;
        int readers; // an address's
        int pictures;
        qint64 readBytesPerSecond;
        int heldBodies; // an address's
    } cases[] = {
        {"slow readers of one picture", 24, 8, 1, 1536, 0},
        {"slow readers of three pictures beside held bodies", 24, 9, 3, 1536, 4},
        {"readers that read nothing", 6, 20, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Holders::Client> clients;
        for (int address = 1; address <= c.addresses; ++address) {
            const QByteArray source = "127.0.1." + QByteArray::number(address);
            for (int i = 0; i < c.readers; ++i)
                clients.push_back({source, "GET " + pictures[i % c.pictures] + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
                                   c.readBytesPerSecond});
            for (int i = 0; i < c.heldBodies; ++i)
                clients.push_back({source, held});
        }
        const int readers = c.addresses * c.readers;
        Holders holders(port(), clients);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return holders.doneSending() == int(clients.size())
                    && holders.answeredWith(200) + holders.answeredWith(503) == readers;
            },
            kWaitMs));
        EXPECT_EQ(holders.answeredWith(200), readers);

        int answered = 0;
        int refused = 0;
        for (int probe = 0; probe < kProbes; ++probe) {
            RawConnection connection(port(), true, "127.0.0.2");
            connection.send(versionRequest());
            const int status = connection.answer().status;
            answered += status == 200;
            refused += status == 503;
        }
        EXPECT_GE(answered, kProbes * 95 / 100) << answered << " of " << kProbes << " answered";
        EXPECT_EQ(refused, 0);
        for (int i = 0; i < 2; ++i) {
            RawConnection login(port(), true, "127.0.0.3");
            login.send(loginRequest());
            const RawAnswer answer = login.answer();
            EXPECT_EQ(answer.status, 200);
            EXPECT_EQ(answer.envelope.value(QStringLiteral("status")).toInt(-1), 0);
        }
        RawConnection own(port(), true, "127.0.0.3");
        own.send("GET " + pictures[0] + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        const RawAnswer picture = own.answer();
        EXPECT_EQ(picture.status, 200);
        EXPECT_EQ(picture.body.size(), 2 * 1024 * 1024 - 8 * 1024);
    }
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

namespace {

// The stand-in's own executable, started; its port, 0 when it did not
// start. `console` gathers what it printed.
quint16 startStandinProcess(QProcess* standin, QByteArray* console, int descriptorLimit = 0)
{
    standin->setProgram(QStringLiteral(STANDIN_BACKEND_EXECUTABLE));
    standin->setArguments({QStringLiteral("--port"), QStringLiteral("0")});
    if (descriptorLimit > 0) {
        standin->setChildProcessModifier([descriptorLimit] {
            const rlimit low{rlim_t(descriptorLimit), rlim_t(descriptorLimit)};
            ::setrlimit(RLIMIT_NOFILE, &low);
        });
    }
    standin->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    standin->start();
    const QRegularExpression listening(QStringLiteral("Listening on http://127.0.0.1:(\\d+)"));
    QRegularExpressionMatch match;
    const bool listens = QTest::qWaitFor(
        [&] {
            *console += standin->readAllStandardOutput();
            match = listening.match(QString::fromUtf8(*console));
            return match.hasMatch();
        },
        20000);
    return listens ? quint16(match.captured(1).toUInt()) : 0;
}

} // namespace

// The stand-in's own executable under a low descriptor limit: a flood of
// idle connections, more than the limit leaves room for, locks nobody out:
// the longest idle make room for the newest, and a new client is served.
TEST(StandinProcessTest, aFloodOfIdleConnectionsBeyondItsDescriptorLimitLocksNobodyOut)
{
    QProcess standin;
    QByteArray console;
    auto printed = [&](const char* pattern) {
        console += standin.readAllStandardOutput();
        return QRegularExpression(QLatin1String(pattern)).match(QString::fromUtf8(console));
    };
    const quint16 port = startStandinProcess(&standin, &console, 64);
    ASSERT_NE(port, 0) << console.constData();

    RawConnection first(port);
    ASSERT_TRUE(answersVersion(first));
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 100; ++i)
        idle.push_back(std::make_unique<RawConnection>(port, false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return printed("connections open: closing older ones").hasMatch(); }, kWaitMs))
        << console.constData();
    EXPECT_TRUE(first.closedWithin(kWaitMs)) << "idle for longest";
    RawConnection late(port);
    EXPECT_TRUE(answersVersion(late)) << "a new one is served at once";
    EXPECT_TRUE(answersVersion(*idle.back())) << "the newest idle one too";
    EXPECT_FALSE(printed("refusing new ones").hasMatch()) << console.constData();

    standin.kill();
    standin.waitForFinished(kWaitMs);
}

// With its own limits: 560 connections that each sent one byte of a
// request, held open (each one closed is opened again), leave new clients
// served. They come from eight addresses, none at its cap: age and share
// decide who makes room.
TEST(StandinProcessTest, connectionsHeldOnOneByteOfARequestLeaveNewClientsServed)
{
    constexpr size_t kHeld = 560;
    constexpr int kProbes = 40;
    QProcess standin;
    QByteArray console;
    const quint16 port = startStandinProcess(&standin, &console);
    ASSERT_NE(port, 0) << console.constData();
    auto hold = [port](size_t i) {
        const QByteArray source = "127.0.1." + QByteArray::number(int(i % 8) + 1);
        auto connection = std::make_unique<RawConnection>(port, true, source.constData());
        connection->send("G");
        return connection;
    };
    std::vector<std::unique_ptr<RawConnection>> held;
    for (size_t i = 0; i < kHeld; ++i)
        held.push_back(hold(i));

    int answered = 0;
    for (int probe = 0; probe < kProbes; ++probe) {
        RawConnection connection(port, true, "127.0.0.2");
        answered += answersVersion(connection);
        for (size_t i = 0; i < kHeld; ++i) {
            if (held[i]->isClosed())
                held[i] = hold(i);
        }
    }
    EXPECT_GE(answered, kProbes * 95 / 100) << answered << " of " << kProbes << " answered";

    standin.kill();
    standin.waitForFinished(kWaitMs);
}


// The same hold kept up without a pause: every connection the stand-in
// closes to make room comes straight back. The stand-in still reads and
// answers new clients rather than only accepting and closing.
TEST(StandinProcessTest, connectionsReopenedTheMomentTheyAreClosedLeaveNewClientsServed)
{
    constexpr int kProbes = 20;
    constexpr int kProbeWaitMs = 5000;
    QProcess standin;
    QByteArray console;
    const quint16 port = startStandinProcess(&standin, &console);
    ASSERT_NE(port, 0) << console.constData();
    {
        SustainedHold hold(port, 560);
        // Past the cap: the stand-in has begun closing held ones for others.
        ASSERT_TRUE(QTest::qWaitFor([&] { return hold.reopened() >= 100; }, kWaitMs)) << hold.reopened();
        int answered = 0;
        for (int probe = 0; probe < kProbes; ++probe) {
            RawConnection connection(port, true, "127.0.0.2");
            answered += answersVersion(connection, kProbeWaitMs);
        }
        EXPECT_GE(answered, kProbes * 95 / 100) << answered << " of " << kProbes << " answered";
    }
    standin.kill();
    standin.waitForFinished(kWaitMs);
}

// Holders that send more than a person's request: 128 connections from each
// of five addresses, each with 16,000 bytes of a head it never finishes,
// opened again when closed. Room is made by age and share, not by bytes
// sent, so a new client is still served.
TEST(StandinProcessTest, connectionsHeldOnLargeUnfinishedHeadsLeaveNewClientsServed)
{
    constexpr int kProbes = 20;
    constexpr int kProbeWaitMs = 5000;
    QProcess standin;
    QByteArray console;
    const quint16 port = startStandinProcess(&standin, &console);
    ASSERT_NE(port, 0) << console.constData();
    {
        const QByteArray head = "GET /System/GetVersion HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(15940, 'a');
        SustainedHold hold(port, 640, head, 5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return hold.reopened() >= 100; }, kWaitMs)) << hold.reopened();
        int answered = 0;
        for (int probe = 0; probe < kProbes; ++probe) {
            RawConnection connection(port, true, "127.0.0.2");
            answered += answersVersion(connection, kProbeWaitMs);
        }
        EXPECT_GE(answered, kProbes * 95 / 100) << answered << " of " << kProbes << " answered";
    }
    standin.kill();
    standin.waitForFinished(kWaitMs);
}
