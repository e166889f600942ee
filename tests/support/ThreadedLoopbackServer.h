#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// An HTTP server on 127.0.0.1 for one connection, on a thread of its own,
// with plain blocking sockets: it goes on sending while the main thread is
// blocked or being measured, which the stub backend (on the main thread)
// cannot. Once the request's head has come, `answer` runs on the server's
// thread and writes with send(). Header-only: the benchmarks use it too.
class ThreadedLoopbackServer {
public:
    using Answer = std::function<void(ThreadedLoopbackServer& server)>;
    // A send that waits this long for the client counts as a stall.
    static constexpr int kStallSeconds = 2;

    explicit ThreadedLoopbackServer(Answer answer)
        : m_answer(std::move(answer))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_listener, 1) == 0
            && ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~ThreadedLoopbackServer()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_client >= 0)
            ::shutdown(m_client, SHUT_RDWR);
        m_thread.join();
        if (m_client >= 0)
            ::close(m_client);
        ::close(m_listener);
    }
    ThreadedLoopbackServer(const ThreadedLoopbackServer&) = delete;
    ThreadedLoopbackServer& operator=(const ThreadedLoopbackServer&) = delete;

    // A 200 whose chunked body has no end: chunks of `chunkBytes` as fast as
    // the client takes them, up to `mostBytes` in all.
    static Answer chunkedFlood(QByteArray contentType, qint64 chunkBytes, qint64 mostBytes)
    {
        return [contentType, chunkBytes, mostBytes](ThreadedLoopbackServer& server) {
            const QByteArray chunk = QByteArray::number(chunkBytes, 16) + "\r\n" + QByteArray(chunkBytes, ' ') + "\r\n";
            bool going = server.send("HTTP/1.1 200 OK\r\nContent-Type: " + contentType
                                     + "\r\nTransfer-Encoding: chunked\r\n\r\n");
            while (going && server.sent() < mostBytes)
                going = server.send(chunk);
        };
    }

    // A redirect to `location` on the same connection, then `next` for the
    // request that follows it there.
    static Answer redirectingFirst(QByteArray location, Answer next)
    {
        return [location, next](ThreadedLoopbackServer& server) {
            if (server.send("HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n")
                && server.readHead())
                next(server);
        };
    }

    quint16 port() const { return m_port; }
    bool requestArrived() const { return m_requestArrived; }
    // Bytes the client has taken (or the kernel has for it).
    qint64 sent() const { return m_sent; }

    // From `answer`: all of it, waiting for the client as long as it takes;
    // false once the client has gone or the server is going.
    bool send(QByteArray data)
    {
        while (!data.isEmpty() && !m_stopping) {
            const ssize_t put = ::send(m_client, data.constData(), size_t(data.size()), MSG_NOSIGNAL);
            if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                tell();
                continue;
            }
            if (put <= 0)
                return false;
            data.remove(0, put);
            m_sent += put;
        }
        return data.isEmpty();
    }

    // From `answer`: waits for the head of the connection's next request;
    // false once the client has gone or the server is going.
    bool readHead()
    {
        QByteArray head;
        char buffer[4096];
        while (!head.contains("\r\n\r\n") && !m_stopping) {
            const ssize_t got = ::recv(m_client, buffer, sizeof(buffer), 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                return false;
            if (got > 0)
                head.append(buffer, got);
        }
        return head.contains("\r\n\r\n");
    }

    // Blocks the calling thread until `answer` has returned, or the client
    // has taken nothing for kStallSeconds.
    void waitUntilDoneOrStalled()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_doneOrStalled; });
    }

private:
    void serve()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client >= 0) {
            m_client = client;
            const timeval patience{kStallSeconds, 0};
            ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof(patience));
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
            readHead();
            m_requestArrived = true;
            m_answer(*this);
        }
        tell();
    }
    void tell()
    {
        std::lock_guard lock(m_mutex);
        m_doneOrStalled = true;
        m_changed.notify_all();
    }

    Answer m_answer;
    int m_listener = -1;
    std::atomic<int> m_client = -1;
    std::atomic<bool> m_stopping = false;
    std::atomic<bool> m_requestArrived = false;
    std::atomic<qint64> m_sent = 0;
    quint16 m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_doneOrStalled = false;
    std::thread m_thread;
};
