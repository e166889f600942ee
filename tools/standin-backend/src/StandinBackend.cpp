#include "StandinBackend.h"

#include "PasswordCipher.h"
#include "StandinApi.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QTextStream>
#include <QUrlQuery>

#include <cstdio>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// application/x-www-form-urlencoded: "+" is a space, then percent-escapes.
Pairs formPairs(const QByteArray& encoded)
{
    QByteArray spaced = encoded;
    spaced.replace('+', "%20");
    Pairs pairs;
    const QUrlQuery query(QString::fromUtf8(spaced));
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        pairs.append({key, value});
    return pairs;
}

QByteArray headerValue(const QHttpServerRequest& request, const QByteArray& name)
{
    for (const auto& [key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    const char* name = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return QByteArray(name ? name : "UNKNOWN").toUpper();
}

} // namespace

StandinBackend::StandinBackend(Options options, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_options(std::move(options))
{
    if (!m_options.clock)
        m_options.clock = [] { return QDateTime::currentDateTimeUtc(); };
    if (!m_options.console) {
        m_options.console = [](const QString& line) {
            QTextStream(stdout) << line << Qt::endl;
        };
    }
    m_store = std::make_unique<StandinStore>(m_options.databasePath);
    m_cipher = std::make_unique<PasswordCipher>(m_options.privateKeyPath);
    StandinApi::Settings settings;
    settings.tokenLifetimeSeconds = m_options.tokenLifetimeSeconds;
    settings.hotline = m_options.hotline;
    settings.console = m_options.console;
    m_api = std::make_unique<StandinApi>(*m_store, *m_cipher, settings);
}

StandinBackend::~StandinBackend() = default;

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
    m_port = listen(QHostAddress::LocalHost, port);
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

void StandinBackend::reply(const QHttpServerRequest& request, QTcpSocket* socket, int httpStatus,
                           const QJsonObject& body)
{
    makeResponder(request, socket).write(QJsonDocument(body), QHttpServerResponder::StatusCode(httpStatus));
}

void StandinBackend::log(const QString& line) const
{
    m_options.console(line);
}

bool StandinBackend::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QByteArray method = methodName(request.method());
    const QString path = request.url().path();
    const QString what = QString::fromLatin1(method) + QLatin1Char(' ') + path;

    ApiReply answer;
    const StandinApi::Route* route = m_api->route(path);
    if (!route) {
        answer = {404, Envelope::failure(404, QStringLiteral("没有这个接口"))};
    } else if (route->method != method) {
        answer = {405, Envelope::failure(405, QStringLiteral("请求方法错误"))};
    } else if (request.body().size() > m_options.maxBodyBytes) {
        answer = {413, Envelope::failure(413, QStringLiteral("请求内容过大"))};
    } else {
        ApiCall call;
        call.method = method;
        call.path = path;
        call.now = m_options.clock();
        call.params = formPairs(request.url().query(QUrl::FullyEncoded).toUtf8());
        if (method == "POST"
            && headerValue(request, "Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
            call.params += formPairs(request.body());
        call.token = QString::fromUtf8(headerValue(request, "ut"));
        if (call.token.isEmpty())
            call.token = call.optionalText(QStringLiteral("ut"));
        answer = m_api->dispatch(*route, call);
    }
    log(QStringLiteral("%1 -> %2 status %3 error %4")
            .arg(what)
            .arg(answer.httpStatus)
            .arg(answer.body.value(QStringLiteral("status")).toInt())
            .arg(answer.body.value(QStringLiteral("error")).toInt()));
    reply(request, socket, answer.httpStatus, answer.body);
    return true;
}

void StandinBackend::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    reply(request, socket, 404, Envelope::failure(404, QStringLiteral("没有这个接口")));
}
