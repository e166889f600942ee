#pragma once

#include "StandinFixture.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include <sys/socket.h>

struct RawAnswer {
    int status = 0; // 0: none came
    QJsonObject envelope;
    QByteArray body;
};

// A connection that sends whatever bytes a test chooses and reads the
// answers as they come.
class RawConnection {
public:
    // Connected before it returns (the kernel completes it), unless the
    // test only wants the connection to be on its way; from another
    // loopback address (127.0.0.2) where `source` names one, as another
    // client.
    explicit RawConnection(quint16 port, bool wait = true, const char* source = nullptr)
    {
        if (source)
            m_socket.bind(QHostAddress(QLatin1String(source)));
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        if (wait)
            m_socket.waitForConnected(kAnswerWaitMs);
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
    RawAnswer answer(int waitMs = kAnswerWaitMs)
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
        answer->body = m_buffer.mid(end + 4, size);
        answer->envelope = QJsonDocument::fromJson(answer->body).object();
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

// A GET of the path with the parameters (percent-encoded), as the last
// request of its connection.
QByteArray getRequest(const char* path, const QVariantMap& parameters);
// A form POST of the path with the parameters, likewise.
QByteArray postRequest(const char* path, const QVariantMap& parameters);
// That request on a connection of its own from `source`, as another client
// would send it; the answer's envelope, empty when none came.
QJsonObject getFrom(const char* source, quint16 port, const char* path, const QVariantMap& parameters);
QJsonObject postFrom(const char* source, quint16 port, const char* path, const QVariantMap& parameters);

// Connections that each send the start of a request (one byte unless told
// otherwise) and are opened again the moment the server closes them, on a
// thread of their own, as an attacker who keeps the pressure on. They come
// from as many addresses as told, in turn: 127.0.1.1 to 127.0.1.254, then
// 127.0.2.1 and on.
class SustainedHold {
public:
    SustainedHold(quint16 port, size_t count, QByteArray payload = "G", unsigned addresses = 8);
    ~SustainedHold();

    int reopened() const { return m_reopened; }

private:
    void open(size_t i);
    void reopen(size_t i);
    void run();

    const quint16 m_port;
    const QByteArray m_payload;
    const unsigned m_addresses;
    std::vector<int> m_sockets;
    std::vector<bool> m_sent;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_reopened = 0;
    std::thread m_thread;
};

// Clients on a thread of their own, each from its address, as attackers
// who hold the server's memory: each connects once, sends its bytes (shared
// among clients, not copied) and reads what comes, at most
// `readBytesPerSecond` from when it connected (0: nothing, -1: all at once).
class Holders {
public:
    struct Client {
        QByteArray source;
        QByteArray bytes;
        qint64 readBytesPerSecond = -1;
    };
    Holders(quint16 port, std::vector<Client> clients);
    ~Holders();

    // Clients that have sent all their bytes, or were stopped by an answer
    // or a close.
    int doneSending() const;
    // Clients whose answer came with the status (its status line read, or
    // looked at without taking it by one that reads nothing).
    int answeredWith(int status) const;
    // Clients with an answer, or whose connection the server ended.
    int ended() const;

private:
    struct State {
        int fd = -1;
        qint64 connectedAt = 0; // ms
        std::atomic<qsizetype> sent = 0;
        qint64 read = 0;
        QByteArray start; // of what came
        std::atomic<int> status = 0;
        std::atomic<bool> closed = false;
    };
    void run();
    void receive(const Client& client, State& state, qint64 now);

    const std::vector<Client> m_clients;
    std::vector<State> m_states;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// A request whose body is sent at a steady rate from its first byte, on a
// thread of its own, as a phone on a slow link: the head at once, the first
// body byte `delayMs` later, and from then on at every moment at least
// `bytesPerSecond` times the time since (sent a thirty-second of a second
// at a time), or, given `burstBytes`, in bursts of that many bytes, each as
// soon as the rate has come to it (the first at once). Then it reads the
// answer.
class PacedRequest {
public:
    PacedRequest(quint16 port, const char* source, QByteArray head, qint64 bodyBytes, qint64 bytesPerSecond,
                 int delayMs = 0, qint64 burstBytes = 0);
    ~PacedRequest();

    // The answer's status once it came; 0 when the connection ended
    // without one.
    std::optional<int> status() const
    {
        const int status = m_status;
        return status < 0 ? std::nullopt : std::optional(status);
    }

private:
    void run(QByteArray head, qint64 bodyBytes, qint64 bytesPerSecond, int delayMs, qint64 burstBytes);

    int m_fd = -1;
    std::atomic<int> m_status = -1;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};
