#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

// One request as the stub backend received it.
struct RecordedRequest {
    struct Part {
        QString name;
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };
    using Pairs = QList<QPair<QString, QString>>;

    QString method; // "GET", "POST", ...
    QString path;
    QByteArray rawQuery; // as sent, still escaped
    Pairs query;         // decoded as a server decodes them ("+" is a space)
    Pairs form;          // an application/x-www-form-urlencoded body, decoded
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QList<Part> parts; // a multipart/form-data body

    bool hasHeader(const QByteArray& name) const;
    // Case-insensitive; empty when missing.
    QByteArray header(const QByteArray& name) const;
    QStringList headerNames() const;
    // First value of a query, form or multipart text field; null when missing.
    QString queryValue(const QString& name) const;
    QString formValue(const QString& name) const;
    QStringList formValues(const QString& name) const;
    QString partText(const QString& name) const;
    // Query first, then form.
    QString value(const QString& name) const;
};

// What the stub answers to one request.
struct StubReply {
    int httpStatus = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    int delayMs = 0;      // real milliseconds before the answer goes out
    bool hold = false;    // never answer (the connection stays open)
    bool drop = false;    // close the connection without an answer
    bool trickle = false; // the head at once, then one byte of the body every few real milliseconds
    bool chunked = false; // the body in chunks of 64 KiB, its length not given
    qint64 announcedLength = -1; // >= 0: the head names this length, the body given follows, then nothing
    QByteArray location;         // sent as the Location header when set

    static StubReply json(const QJsonObject& object, int httpStatus = 200);
    // {"status": status, "data": data, "error_message": message}; members
    // that are undefined/null texts are left out.
    static StubReply envelope(int status, const QJsonValue& data = QJsonValue::Undefined,
                              const QString& errorMessage = QString());
    static StubReply html(const QByteArray& body, int httpStatus = 200);
    static StubReply raw(int httpStatus, const QByteArray& contentType, const QByteArray& body);
    static StubReply dropConnection();
    static StubReply neverAnswer();
    // A reply whose body never ends: it declares a megabyte and sends a
    // byte at a time, for as long as the connection stays open.
    static StubReply trickling();
    // A head that announces a body of that length, which never comes; the
    // connection stays open.
    static StubReply announcing(qint64 length, const QByteArray& contentType = "application/json");
    // An empty answer that sends the client on to another address (a path
    // of the stub's own, or a whole URL).
    static StubReply redirectTo(const QByteArray& location, int httpStatus = 302);
    StubReply inChunks() const;
    StubReply after(int ms) const;
};

// A real HTTP server on 127.0.0.1 with a port of its own, standing in for
// the backend: it records every request and answers what the test scripted
// for its path. Scripts for a path are used in order; the last one keeps
// answering. An unscripted path gets its fallback, else HTTP 404.
class StubBackend : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Responder = std::function<StubReply(const RecordedRequest&)>;

    explicit StubBackend(QObject* parent = nullptr);
    ~StubBackend() override;

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" (https after useTls()), to stand in for the
    // backend's base URL.
    QString baseURL() const;
    // Serves HTTPS with a self-signed certificate that no client trusts.
    void useTls();

    void on(const QString& path, const StubReply& reply);
    void on(const QString& path, Responder responder);
    void clearScripts();
    // The path's scripts dropped, then this one answers from now on.
    void replace(const QString& path, const StubReply& reply);
    void replace(const QString& path, Responder responder);

    // What the path answers while no script of its own is left for it (the
    // app's own requests that a test does not script); not cleared by
    // clearScripts.
    void fallback(const QString& path, const StubReply& reply);
    void fallback(const QString& path, Responder responder);

    const QList<RecordedRequest>& requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    int countTo(const QString& path) const;
    void clearRequests() { m_requests.clear(); }
    // Forgets the requests recorded from that position on.
    void forgetRequestsFrom(qsizetype first)
    {
        if (first >= 0 && first < m_requests.size())
            m_requests.remove(first, m_requests.size() - first);
    }

    // Runs the event loop until the stub has seen so many requests in all
    // (or to the path); false after the time limit (real milliseconds).
    bool waitForRequests(int count, int timeoutMs = 5000);
    bool waitForRequestsTo(const QString& path, int count, int timeoutMs = 5000);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    static RecordedRequest record(const QHttpServerRequest& request);
    void answer(QTcpSocket* socket, const StubReply& reply);

    quint16 m_port = 0;
    bool m_tls = false;
    QList<RecordedRequest> m_requests;
    QHash<QString, std::deque<Responder>> m_scripts;
    QHash<QString, Responder> m_fallbacks;
};
