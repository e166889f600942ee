#include "StandinBackend.h"

#include "HelpPages.h"
#include "PasswordCipher.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>
#include <QUrlQuery>

#include <atomic>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// application/x-www-form-urlencoded: "+" is a space, then percent-escapes.
Pairs formPairs(const QByteArray& encoded)
{
    // QUrlQuery does not read '+' as a space, so it is rewritten as "%20" before decoding. A
    // literal plus sent as "%2B" is still encoded here, so it survives: "a=b+c%2B" yields "b c+".
    QByteArray spaced = encoded;
    spaced.replace('+', "%20");
    Pairs pairs;
    const QUrlQuery query(QString::fromUtf8(spaced));
    // Duplicate keys are kept, in order, as separate pairs.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        pairs.append({key, value});
    return pairs;
}

// A request's method and path as a console line may show them: a decoded
// path can hold a newline (a forged log line) or a terminal escape.
QString printable(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const ushort code = c.unicode();
        const QChar::Category category = c.category();
        // Backslashes are doubled first, so text that already reads "\x0a" in a path cannot pass
        // for an escape written below; it is shown as "\\x0a".
        if (c == QLatin1Char('\\')) {
            shown += QStringLiteral("\\\\");
        } else if (category == QChar::Other_Control || category == QChar::Other_Format
                   || category == QChar::Separator_Line || category == QChar::Separator_Paragraph) {
            shown += code < 0x100 ? QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'))
                                  : QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return shown;
}

ApiReply failure(int httpStatus, const QString& message)
{
    // The same number is used as the HTTP status and is passed to Envelope::failure.
    return {httpStatus, Envelope::failure(httpStatus, message)};
}

// Pictures read at once; more uploads wait their turn (within their deadline).
constexpr int kPictureReaders = 2;

// The only route that takes a picture, and how large its form may be.
const QString kUploadPath = QStringLiteral("/Image/Upload");
// 2 MiB plus 64 KiB, that is 2,162,688 bytes. The constructor registers this limit for the upload
// path with the HTTP server.
constexpr qint64 kUploadBodyBytes = 2 * 1024 * 1024 + 64 * 1024;

// A header parameter such as boundary="x" or name="pic".
QByteArray headerParameter(const QByteArray& header, const QByteArray& name)
{
    // The first parameter whose name matches wins. Parts without '=' (such as a leading
    // "form-data") are skipped. The name is compared lowercased, so callers pass it in lowercase;
    // "filename" never matches "name". Surrounding quotes are removed only when both ends have
    // them: 'form-data; name="pic"' gives "pic".
    for (QByteArray parameter : header.split(';')) {
        parameter = parameter.trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals <= 0 || parameter.left(equals).trimmed().toLower() != name)
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QByteArray();
}

// multipart/form-data: the text fields as parameters, the files apart.
// False when the body does not read as one.
bool multipartForm(const QByteArray& contentType, const QByteArray& body, Pairs* fields, QList<ApiFile>* files)
{
    const QByteArray boundary = headerParameter(contentType, "boundary");
    // An empty boundary, or one longer than 200 bytes, rejects the body.
    if (boundary.isEmpty() || boundary.size() > 200)
        return false;
    const QByteArray delimiter = "--" + boundary;
    // Anything before the first delimiter, the preamble, is skipped.
    qsizetype at = body.indexOf(delimiter);
    if (at < 0)
        return false;
    at += delimiter.size();
    while (true) {
        // After each delimiter, "--" ends the form and CRLF starts another part; anything else
        // fails. Bytes after the closing delimiter are ignored.
        if (body.mid(at, 2) == "--")
            return true; // the closing delimiter
        if (body.mid(at, 2) != "\r\n")
            return false;
        at += 2;
        // A part's headers end at the first blank line. Its data runs up to the next CRLF that is
        // followed by the delimiter, so that CRLF belongs to the delimiter and not to the data.
        const qsizetype headEnd = body.indexOf("\r\n\r\n", at);
        if (headEnd < 0)
            return false;
        const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd + 4);
        if (next < 0)
            return false;
        QByteArray disposition;
        QByteArray type;
        // Lines are split on '\n' and the trailing '\r' goes with trimmed(). Other headers are
        // ignored, and a repeated header replaces the earlier one.
        for (const QByteArray& line : body.mid(at, headEnd - at).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            if (name == "content-disposition")
                disposition = line.mid(colon + 1).trimmed();
            else if (name == "content-type")
                type = line.mid(colon + 1).trimmed();
        }
        const QString name = QString::fromUtf8(headerParameter(disposition, "name"));
        const QByteArray data = body.mid(headEnd + 4, next - headEnd - 4);
        if (name.isEmpty())
            return false;
        // Any disposition containing "filename=" makes the part a file, even when the filename is
        // empty. Text fields are appended after the query pairs already in the parameters.
        if (disposition.contains("filename="))
            files->append({name, QString::fromUtf8(headerParameter(disposition, "filename")), type, data});
        else
            fields->append({name, QString::fromUtf8(data)});
        // next points at the CRLF before the delimiter, so this lands just past the delimiter.
        // With boundary "b" (delimiter "--b") and next at 50, at becomes 55.
        at = next + 2 + delimiter.size();
    }
}

} // namespace

