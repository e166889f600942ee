/*
 * Runs an HTTP server on a free loopback port that records each request and answers it from
 * scripts. handleRequest first records the method, path, query, headers and body, plus form pairs
 * or multipart parts when the content type calls for them. It then chooses a reply: the path's
 * queue from on() first, where the last entry keeps repeating, then a fallback, and otherwise a
 * 404. answer writes the reply unless it is held, and a delayed reply waits on a timer. StubReply
 * values come from static makers, and inChunks and after return modified copies, so they chain, as
 * in json(x).after(50).
 */
#include "StubBackend.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QSslCertificate>
#include <QSslKey>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

// As a server reads application/x-www-form-urlencoded: "+" is a space, then
// percent-escapes are undone.
RecordedRequest::Pairs decodeForm(const QByteArray& encoded)
{
    RecordedRequest::Pairs pairs;
    // An empty input gives no pairs rather than one pair with an empty key.
    if (encoded.isEmpty())
        return pairs;
    for (const QByteArray& pair : encoded.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c", and "b" alone gives
        // key "b" with an empty value.
        QByteArray key = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // '+' is turned into a space before percent-decoding, so an escaped plus survives: "a+%2B"
        // becomes "a +".
        key.replace('+', ' ');
        value.replace('+', ' ');
        pairs.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return pairs;
}

QByteArray headerParameter(const QByteArray& header, const QByteArray& name)
{
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        // The '=' is part of the prefix, so asking for "name" does not match "filename=...". The
        // piece is lowercased, so the name asked for must be lowercase.
        if (!piece.toLower().startsWith(name + '='))
            continue;
        QByteArray value = piece.mid(name.size() + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).replace("\\\"", "\"").replace("\\\\", "\\");
        return value;
    }
    return QByteArray();
}

QList<RecordedRequest::Part> decodeMultipart(const QByteArray& contentType, const QByteArray& body)
{
    QList<RecordedRequest::Part> parts;
    // With no boundary parameter the body cannot be split, so no parts are returned.
    const QByteArray boundary = headerParameter(contentType, "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        qsizetype start = at + delimiter.size();
        // "--" right after a delimiter marks the closing delimiter, which ends the parts.
        if (body.mid(start, 2) == "--")
            break;
        // Skips the rest of the delimiter line. When no CRLF follows, indexOf gives -1 and start
        // becomes 1, which the start < 2 check below catches.
        start = body.indexOf("\r\n", start) + 2;
        // The CRLF before the next delimiter belongs to that delimiter, so it is not counted as
        // part of this part's data.
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (start < 2 || next < 0)
            break;
        const QByteArray chunk = body.mid(start, next - start);
        // Headers end at the first blank line; a chunk without one is skipped.
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        if (split >= 0) {
            RecordedRequest::Part part;
            // Lines are split on '\n' only; trimming then removes the '\r' left at each line end.
            for (const QByteArray& line : chunk.left(split).split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon < 0)
                    continue;
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "content-disposition") {
                    part.name = QString::fromUtf8(headerParameter(value, "name"));
                    part.fileName = QString::fromUtf8(headerParameter(value, "filename"));
                } else if (name == "content-type") {
                    part.contentType = value;
                }
            }
            // Adds 4 to skip the CRLF CRLF, so data is the raw bytes up to the CRLF before the
            // next delimiter.
            part.data = chunk.mid(split + 4);
            parts.append(part);
        }
        // Adds 2 to step over that CRLF, leaving at on the next delimiter.
        at = next + 2;
    }
    return parts;
}

QString firstValue(const RecordedRequest::Pairs& pairs, const QString& name)
{
    for (const auto& [key, value] : pairs) {
        if (key == name)
            return value;
    }
    // A missing name gives a null string, which value() uses to tell an absent query parameter
    // from one that was given.
    return QString();
}

} // namespace

// RecordedRequest -------------------------------------------------------------

bool RecordedRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        // Header names are compared without case, and the first matching header wins.
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

QStringList RecordedRequest::headerNames() const
{
    QStringList names;
    for (const auto& [key, value] : headers)
        names.append(QString::fromLatin1(key).toLower());
    return names;
}

QString RecordedRequest::queryValue(const QString& name) const
{
    return firstValue(query, name);
}

QString RecordedRequest::formValue(const QString& name) const
{
    return firstValue(form, name);
}

QStringList RecordedRequest::formValues(const QString& name) const
{
    QStringList values;
    for (const auto& [key, value] : form) {
        if (key == name)
            values.append(value);
    }
    return values;
}

