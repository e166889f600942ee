#include "PushSender.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QRegularExpression>

namespace PushSender {

bool isClientId(const QString& clientId)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return form.match(clientId).hasMatch();
}

QByteArray payloadLine(const QString& text, const QString& taskId, const QString& messageId)
{
    const QJsonObject line{{QStringLiteral("payload"), text},
                           {QStringLiteral("taskid"), taskId},
                           {QStringLiteral("messageid"), messageId}};
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

bool send(const QString& clientId, const QByteArray& line, QString* problem)
{
    if (!isClientId(clientId)) {
        *problem = QStringLiteral("no push client id is known (the app uploads one after its login)");
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(QString::fromLatin1(kServerPrefix) + clientId);
    if (!socket.waitForConnected(kConnectWaitMs)) {
        *problem = QStringLiteral("no app is listening for push client %1").arg(clientId);
        return false;
    }
    socket.write(line);
    socket.flush();
    const bool written = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(kConnectWaitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectWaitMs);
    if (!written)
        *problem = QStringLiteral("the push did not go out: ") + socket.errorString();
    return written;
}

} // namespace PushSender
