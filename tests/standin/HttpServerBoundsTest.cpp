// The stand-in's HTTP server with handlers of the test's own, over real
// HTTP on loopback: the bytes it holds for requests and answers, the
// minimum rate of a body and of an answer's reader, and answers that come
// late.
#include "RawConnection.h"

#include "HttpServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <memory>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray post(const char* path, qint64 length)
{
    return "POST " + QByteArray(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(length)
        + "\r\n\r\n";
}

QByteArray get(const QByteArray& target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// A socket of the test's own that reads only when told, as a client that
// takes its answer slowly: Qt's would read all that comes at once.
class SlowReader {
public:
    explicit SlowReader(quint16 port)
        : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(port);
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(m_fd, reinterpret_cast<sockaddr*>(&server), sizeof server);
    }
    ~SlowReader() { ::close(m_fd); }

    void send(const QByteArray& bytes) { ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL); }

    // Up to `bytes` of what has come; false once the server has closed.
    bool read(size_t bytes)
    {
        std::vector<char> buffer(bytes);
        const ssize_t n = ::recv(m_fd, buffer.data(), bytes, MSG_DONTWAIT);
        if (n > 0)
            m_received += n;
        return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    }

    qint64 received() const { return m_received; }

private:
    int m_fd;
    qint64 m_received = 0;
};

} // namespace

class HttpServerBoundsTest : public ::testing::Test {
protected:
    // "/big?N" answers N bytes, "/late" when the test says; anything else
    // at once, with a small envelope.
    void start(const HttpLimits& limits)
    {
        HttpServer::Callbacks callbacks;
        callbacks.handle = [this](const HttpRequest& request, HttpServer::Respond respond) {
            if (request.path == QLatin1String("/late")) {
                m_late.push_back(std::move(respond));
                return;
            }
            if (request.path == QLatin1String("/big")) {
                respond({200, "application/octet-stream", QByteArray(request.query.toLongLong(), 'x')});
                return;
            }
            respond(envelope(200));
        };
        callbacks.refuse = [](const HttpRequest&, int status) { return envelope(status); };
        callbacks.note = [this](const QString& line) { m_console.append(line); };
        m_server = std::make_unique<HttpServer>(limits, std::move(callbacks));
        m_port = m_server->listenLocal(0);
        ASSERT_NE(m_port, 0);
    }

    static HttpResponse envelope(int status)
    {
        return {status, "application/json", "{\"status\":0,\"error\":" + QByteArray::number(status) + "}"};
    }

    // Requests to "/late" handed over so far, waited for.
    bool lateRequests(size_t count) { return QTest::qWaitFor([&] { return m_late.size() >= count; }, kAnswerWaitMs); }

    std::unique_ptr<HttpServer> m_server;
    quint16 m_port = 0;
    std::vector<HttpServer::Respond> m_late;
    QStringList m_console;
};

// Bodies are counted as they come, not from the length a head announces:
// heads that announce more than the bound and send nothing leave room for
// others. One address takes at most half of what the others leave free, so
// that another always finds room; the bytes come back with the answer.
TEST_F(HttpServerBoundsTest, bodiesAreCountedAsTheyComeAndOneAddressTakesHalfOfWhatIsFree)
{
    HttpLimits limits;
    limits.maxBodyBytes = 100000;
    limits.maxBufferedBytes = 200000;
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> announced;
    for (int i = 0; i < 8; ++i) {
        announced.push_back(std::make_unique<RawConnection>(m_port, true, "127.0.0.5"));
        announced.back()->send(post("/x", limits.maxBodyBytes));
    }
    const QByteArray body(60000, 'b');
    RawConnection first(m_port, true, "127.0.0.2");
    first.send(post("/late", body.size()) + body);
    ASSERT_TRUE(lateRequests(1));
    RawConnection second(m_port, true, "127.0.0.3");
    second.send(post("/late", body.size()) + body);
    ASSERT_TRUE(lateRequests(2));

    // 140,000 are free for 127.0.0.2 (it holds 60,000 of them), 80,000 for
    // 127.0.0.4.
    const struct {
        const char* source;
        qsizetype bytes;
        int status;
    } cases[] = {
        {"127.0.0.2", 60000, 503},
        {"127.0.0.4", 60000, 503},
        {"127.0.0.4", 40000, 200},
    };
    for (const auto& c : cases) {
        RawConnection connection(m_port, true, c.source);
        connection.send(post("/x", c.bytes) + QByteArray(c.bytes, 'b'));
        EXPECT_EQ(connection.answer().status, c.status) << c.source << " " << c.bytes;
    }
    EXPECT_EQ(m_console.filter(QStringLiteral("refusing what would take more")).size(), 1);

    // The late answers come; their bodies' bytes are given back.
    m_late[0](envelope(200));
    m_late[1](envelope(200));
    EXPECT_EQ(first.answer().status, 200);
    EXPECT_EQ(second.answer().status, 200);
    for (const char* source : {"127.0.0.2", "127.0.0.4"}) {
        RawConnection connection(m_port, true, source);
        connection.send(post("/x", body.size()) + body);
        EXPECT_EQ(connection.answer().status, 200) << source;
    }
}

