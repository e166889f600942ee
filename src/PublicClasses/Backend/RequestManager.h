#pragma once

#include "platform/LimitedReply.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class PlatformTimer;
class QNetworkReply;
class QNetworkRequest;

// Why a request failed. The description is safe to log: it names the method
// and the path only, never the query (a GET may carry a password), the body
// or the headers.
struct RequestError {
    enum class Kind {
        Transport,               // no answer: refused, dropped, no route, TLS refused, one over the size cap,
                                 // or a redirect away from the origin asked
        TimedOut,                // no progress within the time-out, or no whole answer within the deadline
        HttpStatus,              // an answer outside 200-299
        UnacceptableContentType, // not application/json, text/json or text/javascript
        NotJson,                 // the body is not one JSON object
    };
    Kind kind = Kind::Transport;
    int httpStatus = 0; // 0 when no answer came
    QString description;
};

// One request on its way: what the success and failure actions are given.
// It goes away after its actions have run; callers do not hold on to it.
class RequestTask : public QObject {
    Q_OBJECT
public:
    ~RequestTask() override;
    const QString& method() const { return m_method; }
    // The URL without its query.
    QString urlWithoutQuery() const;
    int httpStatus() const { return m_httpStatus; }
    QByteArray responseHeader(const QByteArray& name) const;
    // "GET /User/GetById", for log lines.
    QString description() const;
    // This request's own time-out in place of the layer's; from now on.
    void setTimeoutMs(qint64 ms);
    qint64 timeoutMs() const;

private:
    friend class RequestManager;
    using Finish = std::function<void(RequestTask*, const QByteArray& body, const RequestError* error)>;

    RequestTask(const QString& method, const QUrl& url, Finish finish);
    void attach(QNetworkReply* reply);
    bool pointsAway(const QUrl& target) const;
    void restartTimeout();
    void timeOut();
    void finished();

    QString m_method;
    QUrl m_url;
    Finish m_finish;
    QNetworkReply* m_reply = nullptr;
    LimitedReply* m_limited = nullptr;
    PlatformTimer* m_timeout = nullptr;
    qint64 m_timeoutMs = 0; // 0: the layer's
    int m_httpStatus = 0;
    bool m_timedOut = false;
    bool m_leftOrigin = false;
    bool m_done = false;
};

// The request layer: every GET and POST of the app's data calls goes out
// here with the headers `version`, `ut` and `userid` read at the moment of
// the call. Answers arrive on the main thread. TLS certificates are checked
// by the system's ordinary trust evaluation; nothing is retried. A redirect
// is followed only within the origin (scheme, host and port) the request
// went to: the session and the form go to the backend and nowhere else, and
// one sent on elsewhere fails as if the connection had.
class RequestManager {
public:
    RequestManager() = delete;

    // Text or number values; sent in key order.
    using Parameters = QVariantMap;
    // Fields in the order given; a name may repeat.
    using Fields = QList<QPair<QString, QString>>;
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    using Success = std::function<void(RequestTask* request, const QJsonObject& answer)>;
    using Failure = std::function<void(RequestTask* request, const RequestError& error)>;
    // The body of a 2xx answer of a form or multipart post, as it came.
    using Completion = std::function<void(RequestTask* request, const QByteArray& body)>;

    struct FilePart {
        QString name;
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };

    // The answer must be 2xx, of a JSON content type and one JSON object;
    // anything else goes to failure.
    static RequestTask* GET(const QString& url, const Parameters& parameters, Success success, Failure failure);
    static RequestTask* POST(const QString& url, const Parameters& parameters, Success success, Failure failure);

    // A form-encoded POST outside the layer: the caller's fields (repeated
    // names kept) and the caller's headers instead of the layer's.
    static RequestTask* formPOST(const QString& url, const Fields& fields, const Headers& headers,
                                 Completion completion, Failure failure);
    // A multipart form POST: the fields as text parts, then the files; no
    // header of the app's own unless the caller gives some.
    static RequestTask* multipartPOST(const QString& url, const Fields& fields, const QList<FilePart>& files,
                                      Completion completion, Failure failure, const Headers& headers = {});
    // What GET and POST make of a 2xx answer, for a form or multipart post
    // that wants the same: `success` with one JSON object of a JSON content
    // type, `failure` with anything else.
    static Completion jsonAnswer(Success success, Failure failure);

    // Who the requests speak for: the token, the logged-in account and the
    // user being viewed. The app-wide state hands in its reading; without
    // one all three are empty.
    struct SessionIdentity {
        QString token;
        QString loginId;
        QString viewedUserId;
        // Raised at every end of a session: a reply to a request sent under
        // an earlier generation runs neither action.
        quint64 generation = 0;
    };
    static void setSessionProvider(std::function<SessionIdentity()> provider);

    // The layer's three headers, as of now: `version`, `ut` (the token) and
    // `userid` (the logged-in account); empty texts when unset.
    static Headers sessionHeaders();
    // The headers the app's own form posts set: `ut` (the token), `userid`
    // (the viewed user, not the account) and `version`.
    static Headers viewedUserHeaders();

    // UTF-8, every key and value percent-escaped except A-Z a-z 0-9 - . _ ~,
    // pairs joined by "&".
    static QByteArray formEncoded(const Fields& fields);
    static Fields fieldsOf(const Parameters& parameters);

    // Requests sent whose actions have not run yet (one that never finishes
    // counts until it goes away); what a test waits for before it looks.
    static int unfinishedRequests();

    // The time a request may go without progress before it fails; 60 s.
    static constexpr qint64 kDefaultTimeoutMs = LimitedReply::kNoProgressMs;
    static qint64 timeoutMs();
    static void setTimeoutMs(qint64 ms);

    // However it trickles, a request ends this long after it went out.
    static constexpr qint64 kDeadlineMs = LimitedReply::kDeadlineMs;
    // No answer of the backend comes near this; a larger one is dropped
    // unread, as if the connection had failed.
    static constexpr qint64 kMaxReplyBytes = LimitedReply::kMaxBytes;

private:
    static RequestTask* sendJson(const QString& method, const QString& url, const Parameters& parameters,
                                 Success success, Failure failure);
    static RequestTask* start(const QString& method, const QUrl& url, const Headers& headers,
                              const QByteArray& contentType, const QByteArray& body, Completion completion,
                              Failure failure);
};
