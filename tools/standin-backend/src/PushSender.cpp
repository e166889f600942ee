/*
 * Delivers one JSON line to the app's push client over a local socket in the runtime folder.
 * send() checks the id, reads the key file next to the socket, connects, and writes the key line
 * followed by the payload line from payloadLine().
 */
#include "PushSender.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>

namespace PushSender {

bool isClientId(const QString& clientId)
{
    // Anchored, so only exactly 32 hex digits pass, and only these characters reach the socket's
    // file name.
    static const QRegularExpression form(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return form.match(clientId).hasMatch();
}

QByteArray payloadLine(const QString& text, const QString& taskId, const QString& messageId)
{
    const QJsonObject line{{QStringLiteral("payload"), text},
                           {QStringLiteral("taskid"), taskId},
                           {QStringLiteral("messageid"), messageId}};
    // Compact output puts the whole object on one line, and the newline ends it for the
    // line-by-line reader.
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

namespace {
// The app's socket for the client id; empty without a runtime folder.
QString socketPath(const QString& clientId)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(kServerPrefix) + clientId;
}
} // namespace

bool send(const QString& clientId, const QByteArray& line, QString* problem)
{
    if (!isClientId(clientId)) {
        *problem = QStringLiteral("no push client id is known (the app uploads one after its login)");
        return false;
    }
    const QString path = socketPath(clientId);
    if (path.isEmpty()) {
        *problem = QStringLiteral("there is no private runtime folder (XDG_RUNTIME_DIR) to find the app in");
        return false;
    }
    QFile keyFile(path + QLatin1String(kKeySuffix));
    // At most 256 bytes are read, with surrounding whitespace trimmed off. A missing or empty key
    // file counts as no app listening, and no connection is tried.
    const QByteArray key = keyFile.open(QIODevice::ReadOnly) ? keyFile.read(256).trimmed() : QByteArray();
    QLocalSocket socket;
    if (!key.isEmpty())
        socket.connectToServer(path);
    if (key.isEmpty() || !socket.waitForConnected(kConnectWaitMs)) {
        *problem = QStringLiteral("no app is listening for push client %1").arg(clientId);
        return false;
    }
    socket.write(key + '\n' + line);
    socket.flush();
    // A zero bytesToWrite after flush() means everything was already handed over; otherwise it
    // waits up to the same limit.
    const bool written = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(kConnectWaitMs);
    socket.disconnectFromServer();
    // The disconnect may finish at once; it waits only while the socket is still closing.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectWaitMs);
    if (!written)
        *problem = QStringLiteral("the push did not go out: ") + socket.errorString();
    return written;
}

} // namespace PushSender
