#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

#include <functional>

class QTcpServer;

// What one client may take of the server.
struct HttpLimits {
    int maxConnections = 512;
    qint64 maxBodyBytes = 64 * 1024;
    qsizetype maxHeadBytes = 16 * 1024;  // request line and headers
    qsizetype maxTargetBytes = 8 * 1024; // path and query
    int idleTimeoutMs = 30000;           // a kept-alive connection between requests, or a stalled reader
    int requestTimeoutMs = 10000;        // from a request's first byte to its last
};

struct HttpRequest {
    QByteArray method;
    QByteArray target;
    QString path;     // percent-decoded
    QByteArray query; // percent-encoded
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first value of a header (the name in any letter case); null when absent.
    QByteArray header(const QByteArray& name) const;
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
};

// A small HTTP/1.1 server on the thread's event loop, on non-blocking
// sockets of its own: Qt's sockets close both ways when the peer half-closes,
// and would keep reading a body the server has already refused. It sheds
// load instead of failing: a cap on open connections, deadlines for idle and
// slow clients, limits checked before a body is read, and accepting resumed
// by itself after the process ran out of file descriptors.
class HttpServer : public QObject {
public:
    // Answers one request, once, on this thread; does nothing once the
    // connection is gone.
    using Respond = std::function<void(const HttpResponse&)>;
    struct Callbacks {
        // A complete request; it may be answered later.
        std::function<void(const HttpRequest&, Respond)> handle;
        // The answer to a request refused before it reached `handle` (what
        // was read of it, possibly nothing), which ends its connection.
        std::function<HttpResponse(const HttpRequest&, int status)> refuse;
        // What the console should show: descriptors running out, the cap reached.
        std::function<void(const QString&)> note;
    };

    HttpServer(const HttpLimits& limits, Callbacks callbacks, QObject* parent = nullptr);
    ~HttpServer() override;

    // The port it listens on, 0 on failure.
    quint16 listen(const QHostAddress& address, quint16 port);

private:
    void accept(qintptr descriptor);
    void acceptFailed(bool outOfDescriptors);
    void connectionClosed();

    HttpLimits m_limits;
    Callbacks m_callbacks;
    QTcpServer* m_listener = nullptr;
    QTimer m_retryAccept;
    int m_open = 0;
    bool m_outOfDescriptors = false;
    bool m_atCap = false;
};