// Uploads hold room of their own: while an address's uploads hold all the
// share it may, its small requests and answers are still served. A few of
// its uploads are in flight at once; another is refused before a byte of
// its body is read.
TEST_F(HttpServerBoundsTest, uploadsHaveRoomOfTheirOwnAndAFewAreInFlightPerAddress)
{
    HttpLimits limits;
    limits.largerBodies = {{QStringLiteral("/up"), 1000000}};
    limits.maxBodyBytes = 100000;
    limits.maxUploadBytes = limits.maxBufferedBytes = 300000;
    limits.maxUploadsPerAddress = 2;
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> uploads;
    for (int i = 0; i < 2; ++i) {
        uploads.push_back(std::make_unique<RawConnection>(m_port, true, "127.0.0.2"));
        uploads.back()->send(post("/up", 1000000) + QByteArray(60000, 'u'));
    }
    RawConnection third(m_port, true, "127.0.0.2");
    third.send(post("/up", 1000000));
    EXPECT_EQ(third.answer().status, 503);

    RawConnection small(m_port, true, "127.0.0.2");
    small.send(post("/x", 60000) + QByteArray(60000, 'b'));
    EXPECT_EQ(small.answer().status, 200);
    RawConnection answer(m_port, true, "127.0.0.2");
    answer.send(get("/big?60000"));
    EXPECT_EQ(answer.answer().status, 200);
    // An upload's body past its address's share is refused as it comes.
    uploads[0]->send(QByteArray(100000, 'u'));
    EXPECT_EQ(uploads[0]->answer().status, 503);
}

// Chunks are counted as their bytes come, not as their sizes announce.
TEST_F(HttpServerBoundsTest, chunksAreCountedAsTheyComeAndRefusedPastTheBound)
{
    HttpLimits limits;
    limits.maxBodyBytes = 600000;
    limits.maxBufferedBytes = 400000;
    start(limits);
    const QByteArray head = "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray chunk = "7530\r\n" + QByteArray(30000, 'c') + "\r\n";
    // A chunk of 150,000 bytes announced, none of them sent.
    RawConnection announced(m_port);
    announced.send(head + chunk + "249f0\r\n");
    QTest::qWait(200);
    RawConnection connection(m_port, true, "127.0.0.2");
    connection.send(head + chunk + chunk + chunk + chunk + "0\r\n\r\n");
    EXPECT_EQ(connection.answer().status, 200);
    // Sent, they count.
    announced.send(QByteArray(150000, 'c') + "\r\n30000\r\n" + QByteArray(100000, 'c'));
    EXPECT_EQ(announced.answer().status, 503);
}

// An answer that would take its address past half of what is free is a 503
// instead, and the connection ends; a smaller one is sent.
TEST_F(HttpServerBoundsTest, anAnswerPastTheBoundIsRefused)
{
    HttpLimits limits;
    limits.maxBufferedBytes = 100000;
    start(limits);
    RawConnection large(m_port);
    large.send(get("/big?60000"));
    EXPECT_EQ(large.answer().status, 503);
    EXPECT_TRUE(large.closedWithin(kAnswerWaitMs));

    SlowReader small(m_port);
    small.send(get("/big?40000"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !small.read(65536) || small.received() >= 40000; }, kAnswerWaitMs));
    EXPECT_GT(small.received(), 40000);
}

// A body that comes fast and then stalls cannot bank time: each window
// needs its share of the bytes, whatever came before, and the head's
// deadline (long here) does not apply to it. Its bytes come back.
TEST_F(HttpServerBoundsTest, aBodyThatStallsIsRefusedAndGivesItsBytesBack)
{
    HttpLimits limits;
    limits.headTimeoutMs = 600000;
    limits.idleTimeoutMs = 600000;
    limits.rateWindowMs = 300;
    limits.minBytesPerSecond = 1000;
    limits.maxBodyBytes = 100000;
    start(limits);
    RawConnection stalled(m_port);
    stalled.send(post("/x", 60000) + QByteArray(59000, 'b'));
    EXPECT_EQ(stalled.answer().status, 408);
    EXPECT_TRUE(stalled.closedWithin(kAnswerWaitMs));

    RawConnection next(m_port);
    next.send(post("/x", 60000) + QByteArray(60000, 'b'));
    EXPECT_EQ(next.answer().status, 200);
}