QString StandinBackendOptions::defaultHotline()
{
    return QStringLiteral(STANDIN_HOTLINE);
}

StandinBackend::StandinBackend(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    // The clock and the console get defaults here, so later code calls them without a check. The
    // default clock gives the current UTC time.
    if (!m_options.clock)
        m_options.clock = [] { return QDateTime::currentDateTimeUtc(); };
    if (!m_options.console) {
        m_options.console = [](const QString& line) {
            QTextStream(stdout) << line << Qt::endl;
        };
    }
    // The store and the cipher are made even when their paths fail to open; setupError reports
    // which one failed.
    m_store = std::make_unique<StandinStore>(m_options.databasePath);
    m_cipher = std::make_unique<PasswordCipher>(m_options.privateKeyPath);
    // Pictures go beside the database, in memory with it.
    m_images = std::make_unique<ImageFiles>(
        m_options.databasePath.isEmpty()
            ? QString()
            : QFileInfo(m_options.databasePath).absoluteDir().filePath(QStringLiteral("images")));
    StandinApi::Settings settings;
    settings.tokenLifetimeSeconds = m_options.tokenLifetimeSeconds;
    settings.hotline = m_options.hotline;
    settings.console = m_options.console;
    // The lambda reads m_port each time it is called, so the API sees the port set by listenLocal
    // rather than the one at construction.
    settings.baseURL = [this] { return baseURL(); };
    settings.pictureReadMs = m_options.pictureReadMs;
    if (m_options.readPicture)
        settings.readPicture = m_options.readPicture;
    m_api = std::make_unique<StandinApi>(*m_store, *m_cipher, *m_images, settings);
    // The larger limit is added to this object's copy of the HTTP options, which the server is
    // built from two lines below.
    m_options.http.largerBodies.append({kUploadPath, kUploadBodyBytes});
    HttpServer::Callbacks callbacks;
    callbacks.handle = [this](const HttpRequest& request, HttpServer::Respond respond) {
        handle(request, std::move(respond));
    };
    callbacks.refuse = [this](const HttpRequest& request, int status) { return refuse(request, status); };
    callbacks.note = m_options.console;
    m_http = std::make_unique<HttpServer>(m_options.http, std::move(callbacks));
    // At most two picture reads run at once; m_digests keeps its default thread count.
    m_pictures.setMaxThreadCount(kPictureReaders);
}

StandinBackend::~StandinBackend()
{
    // The server goes first, so no new request can start work while the pools are drained.
    m_http.reset();
    // A digest still running refers to the cipher; what it would have
    // answered goes with this object's posted events.
    m_digests.waitForDone();
    // Picture jobs still queued are dropped; the ones already running are waited for.
    m_pictures.clear();
    m_pictures.waitForDone();
}

