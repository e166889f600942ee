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

// Bodies are counted whole from their length, before a byte of them is
// read: one that would take its address, or all clients, past the bound
// is refused at once, and the bytes come back with the answer.
TEST_F(HttpServerBoundsTest, requestBodiesAreBoundedPerAddressAndInAll)
{
    HttpLimits limits;
    limits.maxBodyBytes = 100000;
    limits.maxBufferedBytesPerAddress = 100000;
    limits.maxBufferedBytes = 150000;
    start(limits);
    const QByteArray body(60000, 'b');

    // Bodies read and waiting for their late answers hold their bytes.
    RawConnection first(m_port, true, "127.0.0.2");
    first.send(post("/late", body.size()) + body);
    ASSERT_TRUE(lateRequests(1));
    const struct {
        const char* what;
        const char* source;
    } refused[] = {
        {"past the address's bound", "127.0.0.2"},
        {"past the bound of all", "127.0.0.4"},
    };
    RawConnection second(m_port, true, "127.0.0.3");
    second.send(post("/late", body.size()) + body);
    ASSERT_TRUE(lateRequests(2));
    for (const auto& c : refused) {
        RawConnection connection(m_port, true, c.source);
        connection.send(post("/x", body.size()));
        EXPECT_EQ(connection.answer().status, 503) << c.what;
        EXPECT_TRUE(connection.closedWithin(kAnswerWaitMs)) << c.what;
    }
    EXPECT_EQ(m_console.filter(QStringLiteral("refusing what would take more")).size(), 1);

    // The late answers come; their bodies' bytes are given back.
    m_late[0](envelope(200));
    m_late[1](envelope(200));
    EXPECT_EQ(first.answer().status, 200);
    EXPECT_EQ(second.answer().status, 200);
    for (const auto& c : refused) {
        RawConnection connection(m_port, true, c.source);
        connection.send(post("/x", body.size()) + body);
        EXPECT_EQ(connection.answer().status, 200) << c.what;
    }
}

// Chunks are counted as their sizes come.
TEST_F(HttpServerBoundsTest, chunksPastTheBoundAreRefused)
{
    HttpLimits limits;
    limits.maxBodyBytes = 100000;
    limits.maxBufferedBytesPerAddress = 50000;
    start(limits);
    RawConnection connection(m_port);
    connection.send("POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n7530\r\n"
                    + QByteArray(30000, 'c') + "\r\n7530\r\n");
    EXPECT_EQ(connection.answer().status, 503);
}

// An answer that would take its address past the bound is a 503 instead,
// and the connection ends; a smaller one is sent.
TEST_F(HttpServerBoundsTest, anAnswerPastTheBoundIsRefused)
{
    HttpLimits limits;
    limits.maxBufferedBytesPerAddress = 50000;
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
    limits.maxBufferedBytesPerAddress = 100000;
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
    limits.maxBufferedBytes = limits.maxBufferedBytesPerAddress = 2 * kAnswerBytes;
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

// A connection sending an answer to a reader that takes nothing is closed
// to make room, the oldest first; one waiting for its late answer is not.
TEST_F(HttpServerBoundsTest, atTheCapAStalledAnswerMakesRoomAndALateOneKeepsItsPlace)
{
    HttpLimits limits;
    limits.maxConnections = 3;
    limits.maxBufferedBytes = limits.maxBufferedBytesPerAddress = 64 * 1024 * 1024;
    start(limits);
    RawConnection waiting(m_port);
    waiting.send(get("/late"));
    ASSERT_TRUE(lateRequests(1));
    SlowReader stalled(m_port);
    stalled.send(get("/big?" + QByteArray::number(32 * 1024 * 1024)));
    RawConnection keptAlive(m_port);
    keptAlive.send(get("/x"));
    EXPECT_EQ(keptAlive.answer().status, 200);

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