QString RecordedRequest::partText(const QString& name) const
{
    for (const Part& part : parts) {
        if (part.name == name)
            return QString::fromUtf8(part.data);
    }
    return QString();
}

QString RecordedRequest::value(const QString& name) const
{
    const QString fromQuery = queryValue(name);
    // The query wins when the name appears in both the query and the form.
    return fromQuery.isNull() ? formValue(name) : fromQuery;
}

// StubReply -------------------------------------------------------------------

StubReply StubReply::json(const QJsonObject& object, int httpStatus)
{
    return raw(httpStatus, "application/json", QJsonDocument(object).toJson(QJsonDocument::Compact));
}

StubReply StubReply::envelope(int status, const QJsonValue& data, const QString& errorMessage)
{
    QJsonObject object{{QStringLiteral("status"), status}};
    // Undefined data leaves the key out entirely, so envelope(0, 0) still sends "data": 0.
    if (!data.isUndefined())
        object.insert(QStringLiteral("data"), data);
    // Only a null message is omitted; an empty but non-null string is still sent.
    if (!errorMessage.isNull())
        object.insert(QStringLiteral("error_message"), errorMessage);
    return json(object);
}

StubReply StubReply::html(const QByteArray& body, int httpStatus)
{
    return raw(httpStatus, "text/html; charset=utf-8", body);
}

StubReply StubReply::raw(int httpStatus, const QByteArray& contentType, const QByteArray& body)
{
    StubReply reply;
    reply.httpStatus = httpStatus;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}

StubReply StubReply::dropConnection()
{
    StubReply reply;
    reply.drop = true;
    return reply;
}

StubReply StubReply::neverAnswer()
{
    StubReply reply;
    reply.hold = true;
    return reply;
}

StubReply StubReply::trickling()
{
    StubReply reply;
    reply.trickle = true;
    return reply;
}

StubReply StubReply::announcing(qint64 length, const QByteArray& contentType)
{
    StubReply reply;
    reply.contentType = contentType;
    // The body stays empty, so a positive length promises bytes that are never sent.
    reply.announcedLength = length;
    return reply;
}

StubReply StubReply::redirectTo(const QByteArray& location, int httpStatus)
{
    StubReply reply = raw(httpStatus, "text/plain", QByteArray());
    reply.location = location;
    return reply;
}

StubReply StubReply::inChunks() const
{
    // Copies the reply and changes only the copy, so a reply stored for one path is left as it
    // was.
    StubReply reply = *this;
    reply.chunked = true;
    return reply;
}

StubReply StubReply::after(int ms) const
{
    StubReply reply = *this;
    reply.delayMs = ms;
    return reply;
}

// StubBackend -----------------------------------------------------------------

StubBackend::StubBackend(QObject* parent)
    : QAbstractHttpServer(parent)
{
    // Port 0 lets the system pick a free port, and listen returns the port it got.
    m_port = listen(QHostAddress::LocalHost, 0);
}

StubBackend::~StubBackend() = default;

QString StubBackend::baseURL() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(m_port);
}

void StubBackend::useTls()
{
    QFile certificate(QStringLiteral(BODYSCALE_TEST_SUPPORT_DIR "/keys/stub_tls_cert.pem"));
    QFile key(QStringLiteral(BODYSCALE_TEST_SUPPORT_DIR "/keys/stub_tls_key.pem"));
    // When either file fails to open, TLS stays off and baseURL keeps the http scheme.
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return;
    sslSetup(QSslCertificate(certificate.readAll()), QSslKey(key.readAll(), QSsl::Rsa));
    m_tls = true;
}

void StubBackend::on(const QString& path, const StubReply& reply)
{
    on(path, [reply](const RecordedRequest&) { return reply; });
}

void StubBackend::on(const QString& path, Responder responder)
{
    // Each on() call appends to the path's queue, so replies are used in the order they were
    // scripted.
    m_scripts[path].push_back(std::move(responder));
}

void StubBackend::fallback(const QString& path, const StubReply& reply)
{
    fallback(path, [reply](const RecordedRequest&) { return reply; });
}

void StubBackend::fallback(const QString& path, Responder responder)
{
    // A second fallback for the same path replaces the first.
    m_fallbacks.insert(path, std::move(responder));
}

void StubBackend::clearScripts()
{
    // Only the queued scripts are cleared; the fallbacks stay.
    m_scripts.clear();
}

void StubBackend::replace(const QString& path, const StubReply& reply)
{
    m_scripts.remove(path);
    on(path, reply);
}

void StubBackend::replace(const QString& path, Responder responder)
{
    m_scripts.remove(path);
    on(path, std::move(responder));
}

