/*
 * Sends the app's HTTP requests through one process-wide QNetworkAccessManager and turns each
 * reply into at most one success or failure call. GET and POST encode their parameters as a form
 * (the query for GET, the body for POST), add the session headers and check the answer with
 * jsonAnswer; formPOST and multipartPOST take the caller's headers and hand back the raw body.
 * start builds a RequestTask that owns the reply, its LimitedReply and a progress timer. The
 * task's finished classifies the outcome and runs a finish closure, which drops answers from an
 * older session generation. The unfinished-request count and the time-out setting are shared by
 * every task.
 */
#include "PublicClasses/Backend/RequestManager.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "platform/AppInfo.h"
#include "platform/LimitedReply.h"
#include "platform/LogCategories.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace {

// A function-local static, so the setting exists on first use; RequestManager::setTimeoutMs writes
// through this reference.
qint64& timeoutSetting()
{
    static qint64 ms = RequestManager::kDefaultTimeoutMs;
    return ms;
}

// One access manager for the process (it pools connections); every request
// still gets its own headers and its own task.
QNetworkAccessManager* network()
{
    // QPointer becomes null when the manager is destroyed, so the next call creates another
    // instead of returning a freed pointer.
    static QPointer<QNetworkAccessManager> manager;
    if (manager.isNull())
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager.data();
}

QString parameterText(const QVariant& value)
{
    // Booleans go out as 1 and 0, numbers through TextValue::describe of their JSON form, and
    // anything else through QVariant's own text conversion, which yields an empty string for a
    // type it cannot convert.
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return TextValue::describe(QJsonValue::fromVariant(value));
    default:
        return value.toString();
    }
}

bool isAcceptedJsonType(const QByteArray& contentType)
{
    // Only the media type before any parameter counts, compared in lower case: "Application/JSON;
    // charset=utf-8" becomes "application/json" and is accepted.
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime == "text/javascript";
}

QString errorName(QNetworkReply::NetworkError code)
{
    // Prefers the enumerator's name, such as "ConnectionRefusedError"; a value the meta-enum does
    // not know goes out as its number.
    const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
    return key ? QString::fromLatin1(key) : QString::number(int(code));
}