// A reader that takes a large answer a little at a time, never idle for
// long, is closed when it takes less than the minimum rate.
TEST_F(HttpServerBoundsTest, aReaderBelowTheMinimumRateIsClosed)
{
    constexpr qint64 kAnswerBytes = 32 * 1024 * 1024;
    HttpLimits limits;
    limits.idleTimeoutMs = 600000;
    limits.rateWindowMs = 300;
    limits.minBytesPerSecond = 1024 * 1024;
    limits.maxBufferedBytes = 3 * kAnswerBytes;
    start(limits);
    SlowReader reader(m_port);
    reader.send(get("/big?" + QByteArray::number(kAnswerBytes)));
    bool open = true;
    for (int i = 0; i < 40 && open; ++i) {
        QTest::qWait(50);
        open = reader.read(1024);
    }
    // Then all that is left, at once: the answer ends short.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reader.read(1024 * 1024) || reader.received() > kAnswerBytes; }, kAnswerWaitMs));
    EXPECT_LT(reader.received(), kAnswerBytes);
}

// A connection sending an answer to a reader that has taken nothing lately
// is closed to make room, the oldest first; one waiting for its late answer
// is not.
TEST_F(HttpServerBoundsTest, atTheCapAStalledAnswerMakesRoomAndALateOneKeepsItsPlace)
{
    HttpLimits limits;
    limits.maxConnections = 3;
    limits.maxBufferedBytes = 128 * 1024 * 1024;
    start(limits);
    RawConnection waiting(m_port);
    waiting.send(get("/late"));
    ASSERT_TRUE(lateRequests(1));
    SlowReader stalled(m_port);
    stalled.send(get("/big?" + QByteArray::number(32 * 1024 * 1024)));
    RawConnection keptAlive(m_port);
    keptAlive.send(get("/x"));
    EXPECT_EQ(keptAlive.answer().status, 200);
    // The reader has taken nothing for a while.
    QTest::qWait(1000);

    RawConnection next(m_port);
    next.send(get("/x"));
    EXPECT_EQ(next.answer().status, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stalled.read(1024 * 1024); }, kAnswerWaitMs));
    EXPECT_FALSE(keptAlive.isClosed());

    m_late[0](envelope(200));
    EXPECT_EQ(waiting.answer().status, 200);
}

// A burst of new clients, more than the usual queue of 128, while the
// server is busy: the kernel keeps every one for its turn (a client it
// drops tries again only a second later), and each is then answered.
TEST_F(HttpServerBoundsTest, aBurstOfNewClientsWaitsForItsTurnRatherThanBeingDropped)
{
    constexpr int kBurst = 300;
    QFile most(QStringLiteral("/proc/sys/net/core/somaxconn"));
    if (most.open(QIODevice::ReadOnly) && most.readAll().trimmed().toInt() < kBurst)
        GTEST_SKIP() << "the kernel allows no queue that long";
    HttpLimits limits;
    limits.maxConnectionsPerAddress = limits.maxConnections;
    start(limits);

    // The event loop does not run meanwhile, as when the server is busy.
    std::vector<pollfd> clients;
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(m_port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < kBurst; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server);
        clients.push_back({fd, POLLOUT, 0});
    }
    // Half the time the kernel waits before sending a dropped one again.
    int connected = 0;
    for (int waited = 0; waited < 500 && connected < kBurst; waited += 10) {
        ::poll(clients.data(), clients.size(), 10);
        connected = int(std::count_if(clients.begin(), clients.end(), [](pollfd& client) {
            int error = 0;
            socklen_t length = sizeof error;
            return (client.revents & POLLOUT) && ::getsockopt(client.fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0
                && error == 0;
        }));
    }
    EXPECT_EQ(connected, kBurst);

    const QByteArray request = get("/x");
    for (const pollfd& client : clients)
        ::send(client.fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    int answered = 0;
    const bool allAnswered = QTest::qWaitFor([&] {
        for (pollfd& client : clients) {
            char buffer[512];
            if (client.fd >= 0 && ::recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
                answered += QByteArray(buffer, 12) == "HTTP/1.1 200";
                ::close(client.fd);
                client.fd = -1;
            }
        }
        return answered == kBurst;
    }, kAnswerWaitMs);
    EXPECT_TRUE(allAnswered) << answered << " of " << kBurst << " answered";
    for (const pollfd& client : clients)
        if (client.fd >= 0)
            ::close(client.fd);
}

// A body sent at exactly the minimum rate from its first byte passes,
// however late after its head that byte comes and however the windows' ends
// cut its sends (its rest due within a window at different points of it);
// one a little slower is refused.
TEST_F(HttpServerBoundsTest, aBodyAtExactlyTheMinimumRatePassesAndALittleSlowerDoesNot)
{
    HttpLimits limits;
    limits.rateWindowMs = 2000;
    ASSERT_EQ(limits.minBytesPerSecond, 1024);
    start(limits);
    const struct {
        qint64 bytes;
        int delayMs;
    } exactCases[] = {{8192, 250}, {6144, 0}, {6144, 700}, {6144, 1300}, {6144, 1900}};
    std::vector<std::unique_ptr<PacedRequest>> exact;
    for (const auto& c : exactCases)
        exact.push_back(std::make_unique<PacedRequest>(m_port, "127.0.0.2", post("/x", c.bytes), c.bytes, 1024, c.delayMs));
    PacedRequest slower(m_port, "127.0.0.3", post("/x", 11000), 11000, 1000, 250);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return slower.status()
                && std::all_of(exact.begin(), exact.end(), [](const auto& request) { return request->status().has_value(); });
        },
        kAnswerWaitMs));
    for (size_t i = 0; i < exact.size(); ++i)
        EXPECT_EQ(exact[i]->status(), 200) << exactCases[i].bytes << " bytes from " << exactCases[i].delayMs << " ms";
    EXPECT_EQ(slower.status(), 408);
}

