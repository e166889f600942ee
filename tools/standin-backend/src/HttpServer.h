#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

// What one client may take of the server.
struct HttpLimits {
    int maxConnections = 512; // fewer when the descriptor limit leaves less room
    // Of those, from one client address: every local client shares
    // 127.0.0.1, so this stays well above what the app, the tests and the
    // load run open at once.
    int maxConnectionsPerAddress = 128;
    qint64 maxBodyBytes = 64 * 1024;
    qsizetype maxHeadBytes = 16 * 1024;  // request line and headers
    qsizetype maxTargetBytes = 8 * 1024; // path and query
    int idleTimeoutMs = 30000; // a kept-alive connection between requests
    int headTimeoutMs = 10000; // from a request's first byte to the end of its head
    // A body being read, or an answer being sent, moves at least this many
    // bytes a second from its first byte, measured at the end of each
    // window: else the request gets a 408, the answer's connection is
    // closed. A window may fall short by what earlier ones brought beyond
    // their need, up to a sixteenth of a window's bytes, so that a sender at
    // exactly the rate passes however the windows' ends cut its sends; a
    // client cannot bank more time than that by sending fast and stalling.
    // That allowance makes up for a rate a little short, never for the
    // rest: a window that brings no byte fails however little is left, and
    // a rest that was all due within one window must be whole by the end of
    // the next.
    qint64 minBytesPerSecond = 1024;
    int rateWindowMs = 10000;
    // Bytes held in memory for request bodies and unsent answers, of all
    // clients, counted as they are taken (a body as it comes, not from its
    // announced length; an answer's body that other answers share, once).
    // Upload bodies (the paths of largerBodies) have a bound of their own,
    // so that answers and small requests never lack room because uploads
    // are in flight. In either, one client address
    // takes at most half of what the others leave free, so that another
    // always finds room; a body or an answer that would take more gets 503.
    qint64 maxBufferedBytes = 96 * 1024 * 1024;
    qint64 maxUploadBytes = 64 * 1024 * 1024;
    // Uploads from one client address from their head to their answer; more
    // are refused (503) before a byte of their bodies is read.
    int maxUploadsPerAddress = 4;
    // Paths that take a larger body (an upload) than maxBodyBytes.
    QList<QPair<QString, qint64>> largerBodies;

    qint64 maxBodyFor(const QString& path) const
    {
        for (const auto& [known, bytes] : largerBodies) {
            if (known == path)
                return bytes;
        }
        return maxBodyBytes;
    }
};

struct HttpRequest {
    QByteArray peer; // the client's address, such as "127.0.0.1"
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
    QList<QPair<QByteArray, QByteArray>> headers = {}; // more, such as Set-Cookie
};

// A small HTTP/1.1 server on the thread's event loop, on non-blocking
// sockets of its own: Qt's close both ways when the peer half-closes, and
// its server stops accepting for good after a failed accept (or spins, when
// it takes the failure for a passing one). This one sheds load instead: a
// cap on open connections and a share of it per client address (at which
// one that makes the least progress makes room for a new one), a deadline
// for a request's head and a minimum rate for its body and its answer,
// bounds on the bytes held for requests and answers, limits checked before
// a body is read, and, should the process run out of file descriptors all
// the same, new clients refused at once until connections close.
class HttpServer : public QObject {
    friend class HttpConnection;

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

    // Listens on 127.0.0.1; port 0 picks a free one. The port, 0 on failure.
    quint16 listenLocal(quint16 port);

private:
    void acceptPending();
    void accept(int descriptor, quint32 address);
    void outOfDescriptors();
    void connectionClosed(quint32 address);
    // Closes a connection, of any client or of the one address, for a new
    // one from `from`; false when every one is busy answering.
    bool makeRoom(quint32 from, std::optional<quint32> address);
    // Bytes held for connections under one bound. A body that answers
    // share (a picture many read) counts once in all of them, and once in
    // each address with an answer that holds it.
    struct Held {
        struct Shared {
            qint64 bytes = 0;
            QHash<quint32, int> holders; // answers holding it, by address
        };
        qint64 bound = 0;
        qint64 all = 0;
        QHash<quint32, qint64> from;
        QHash<const void*, Shared> shared; // by where its bytes are
        bool atBound = false;
    };
    // Counts bytes a connection holds against a bound, its own and a body
    // it may share with others; false, and nothing counted, when they would
    // go past it or past the address's share (unless forced).
    bool hold(Held& held, quint32 address, qint64 bytes, const QByteArray& shared, bool force);
    void release(Held& held, quint32 address, qint64 bytes, const void* shared);
    // Tops up the reserve of descriptors; true when it is whole.
    bool reserveDescriptors();

    HttpLimits m_limits;
    Callbacks m_callbacks;
    int m_listening = -1;
    std::unique_ptr<QSocketNotifier> m_acceptor;
    QTimer m_retryAccept;
    QList<int> m_spare;
    int m_open = 0;
    QHash<quint32, int> m_openFrom; // open connections by client address
    Held m_buffered; // answers and the bodies of small requests
    Held m_uploads;
    QHash<quint32, int> m_uploadsFrom; // uploads in flight by client address
    // The cap in force: lowered to what is open when descriptors run out.
    int m_cap = 0;
    bool m_atCap = false;
    bool m_addressAtCap = false;
};