QString StandinBackend::setupError() const
{
    if (!m_store->isOpen())
        return QStringLiteral("cannot open the database: ") + m_store->lastError();
    if (!m_cipher->isValid())
        return QStringLiteral("cannot read the private key ") + m_options.privateKeyPath;
    return QString();
}

quint16 StandinBackend::listenLocal(quint16 port)
{
    // baseURL uses the port stored here.
    m_port = m_http->listenLocal(port);
    return m_port;
}

QString StandinBackend::baseURL() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

qint64 StandinBackend::seedAccount(const QString& phone, const QByteArray& password, const ProfileUpdate& profile)
{
    return m_api->seedAccount(phone, password, profile);
}

bool StandinBackend::seedDemoHistory(qint64 userId)
{
    // The clock's UTC time is converted to local time for the demo data.
    const QDateTime now = m_options.clock ? m_options.clock() : QDateTime::currentDateTime();
    // The whole seeding either commits or is rolled back; the result is the commit's success.
    if (!m_store->begin())
        return false;
    if (!m_api->seedDemoHistory(userId, now.toLocalTime())) {
        m_store->rollback();
        return false;
    }
    return m_store->commit();
}

bool StandinBackend::seedDemoMessages(qint64 userId, qint64 familyInviterId)
{
    if (!m_store->begin())
        return false;
    if (!m_api->seedDemoMessages(userId, familyInviterId, m_options.clock().toLocalTime())) {
        m_store->rollback();
        return false;
    }
    return m_store->commit();
}

StandinApi::SentMessage StandinBackend::storeMessage(const QString& phone, const QString& title, const QString& content)
{
    StandinApi::SentMessage sent;
    if (!m_store->begin()) {
        sent.problem = QStringLiteral("the database is busy: ") + m_store->lastError();
        return sent;
    }
    sent = m_api->storeMessage(phone, title, content, m_options.clock().toLocalTime());
    // If the API reports a problem, nothing is kept. If the commit fails, messageId is cleared so
    // the caller never sees the id of a message that was not stored.
    if (!sent.problem.isEmpty()) {
        m_store->rollback();
    } else if (!m_store->commit()) {
        sent.messageId = 0;
        sent.problem = QStringLiteral("cannot store the message: ") + m_store->lastError();
    }
    return sent;
}

bool StandinBackend::seedCoachDemo(const StandinApi::CoachDemo& demo)
{
    const QDateTime now = m_options.clock ? m_options.clock() : QDateTime::currentDateTime();
    return m_api->seedCoachDemo(demo, now.toLocalTime());
}

QStringList StandinBackend::seedAccountsWithoutCoach(const QByteArray& password)
{
    return m_api->seedAccountsWithoutCoach(password);
}

