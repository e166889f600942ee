#include "RawConnection.h"

#include <QUrl>

QByteArray getRequest(const char* path, const QVariantMap& parameters)
{
    QByteArray query;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        query += (query.isEmpty() ? "?" : "&") + QUrl::toPercentEncoding(it.key()) + '='
            + QUrl::toPercentEncoding(it.value().toString());
    return "GET " + QByteArray(path) + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

QJsonObject getFrom(const char* source, quint16 port, const char* path, const QVariantMap& parameters)
{
    RawConnection connection(port, true, source);
    connection.send(getRequest(path, parameters));
    return connection.answer().envelope;
}