QList<RecordedRequest> StubBackend::requestsTo(const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : m_requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

int StubBackend::countTo(const QString& path) const
{
    return int(requestsTo(path).size());
}

bool StubBackend::waitForRequests(int count, int timeoutMs)
{
    // qWaitFor processes events while it polls, which is what lets the server accept and record
    // the requests it waits for.
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, timeoutMs);
}

bool StubBackend::waitForRequestsTo(const QString& path, int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return countTo(path) >= count; }, timeoutMs);
}

RecordedRequest StubBackend::record(const QHttpServerRequest& request)
{
    RecordedRequest recorded;
    const char* method = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()));
    // The enum key is uppercased, so Get becomes GET, and an unknown value becomes UNKNOWN.
    recorded.method = QString::fromLatin1(method ? method : "Unknown").toUpper();
    recorded.path = request.url().path();
    // FullyEncoded keeps percent-escapes, so decodeForm does the only decoding.
    recorded.rawQuery = request.url().query(QUrl::FullyEncoded).toUtf8();
    recorded.query = decodeForm(recorded.rawQuery);
    recorded.headers = request.headers();
    recorded.body = request.body();
    const QByteArray contentType = recorded.header("Content-Type");
    // The content type is compared as a lowercase prefix, so parameters such as charset or
    // boundary do not stop the match.
    if (contentType.toLower().startsWith("application/x-www-form-urlencoded"))
        recorded.form = decodeForm(recorded.body);
    else if (contentType.toLower().startsWith("multipart/form-data"))
        recorded.parts = decodeMultipart(contentType, recorded.body);
    return recorded;
}

bool StubBackend::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    RecordedRequest recorded = record(request);
    // The request is recorded before any reply is chosen, so unscripted, held and dropped requests
    // are counted too.
    m_requests.append(recorded);

    StubReply reply = StubReply::raw(404, "text/plain", "no script for " + recorded.path.toUtf8());
    auto script = m_scripts.find(recorded.path);
    if (script != m_scripts.end() && !script->empty()) {
        reply = script->front()(recorded);
        // The last entry is never popped. After on(p, A) and on(p, B), the first request gets A,
        // and the second and every later one get B.
        if (script->size() > 1)
            script->pop_front();
    } else if (auto fallback = m_fallbacks.constFind(recorded.path); fallback != m_fallbacks.cend()) {
        reply = (*fallback)(recorded);
    }

    // A held reply writes nothing and leaves the connection open, so the client waits until it
    // gives up.
    if (reply.hold)
        return true;
    if (reply.delayMs <= 0) {
        answer(socket, reply);
        return true;
    }
    // The QPointer becomes null if the socket is destroyed before the delay ends, and the timer
    // then writes nothing.
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(reply.delayMs, this, [this, guarded, reply] {
        if (guarded)
            answer(guarded, reply);
    });
    return true;
}

void StubBackend::missingHandler(const QHttpServerRequest&, QTcpSocket* socket)
{
    answer(socket, StubReply::raw(404, "text/plain", "not found"));
}

void StubBackend::answer(QTcpSocket* socket, const StubReply& reply)
{
    if (reply.drop) {
        // abort closes the connection at once without sending any bytes.
        socket->abort();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.httpStatus) + " Stub\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.location.isEmpty())
        out += "Location: " + reply.location + "\r\n";
    if (reply.trickle) {
        // Announces 1 MiB, sends "{", then writes one space every 5 ms. The timer is parented to
        // the socket, so it stops only when the socket is destroyed.
        socket->write(out + "Content-Length: 1048576\r\n\r\n{");
        auto* drip = new QTimer(socket);
        QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        drip->start(5);
        return;
    }
    if (reply.announcedLength >= 0) {
        // The announced length is used as given, whatever the real size of the body.
        socket->write(out + "Content-Length: " + QByteArray::number(reply.announcedLength) + "\r\n\r\n" + reply.body);
        return;
    }
    if (reply.chunked) {
        out += "Transfer-Encoding: chunked\r\n\r\n";
        constexpr qsizetype kChunk = 64 * 1024;
        // Bodies are cut into 64 KiB chunks, each prefixed with its size in lowercase hex. A
        // 100000-byte body gives 10000 (65536) and then 86a0 (34464); an empty body sends only the
        // final zero chunk.
        for (qsizetype at = 0; at < reply.body.size(); at += kChunk) {
            const QByteArray chunk = reply.body.mid(at, kChunk);
            out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
        }
        socket->write(out + "0\r\n\r\n");
        return;
    }
    // The length here is measured from the body itself, so it always matches what is sent.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    out += reply.body;
    socket->write(out);
}