void StandinBackend::handle(const HttpRequest& request, HttpServer::Respond respond)
{
    // This label goes in every log line for the request, escaped once here.
    const QString what = printable(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    // The prefixes are tried in order: pictures, help pages, share pages. These three skip the
    // route table and the transaction.
    if (request.path.startsWith(QLatin1String("/images/"))) {
        respond(picture(request, what));
        return;
    }
    if (request.path.startsWith(QLatin1String("/html/"))) {
        const HttpResponse page = HelpPages::page(request.method, request.path);
        m_options.console(QStringLiteral("%1 -> %2 page").arg(what).arg(page.status));
        respond(page);
        return;
    }
    if (request.path.startsWith(QLatin1String("/share/"))) {
        respond(sharePage(request, what));
        return;
    }
    const StandinApi::Route* route = m_api->route(request.path);
    // An unknown path answers 404 and a known path with the wrong method answers 405; both are
    // logged through finish.
    if (!route)
        return finish(failure(404, QStringLiteral("没有这个接口")), what, std::move(respond));
    if (route->method != request.method)
        return finish(failure(405, QStringLiteral("请求方法错误")), what, std::move(respond));

    ApiCall call;
    call.method = request.method;
    call.path = request.path;
    call.now = m_options.clock();
    call.client = QString::fromLatin1(request.peer);
    call.params = formPairs(request.query);
    const QByteArray contentType = request.header("Content-Type");
    // Content types are compared as lowercased prefixes, so "application/x-www-form-urlencoded;
    // charset=UTF-8" matches. Body fields follow the query pairs.
    if (request.method == "POST" && contentType.toLower().startsWith("application/x-www-form-urlencoded"))
        call.params += formPairs(request.body);
    if (request.method == "POST" && contentType.toLower().startsWith("multipart/form-data")
        && !multipartForm(contentType, request.body, &call.params, &call.files))
        return finish(failure(400, QStringLiteral("请求格式错误")), what, std::move(respond));
    // A missing Cookie header splits into one empty piece, which is skipped. Pairs with an empty
    // name are dropped, and values are not percent-decoded.
    for (const QByteArray& pair : request.header("Cookie").split(';')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals > 0)
            call.cookies.append({QString::fromLatin1(pair.left(equals).trimmed()), QString::fromLatin1(pair.mid(equals + 1).trimmed())});
    }
    // The "ut" header is preferred; without it, the parameter of the same name is used.
    call.token = QString::fromUtf8(request.header("ut"));
    if (call.token.isEmpty())
        call.token = call.optionalText(QStringLiteral("ut"));
    if (request.path == kUploadPath) {
        // One picture of an account read at a time: its uploads one after
        // another do not keep the readers from another person's.
        if (const std::optional<qint64> uploader = m_store->sessionUser(call.token, call.now)) {
            // Only uploads whose token resolves to a session user are guarded. A second upload by
            // the same user while one is in flight gets the busy answer at once. The wrapped
            // respond frees the user on whatever answer is sent, including the deadline's.
            if (m_uploading.contains(*uploader))
                return finish(busyAnswer(), what, std::move(respond));
            m_uploading.insert(*uploader);
            respond = [this, uploader = *uploader, respond = std::move(respond)](const HttpResponse& response) {
                m_uploading.remove(uploader);
                respond(response);
            };
        }
    }
    // The dispatch runs inside a transaction; any slow work in its reply is handled by finish.
    finish(inTransaction([&] { return m_api->dispatch(*route, call); }), what, std::move(respond));
}

