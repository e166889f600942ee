/*
 * Runs a local push endpoint. startSdk loads or makes the kept client id, opens an owner-only
 * local socket named after it and writes a fresh random key beside it; the delegate hears the id
 * on the next event-loop turn. accept tracks each connection's buffer and flags in m_connections.
 * read splits the bytes into lines, checks the first line against the key and passes later lines
 * to handleLine, which keeps payloads for retrivePayloadById or forwards remote notifications.
 * enterBackground and reset close the socket and all connections and delete the key file.
 */
#include "platform/PushClient.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"
#include "platform/PhoneApplication.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>

namespace {
namespace push_client {

constexpr char kFolder[] = "PushClient";
constexpr char kClientIdFile[] = "clientid";

// 32 lower-case hex digits. Checked by hand: this runs at every start, and a
// regular expression would bring its compiler in for it.
bool isClientId(const QByteArray& text)
{
    // 16 random bytes written as hex give exactly this form, so an id made by loadOrMakeClientId
    // always passes.
    return text.size() == 32
        && std::all_of(text.cbegin(), text.cend(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The first line of a connection: the key, and nothing much longer.
constexpr qsizetype kMaxKeyLineBytes = 256;

// Compares in a time that does not tell how much of the key was right.
bool sameKey(const QByteArray& given, const QByteArray& key)
{
    // An empty key, as after stopListening, matches nothing, so no connection gets in while no key
    // is set.
    if (key.isEmpty() || given.size() != key.size())
        return false;
    unsigned char difference = 0;
    // Every byte is compared even after a mismatch, so the time depends only on the length.
    for (qsizetype i = 0; i < key.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ key[i]);
    return difference == 0;
}

// A member that names a task or message: text, or a number as its text.
QString idText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return QString();
}

} // namespace push_client
} // namespace

PushClient& PushClient::shared()
{
    static PushClient client;
    return client;
}

QString PushClient::loadOrMakeClientId()
{
    using namespace push_client;
    const QString path = AppPaths::privateFolder(QString::fromLatin1(kFolder)) + QLatin1Char('/') + QLatin1String(kClientIdFile);
    QFile file(path);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly)) {
            // trimmed drops a newline or spaces kept around the id.
            const QByteArray kept = file.read(64).trimmed();
            if (isClientId(kept))
                return QString::fromLatin1(kept);
        }
        // An unreadable or malformed file falls through to a new id, which is then written over
        // it.
        qCWarning(lcKits) << "the kept push client id does not read; a new one is made";
    }
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray made = QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
    QString error;
    // If the write fails, the new id still serves this run, but the next start makes another.
    if (!AppPaths::writePrivateFile(path, made, &error))
        qCWarning(lcKits).noquote() << "the push client id could not be kept:" << error;
    return QString::fromLatin1(made);
}

void PushClient::startSdk(const QString& appId, const QString& appKey, const QString& appSecret,
                          PushClientDelegate* delegate)
{
    Q_UNUSED(appKey);
    Q_UNUSED(appSecret);
    m_appId = appId;
    m_delegate = delegate;
    m_running = true;
    ++m_starts;
    // The data root may have changed since the last start (tests).
    const QString id = loadOrMakeClientId();
    // The socket's name holds the id, so a changed id closes the old socket and listen opens one
    // under the new name; with the same id listen keeps the open one.
    if (id != m_clientId)
        stopListening();
    m_clientId = id;
    listen();
    qCInfo(lcKits) << "push client started";
    const quint64 generation = m_generation;
    // The callback does nothing if a reset came in between or the client is no longer running; two
    // starts before the loop turns both reach the delegate.
    QMetaObject::invokeMethod(
        this,
        [this, generation, id] {
            if (generation != m_generation || !m_running)
                return;
            tellState();
            m_delegate.call(&PushClientDelegate::pushClientDidRegister, id);
        },
        Qt::QueuedConnection);
}

void PushClient::setLbsEnable(bool enabled, bool userVerify)
{
    Q_UNUSED(userVerify);
    m_lbs = enabled;
}

void PushClient::enterBackground()
{
    m_running = false;
    ++m_backgrounds;
    stopListening();
    qCInfo(lcKits) << "push client in the background";
    tellState();
}

void PushClient::tellState()
{
    m_delegate.call(&PushClientDelegate::pushClientStateChanged, int(m_running ? Running : Stopped));
}

QByteArray PushClient::retrivePayloadById(const QString& payloadId)
{
    m_payloadOrder.removeOne(payloadId);
    return m_payloads.take(payloadId);
}

bool PushClient::isListening() const
{
    return m_server && m_server->isListening();
}

QString PushClient::serverName() const
{
    return isListening() ? m_server->fullServerName() : QString();
}

QString PushClient::keyPath() const
{
    return isListening() ? m_keyPath : QString();
}

void PushClient::listen()
{
    if (isListening())
        return;
    auto fail = [this](const QString& error) {
        qCWarning(lcKits).noquote() << "the push client cannot listen for pushes:" << error;
        m_delegate.call(&PushClientDelegate::pushClientDidFail, error);
    };
    // Private to the user (Qt makes sure of its mode), and not in /tmp,
    // where every process sees the names.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder no key or socket is made; the delegate hears the failure and
    // isListening stays false.
    if (folder.isEmpty())
        return fail(QStringLiteral("no private runtime folder"));
    const QString name = folder + QLatin1Char('/') + QLatin1String(kServerPrefix) + m_clientId;

    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    // 32 random bytes become a 64-character hex key, well inside the 256-byte limit on a first
    // line.
    m_key = QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
    m_keyPath = name + QLatin1String(kKeySuffix);
    QString error;
    // The key file exists before the socket does, so a backend that finds the socket can already
    // read the key.
    if (!AppPaths::writePrivateFile(m_keyPath, m_key + '\n', &error)) {
        m_key.clear();
        return fail(error);
    }

    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(8);
    if (!server->listen(name)) {
        // A socket file left by a process that ended without closing it.
        QLocalServer::removeServer(name);
        if (!server->listen(name)) {
            error = server->errorString();
            // On a second failure the key and its file are discarded as well, so no key outlives a
            // socket that was never opened.
            delete server;
            QFile::remove(m_keyPath);
            m_key.clear();
            return fail(error);
        }
    }
    connect(server, &QLocalServer::newConnection, this, &PushClient::accept);
    m_server = server;
}