int defaultPort(const QString& scheme)
{
    if (scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return 443;
    if (scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        return 80;
    // -1 for any other scheme, the value QUrl::port also returns for an absent port, so two such
    // URLs without explicit ports still compare equal.
    return -1;
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort(a.scheme())) == b.port(defaultPort(b.scheme()));
}

RequestError makeError(RequestError::Kind kind, int httpStatus, const RequestTask* task, const QString& what)
{
    // Prefixes the task's method and path, for example "POST /a: HTTP 500".
    return RequestError{kind, httpStatus, task->description() + QStringLiteral(": ") + what};
}

// A request body that cannot be rewound: Qt's transparent resend fails
// (ContentReSendError) instead of sending it a second time.
class SendOnceBody : public QIODevice {
public:
    explicit SendOnceBody(const QByteArray& data)
        : m_data(data)
    {
        // Opened at construction because QIODevice::read refuses a closed device.
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // The bytes not yet copied out, plus any the base class still holds in its own buffer.
    qint64 bytesAvailable() const override { return m_data.size() - m_position + QIODevice::bytesAvailable(); }
    bool reset() override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Copies at most what remains; once every byte has been read, count falls to 0.
        const qint64 count = qMin(maxSize, m_data.size() - m_position);
        memcpy(data, m_data.constData() + m_position, size_t(count));
        m_position += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_position = 0;
};

} // namespace

// RequestTask ---------------------------------------------------------------

namespace {
// Raised in each task's constructor and lowered once per task: in finished, or in the destructor
// for a task that goes away before finishing. m_done tells the two cases apart.
int g_unfinishedRequests = 0;
} // namespace

RequestTask::RequestTask(const QString& method, const QUrl& url, Finish finish)
    : m_method(method)
    , m_url(url)
    , m_finish(std::move(finish))
{
    ++g_unfinishedRequests;
}

RequestTask::~RequestTask()
{
    if (!m_done)
        --g_unfinishedRequests;
}

QString RequestTask::urlWithoutQuery() const
{
    // Also strips the fragment and any user name or password, so the text carries no credentials
    // into logs.
    return m_url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QByteArray RequestTask::responseHeader(const QByteArray& name) const
{
    // Empty before attach. Afterwards the reply is a child of the task and lives until the task is
    // deleted, so the actions run by finished can still read headers.
    return m_reply ? m_reply->rawHeader(name) : QByteArray();
}

QString RequestTask::description() const
{
    // The path only: no scheme, host, query or fragment.
    return m_method + QLatin1Char(' ') + m_url.path();
}

void RequestTask::attach(QNetworkReply* reply)
{
    m_reply = reply;
    // From here the task owns the reply, so deleting the task also deletes the reply and the
    // send-once body parented to it.
    reply->setParent(this);
    // The size cap and the deadline, which stops a backend that sends a
    // byte now and then; the time-out counts time without progress, as the
    // phone's did.
    m_limited = LimitedReply::attach(reply);
    m_timeout = new PlatformTimer(this);
    connect(m_timeout, &PlatformTimer::timeout, this, &RequestTask::timeOut);
    connect(reply, &QNetworkReply::uploadProgress, this, &RequestTask::restartTimeout);
    connect(reply, &QNetworkReply::downloadProgress, this, &RequestTask::restartTimeout);
    // finished is the only route to the actions; an abort from timeOut also ends up here.
    connect(reply, &QNetworkReply::finished, this, &RequestTask::finished);
    // Certificate errors are never ignored: the reply fails with them.
    restartTimeout();
}

bool RequestTask::pointsAway(const QUrl& target) const
{
    return !sameOrigin(m_url, m_url.resolved(target));
}

void RequestTask::setTimeoutMs(qint64 ms)
{
    // Zero or negative means the layer's setting; an attached task restarts its timer at once with
    // the new value.
    m_timeoutMs = ms > 0 ? ms : 0;
    if (m_timeout)
        restartTimeout();
}

qint64 RequestTask::timeoutMs() const
{
    // Read on every restart, so a change to the layer setting reaches a task without its own value
    // at that task's next progress.
    return m_timeoutMs > 0 ? m_timeoutMs : RequestManager::timeoutMs();
}

void RequestTask::restartTimeout()
{
    // After finished, stray progress signals must not start the timer again.
    if (!m_done)
        m_timeout->start(timeoutMs(), false);
}

void RequestTask::timeOut()
{
    // A timer that fires after completion or before attach does nothing.
    if (m_done || !m_reply)
        return;
    // Set before abort so that finished, which the abort leads to, reports TimedOut rather than
    // the cancellation error.
    m_timedOut = true;
    m_reply->abort();
}

void RequestTask::finished()
{
    // Ignores a second finished signal, so the task counts down and deletes itself only once.
    if (m_done)
        return;
    m_done = true;
    m_timeout->stop();

    const QNetworkReply::NetworkError code = m_reply->error();
    // 0 when no HTTP status arrived, as on a refused connection.
    m_httpStatus = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Read before classification, because the body reaches the finish closure on errors too, such
    // as the body of a 404.
    const QByteArray body = m_limited->body();

    // Qt follows a redirect only within the origin and ends the reply at one
    // that leaves it; a post Qt cannot send again (307, 308) ends with the
    // redirect itself. Either way the session and the form went nowhere else.
    if (m_reply->error() == QNetworkReply::InsecureRedirectError
        || (m_httpStatus >= 300 && m_httpStatus <= 399 && pointsAway(QUrl::fromEncoded(m_reply->rawHeader("Location")))))
        m_leftOrigin = true;

    // Checks run in order of precedence: leaving the origin, the progress time-out, the deadline,
    // the size cap, transport errors, then a status outside 2xx. The first that holds is reported,
    // and if none holds the request succeeded.
    std::optional<RequestError> error;
    if (m_leftOrigin) {
        error = makeError(RequestError::Kind::Transport, 0, this, QStringLiteral("redirected to another origin"));
    } else if (m_timedOut) {
        error = makeError(RequestError::Kind::TimedOut, 0, this, QStringLiteral("timed out"));
    } else if (m_limited->limit() == LimitedReply::Limit::PastDeadline) {
        error = makeError(RequestError::Kind::TimedOut, 0, this, QStringLiteral("no whole answer within the deadline"));
    } else if (m_limited->limit() == LimitedReply::Limit::TooLarge) {
        error = makeError(RequestError::Kind::Transport, 0, this, QStringLiteral("the answer is too large"));
    } else if (m_httpStatus == 0 || (code != QNetworkReply::NoError && int(code) < 200)) {
        // Network and proxy errors: no complete answer.
        error = makeError(RequestError::Kind::Transport, m_httpStatus, this, errorName(code));
    } else if (m_httpStatus < 200 || m_httpStatus > 299) {
        // Reached only with a complete HTTP answer; a 404 gives Kind::HttpStatus, httpStatus 404
        // and the text "HTTP 404".
        error = makeError(RequestError::Kind::HttpStatus, m_httpStatus, this,
                          QStringLiteral("HTTP %1").arg(m_httpStatus));
    }

    // Moved out and cleared before the call, so the actions cannot run twice even if they re-enter
    // the task, and the captures are released with this local copy.
    const Finish finish = std::move(m_finish);
    m_finish = nullptr;
    if (finish)
        finish(this, body, error ? &*error : nullptr);
    // Counted down only after the actions have run, so a test that waits for unfinishedRequests to
    // reach 0 sees their effects.
    --g_unfinishedRequests;
    // deleteLater, not delete: the reply's finished signal is still being delivered, and the task
    // and its reply stay readable until control returns to the event loop.
    deleteLater();
}

// RequestManager ------------------------------------------------------------

int RequestManager::unfinishedRequests()
{
    return g_unfinishedRequests;
}

qint64 RequestManager::timeoutMs()
{
    return timeoutSetting();
}

void RequestManager::setTimeoutMs(qint64 ms)
{
    // Zero or negative restores the default instead of turning the time-out off.
    timeoutSetting() = ms > 0 ? ms : kDefaultTimeoutMs;
}

namespace {
std::function<RequestManager::SessionIdentity()>& sessionProvider()
{
    // Empty until setSessionProvider runs; until then currentIdentity gives empty texts and
    // generation 0.
    static std::function<RequestManager::SessionIdentity()> provider;
    return provider;
}

RequestManager::SessionIdentity currentIdentity()
{
    return sessionProvider() ? sessionProvider()() : RequestManager::SessionIdentity();
}
} // namespace

void RequestManager::setSessionProvider(std::function<SessionIdentity()> provider)
{
    sessionProvider() = std::move(provider);
}

RequestManager::Headers RequestManager::sessionHeaders()
{
    // The identity is read once per call, so all three headers come from the same session.
    const SessionIdentity identity = currentIdentity();
    return {
        {"version", AppInfo::shortVersionString().toUtf8()},
        {"ut", identity.token.toUtf8()},
        {"userid", identity.loginId.toUtf8()},
    };
}

RequestManager::Headers RequestManager::viewedUserHeaders()
{
    const SessionIdentity identity = currentIdentity();
    // The same token and version, but userid is the viewed user; start sends the headers in list
    // order.
    return {
        {"ut", identity.token.toUtf8()},
        {"userid", identity.viewedUserId.toUtf8()},
        {"version", AppInfo::shortVersionString().toUtf8()},
    };
}

RequestManager::Fields RequestManager::fieldsOf(const Parameters& parameters)
{
    Fields fields;
    // QVariantMap iterates in key order, so {b: 1, a: "x"} yields a=x before b=1.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        fields.append({it.key(), parameterText(it.value())});
    return fields;
}

QByteArray RequestManager::formEncoded(const Fields& fields)
{
    QByteArray out;
    // The pair ("pw", "a+b=") is written as "pw=a%2Bb%3D".
    for (const auto& [key, value] : fields) {
        // The separator goes before every pair but the first; an empty value still gets its "=",
        // so ("a", "") gives "a=".
        if (!out.isEmpty())
            out += '&';
        // toPercentEncoding leaves only the unreserved characters as they are:
        // "+", "/" and "=" of a Base64 password must reach the server intact.
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

RequestTask* RequestManager::GET(const QString& url, const Parameters& parameters, Success success,
                                 Failure failure)
{
    return sendJson(QStringLiteral("GET"), url, parameters, std::move(success), std::move(failure));
}

RequestTask* RequestManager::POST(const QString& url, const Parameters& parameters, Success success,
                                  Failure failure)
{
    return sendJson(QStringLiteral("POST"), url, parameters, std::move(success), std::move(failure));
}

RequestTask* RequestManager::sendJson(const QString& method, const QString& url, const Parameters& parameters,
                                      Success success, Failure failure)
{
    // Encoded once, then used as the query for GET or as the body for POST.
    const QByteArray encoded = formEncoded(fieldsOf(parameters));
    const bool isGet = method == QLatin1String("GET");

    QByteArray target = url.toUtf8();
    // A URL that already has a query is joined with &: "/x?a=1" with {b: 2} becomes "/x?a=1&b=2".
    // The result is read with fromEncoded, so the escapes from formEncoded stay as they are.
    if (isGet && !encoded.isEmpty())
        target += (url.contains(QLatin1Char('?')) ? '&' : '?') + encoded;

    // failure is copied, not moved: jsonAnswer needs it for content errors and start needs it for
    // transport and status errors.
    Completion completion = jsonAnswer(std::move(success), failure);
    return start(method, QUrl::fromEncoded(target), sessionHeaders(),
                 isGet ? QByteArray() : QByteArrayLiteral("application/x-www-form-urlencoded"),
                 isGet ? QByteArray() : encoded, std::move(completion), std::move(failure));
}

RequestManager::Completion RequestManager::jsonAnswer(Success success, Failure failure)
{
    return [success = std::move(success), failure = std::move(failure)](RequestTask* task, const QByteArray& body) {
        // Runs only for a 2xx answer of the current session. The content type is checked before
        // parsing, so valid JSON sent as text/html still fails.
        if (!isAcceptedJsonType(task->responseHeader("Content-Type"))) {
            if (failure)
                failure(task, makeError(RequestError::Kind::UnacceptableContentType, task->httpStatus(), task,
                                        QStringLiteral("unacceptable content type")));
            return;
        }
        bool isObject = false;
        // An empty body, an array and invalid text all leave isObject false.
        const QJsonObject answer = ReplyEnvelope::objectFromBody(body, &isObject);
        if (!isObject) {
            if (failure)
                failure(task, makeError(RequestError::Kind::NotJson, task->httpStatus(), task,
                                        QStringLiteral("the answer is not a JSON object")));
            return;
        }
        if (success)
            success(task, answer);
    };
}

RequestTask* RequestManager::formPOST(const QString& url, const Fields& fields, const Headers& headers,
                                      Completion completion, Failure failure)
{
    // Unlike sendJson, the URL text is parsed by QUrl's constructor, and only the caller's headers
    // go out.
    return start(QStringLiteral("POST"), QUrl(url), headers, QByteArrayLiteral("application/x-www-form-urlencoded"),
                 formEncoded(fields), std::move(completion), std::move(failure));
}

RequestTask* RequestManager::multipartPOST(const QString& url, const Fields& fields, const QList<FilePart>& files,
                                           Completion completion, Failure failure, const Headers& headers)
{
    // Written out here rather than by QHttpMultiPart, whose body Qt can
    // rewind and send again: it goes through the same send-once body as
    // every other post. The same form as Qt's own.
    QByteArray random(24, Qt::Uninitialized);
    // 24 bytes hold 24 / 4 = 6 words of 32 bits, so fillRange writes every byte of the
    // uninitialized buffer.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    // The 24 random bytes give a 32-character Base64 suffix with no padding.
    const QByteArray boundary = "boundary_.oOo._" + random.toBase64();
    auto quoted = [](const QString& text) {
        QString escaped = text;
        // Backslashes are doubled before quotes are escaped, so the backslash added before a quote
        // is not doubled again: a"b becomes a\"b.
        escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return escaped.toUtf8();
    };
    QByteArray body;
    auto appendPart = [&](const QByteArray& headerLines, const QByteArray& data) {
        // Each part is the delimiter line, the header lines (each ending in its own CRLF), a blank
        // line, the data and a closing CRLF.
        body += "--" + boundary + "\r\n" + headerLines + "\r\n" + data + "\r\n";
    };
    // Text fields come first, in the order given, then the files in theirs.
    for (const auto& [name, value] : fields)
        appendPart("Content-Disposition: form-data; name=\"" + quoted(name) + "\"\r\n", value.toUtf8());
    for (const FilePart& file : files) {
        appendPart("Content-Disposition: form-data; name=\"" + quoted(file.name) + "\"; filename=\""
                       + quoted(file.fileName) + "\"\r\nContent-Type: " + file.contentType + "\r\n",
                   file.data);
    }
    // The closing delimiter, with its two trailing hyphens, ends the body.
    body += "--" + boundary + "--\r\n";

    Headers all = headers;
    // Compared without regard to case, so a MIME-Version the caller gives in any spelling is kept
    // and not sent twice.
    const bool hasMimeVersion = std::any_of(all.cbegin(), all.cend(), [](const auto& header) {
        return header.first.compare("MIME-Version", Qt::CaseInsensitive) == 0;
    });
    if (!hasMimeVersion)
        all.append(qMakePair(QByteArray("MIME-Version"), QByteArray("1.0")));
    return start(QStringLiteral("POST"), QUrl(url), all, "multipart/form-data; boundary=\"" + boundary + '"', body,
                 std::move(completion), std::move(failure));
}

RequestTask* RequestManager::start(const QString& method, const QUrl& url, const Headers& headers,
                                   const QByteArray& contentType, const QByteArray& body, Completion completion,
                                   Failure failure)
{
    // Tasks, timers and the shared manager are used only from the main thread; debug builds stop
    // here when called from another.
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());

    // The generation at sending time; the closure compares it with the generation current when the
    // answer arrives.
    const quint64 generation = currentIdentity().generation;
    auto finish = [completion = std::move(completion), failure = std::move(failure), generation](
                      RequestTask* task, const QByteArray& answer, const RequestError* error) {
        // The session that sent it has ended: its answer (a status 3 above
        // all, which would log the ended account in again) changes nothing.
        if (currentIdentity().generation != generation) {
            qCInfo(lcBackend) << "answer after the end of its session dropped:" << task->description();
            return;
        }
        // The error decides the branch: failure on an error, completion otherwise, and nothing
        // when the chosen action is empty.
        if (error) {
            if (failure)
                failure(task, *error);
        } else if (completion) {
            completion(task, answer);
        }
    };
    auto* task = new RequestTask(method, url, std::move(finish));
    // Owned by the access manager, so a task still pending (or deleted
    // later) when the application ends goes away with it.
    task->setParent(network());

    QNetworkRequest request(url);
    // Another host would get the headers and the form again, the session with them.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // A null value would drop the header; an unset token still goes out empty.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value.isNull() ? QByteArray("") : value);
    // Empty for GET, so a GET sets no Content-Type.
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);

    QNetworkReply* reply = nullptr;
    if (method == QLatin1String("GET")) {
        // GET sends no body, whatever body was passed in.
        reply = network()->get(request);
    } else {
        // Qt sends a request again when the connection drops before the
        // answer; a POST (a measurement, a picture) must not reach the
        // backend twice, so every post's body can be read only once.
        auto* once = new SendOnceBody(body);
        // Qt may not buffer the upload, which would give it its own copy to send again; with a
        // sequential device Qt then requires Content-Length, hence the next line.
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        reply = network()->post(request, once);
        // Parented once post has returned, so the body lives exactly as long as the reply that
        // reads it.
        once->setParent(reply);
    }
    task->attach(reply);
    return task;
}