// The allowance makes up for a rate a little short, never for the rest of a
// body: one that stops short of its last byte is refused at the end of the
// first window that brings nothing, however little it has left (the
// allowance alone would keep each open 256 windows). Many such uploads,
// more than the uploads' room holds, free it again for a person's upload.
TEST_F(HttpServerBoundsTest, aBodyThatStopsShortOfItsLastByteIsRefusedAndFreesItsRoom)
{
    constexpr qint64 kUpload = 2 * 1024 * 1024;
    HttpLimits limits;
    limits.headTimeoutMs = 600000;
    limits.idleTimeoutMs = 600000;
    limits.rateWindowMs = 1000;
    limits.minBytesPerSecond = 4096;
    limits.largerBodies = {{QStringLiteral("/up"), kUpload}};
    start(limits);
    const struct {
        const char* path;
        qint64 bytes;
    } cases[] = {{"/x", 300}, {"/x", 30 * 1024}, {"/up", kUpload}};
    std::vector<std::unique_ptr<RawConnection>> stopped;
    for (const auto& c : cases) {
        stopped.push_back(std::make_unique<RawConnection>(m_port));
        stopped.back()->send(post(c.path, c.bytes) + QByteArray(c.bytes - 1, 'b'));
    }
    for (size_t i = 0; i < stopped.size(); ++i) {
        EXPECT_EQ(stopped[i]->answer().status, 408) << cases[i].bytes;
        EXPECT_TRUE(stopped[i]->closedWithin(kAnswerWaitMs)) << cases[i].bytes;
    }

    constexpr int kUploads = 78;
    const QByteArray upload = post("/up", kUpload) + QByteArray(kUpload - 1, 'u');
    std::vector<Holders::Client> clients;
    for (int i = 0; i < kUploads; ++i)
        clients.push_back({"127.0.1." + QByteArray::number(i % 24 + 1), upload});
    Holders uploads(m_port, clients);
    EXPECT_TRUE(QTest::qWaitFor([&] { return uploads.ended() == kUploads; }, kAnswerWaitMs)) << uploads.ended();
    EXPECT_EQ(uploads.answeredWith(408) + uploads.answeredWith(503), kUploads);
    RawConnection person(m_port, true, "127.0.0.2");
    person.send(post("/up", 60000) + QByteArray(60000, 'p'));
    EXPECT_EQ(person.answer().status, 200);
}

// Holders from more addresses than the cap has places (so that every one
// is over its share), reopened the moment they are closed, close one
// another for room, not an upload that keeps above the minimum rate
// however old it grows, smoothly or in bursts.
TEST_F(HttpServerBoundsTest, holdersFromMoreAddressesThanTheCapMakeRoomBeforeAnUploadUnderWay)
{
    start(HttpLimits());
    SustainedHold hold(m_port, 600, "G", 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold.reopened() >= 100; }, kAnswerWaitMs)) << hold.reopened();
    const int before = hold.reopened();
    PacedRequest upload(m_port, "127.0.0.2", post("/x", 16384), 16384, 2048);
    // Ahead of the rate, in bursts of 8 KiB 4 s apart, as a phone on a poor
    // link: as fast over each window, however long it sends nothing.
    PacedRequest bursty(m_port, "127.0.0.3", post("/x", 24576), 24576, 2048, 0, 8192);
    EXPECT_TRUE(QTest::qWaitFor([&] { return upload.status() && bursty.status(); }, kAnswerWaitMs));
    EXPECT_EQ(upload.status(), 200);
    EXPECT_EQ(bursty.status(), 200);
    // Room was made all along: more holders than the cap were closed.
    EXPECT_GT(hold.reopened() - before, 512);
}