void PushClient::stopListening()
{
    // Sockets are disconnected from this object first, so aborting them does not run their
    // disconnected handler, which would read and handle their remaining data.
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        it.key()->deleteLater();
    }
    m_connections.clear();
    if (m_server) {
        m_server->close();
        // Deleting through the QPointer leaves m_server null, which isListening relies on.
        delete m_server.data();
    }
    if (!m_key.isEmpty())
        QFile::remove(m_keyPath);
    m_key.clear();
}

void PushClient::accept()
{
    while (QLocalSocket* socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        m_connections.insert(socket, Connection{});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // A last line without its end still counts.
            read(socket);
            const Connection left = m_connections.take(socket);
            if (left.keyShown && !left.buffer.isEmpty() && !left.skippingLongLine)
                handleLine(left.buffer);
            socket->deleteLater();
        });
        read(socket);
    }
}

void PushClient::refuse(QLocalSocket* socket)
{
    qCWarning(lcKits) << "a push connection without the client's key was closed";
    m_connections.remove(socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void PushClient::read(QLocalSocket* socket)
{
    auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection& connection = found.value();
    connection.buffer += socket->readAll();
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype end;
    // Example: with K being the key, the buffer "K\n{a}\n{b" yields the key check and the line
    // {a}, and {b stays buffered for the next read.
    while ((end = connection.buffer.indexOf('\n', start)) >= 0) {
        const QByteArray line = connection.buffer.sliced(start, end - start);
        start = end + 1;
        if (!connection.keyShown) {
            if (!push_client::sameKey(line.endsWith('\r') ? line.chopped(1) : line, m_key))
                return refuse(socket);
            connection.keyShown = true;
            continue;
        }
        // The tail of a line whose start was dropped for length is discarded when its newline
        // arrives.
        if (connection.skippingLongLine) {
            connection.skippingLongLine = false;
            continue;
        }
        if (line.size() > kMaxLineBytes) {
            qCWarning(lcKits) << "a push line over 64 KiB was dropped";
            continue;
        }
        lines.append(line);
    }
    connection.buffer.remove(0, start);
    // A connection that sends more than 256 bytes without ending its first line is closed, so a
    // peer without the key cannot grow the buffer.
    if (!connection.keyShown && connection.buffer.size() > push_client::kMaxKeyLineBytes)
        return refuse(socket);
    // An unfinished line already over 64 KiB is thrown away now and the rest of it skipped up to
    // its newline, which keeps the buffer bounded.
    if (connection.buffer.size() > kMaxLineBytes) {
        if (!connection.skippingLongLine)
            qCWarning(lcKits) << "a push line over 64 KiB was dropped";
        connection.buffer.clear();
        connection.skippingLongLine = true;
    }
    // The delegate may do anything, so the connection is not touched after this.
    for (const QByteArray& line : std::as_const(lines))
        handleLine(line);
}

void PushClient::handleLine(const QByteArray& raw)
{
    const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
    // Blank lines, such as a bare CR LF, are ignored without a log entry.
    if (line.trimmed().isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    const QJsonObject object = document.object();
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonValue payload = object.value(QStringLiteral("payload"));
        const QJsonValue remote = object.value(QStringLiteral("remote"));
        // A line with both members counts as a payload; remote is looked at only when payload is
        // not a string.
        if (payload.isString()) {
            const QString payloadId = QStringLiteral("payload-%1").arg(++m_nextPayload);
            m_payloads.insert(payloadId, payload.toString().toUtf8());
            m_payloadOrder.append(payloadId);
            // Ids count up from payload-1; once 64 unfetched payloads are kept, each new one drops
            // the oldest.
            while (m_payloadOrder.size() > kMaxKeptPayloads)
                m_payloads.remove(m_payloadOrder.takeFirst());
            qCInfo(lcKits) << "a push arrived";
            m_delegate.call(&PushClientDelegate::pushClientDidReceivePayload, payloadId,
                            push_client::idText(object.value(QStringLiteral("taskid"))),
                            push_client::idText(object.value(QStringLiteral("messageid"))), m_appId);
            return;
        }
        if (remote.isObject()) {
            qCInfo(lcKits) << "a remote notification arrived";
            PhoneApplication::shared().receiveRemoteNotification(remote.toObject().toVariantMap());
            return;
        }
    }
    qCWarning(lcKits) << "a push line that is neither a payload nor a remote notification was dropped:" << line.size()
                      << "bytes";
}

void PushClient::reset()
{
    // Bumping the generation stops a registration queued by a start before this reset.
    ++m_generation;
    stopListening();
    m_delegate = nullptr;
    m_running = false;
    m_runBackground = false;
    m_lbs = false;
    m_appId.clear();
    m_clientId.clear();
    m_deviceToken.clear();
    m_payloads.clear();
    m_payloadOrder.clear();
    resetCounts();
}