HttpResponse StandinBackend::refuse(const HttpRequest& request, int status)
{
    static const QHash<int, QString> messages = {
        {400, QStringLiteral("请求格式错误")},       {408, QStringLiteral("请求超时")},
        {413, QStringLiteral("请求内容过大")},       {414, QStringLiteral("请求地址过长")},
        {431, QStringLiteral("请求头过大")},         {501, QStringLiteral("不支持的传输编码")},
        {503, QStringLiteral("服务器繁忙，请稍候再试")},
    };
    // An empty method means the request was not read far enough to name it, so "-" is logged.
    // Statuses not in the table get the generic message.
    const QString what = request.method.isEmpty()
        ? QStringLiteral("-")
        : printable(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    return logged(what, failure(status, messages.value(status, QStringLiteral("请求错误"))));
}

ApiReply StandinBackend::busyAnswer()
{
    // Unlike failure(), this answers HTTP 200 and carries the error only in the envelope.
    return {200, Envelope::failure(ErrorCode::StoreFailed, QStringLiteral("服务器繁忙，请稍候再试！"))};
}

ApiReply StandinBackend::inTransaction(const std::function<ApiReply()>& step)
{
    // The busy answer is built before begin, so a failed begin and a failed commit answer alike.
    // An exception rolls back and is rethrown.
    const ApiReply busy = busyAnswer();
    if (!m_store->begin())
        return busy;
    ApiReply answer;
    try {
        answer = step();
    } catch (...) {
        m_store->rollback();
        throw;
    }
    // Nothing is answered as done before it is committed.
    return m_store->commit() ? answer : busy;
}

void StandinBackend::finish(ApiReply answer, const QString& what, HttpServer::Respond respond)
{
    // Without slow work, the reply is logged and sent at once.
    if (!answer.slow) {
        respond(logged(what, answer));
        return;
    }
    // With a deadline, whichever comes first answers: the work, or the
    // deadline. Work still waiting for a reader at the deadline is not begun.
    std::shared_ptr<std::atomic_bool> settled;
    // exchange(true) lets only the first of the timer and the finished work answer. The timer is
    // bound to this object, so it does not fire after this object is destroyed.
    if (const qint64 deadlineMs = answer.slowDeadlineMs; deadlineMs > 0) {
        settled = std::make_shared<std::atomic_bool>(false);
        QTimer::singleShot(deadlineMs, this, [this, settled, deadlineMs, what, respond] {
            if (settled->exchange(true))
                return;
            m_options.console(QStringLiteral("%1: not done within %2 ms").arg(what).arg(deadlineMs));
            respond(logged(what, busyAnswer()));
        });
    }
    // Work with a deadline goes to the two-thread picture pool; other slow work goes to m_digests.
    QThreadPool& pool = settled ? m_pictures : m_digests;
    pool.start([this, settled, slow = std::move(answer.slow), what, respond = std::move(respond)] {
        // A job still queued when its deadline passes sees the flag set and never starts.
        if (settled && settled->load())
            return;
        // slow() runs on the pool thread and returns a follow-up. The queued call runs that
        // follow-up on this object's thread in a new transaction, through finish again, so the
        // follow-up's reply may carry slow work of its own.
        std::function<ApiReply()> then = slow();
        QMetaObject::invokeMethod(
            this,
            [this, settled, then = std::move(then), what, respond] {
                // Without a deadline there is no flag, and the follow-up always proceeds.
                if (settled && settled->exchange(true)) {
                    m_options.console(QStringLiteral("%1: done after its deadline, dropped").arg(what));
                    return;
                }
                finish(inTransaction(then), what, respond);
            },
            Qt::QueuedConnection);
    });
}

HttpResponse StandinBackend::picture(const HttpRequest& request, const QString& what)
{
    // The name is 32 lowercase hex characters, and a "_x1" suffix selects the thumbnail. A method
    // other than GET, a name that does not match, or a file that cannot be read all give 404.
    static const QRegularExpression form(QStringLiteral("^/images/([0-9a-f]{32})(_x1)?\\.jpg$"));
    const QRegularExpressionMatch match = form.match(request.path);
    std::optional<QByteArray> bytes;
    if (request.method == "GET" && match.hasMatch())
        bytes = match.hasCaptured(2) ? m_images->readThumbnail(match.captured(1)) : m_images->read(match.captured(1));
    if (!bytes)
        return logged(what, failure(404, QStringLiteral("没有这个图片")));
    m_options.console(QStringLiteral("%1 -> 200 image").arg(what));
    // Pictures are logged with a short line instead of the JSON summary.
    return {200, QByteArrayLiteral("image/jpeg"), *bytes};
}

HttpResponse StandinBackend::sharePage(const HttpRequest& request, const QString& what)
{
    // A share id has the same 32-hex shape. A method other than GET, an id that does not match, or
    // no page from the API give 404.
    static const QRegularExpression form(QStringLiteral("^/share/([0-9a-f]{32})$"));
    const QRegularExpressionMatch match = form.match(request.path);
    std::optional<QByteArray> page;
    if (request.method == "GET" && match.hasMatch())
        page = m_api->sharePage(match.captured(1));
    if (!page)
        return logged(what, failure(404, QStringLiteral("没有这个分享")));
    m_options.console(QStringLiteral("%1 -> 200 share page").arg(what));
    return {200, QByteArrayLiteral("text/html; charset=utf-8"), *page};
}

HttpResponse StandinBackend::logged(const QString& what, const ApiReply& answer)
{
    // Missing "status" or "error" keys print as 0. The body is sent as compact JSON with the
    // reply's own headers.
    m_options.console(QStringLiteral("%1 -> %2 status %3 error %4")
                          .arg(what)
                          .arg(answer.httpStatus)
                          .arg(answer.body.value(QStringLiteral("status")).toInt())
                          .arg(answer.body.value(QStringLiteral("error")).toInt()));
    return {answer.httpStatus, QByteArrayLiteral("application/json"),
            QJsonDocument(answer.body).toJson(QJsonDocument::Compact), answer.headers};
}
