#include "RawConnection.h"

#include <QUrl>

namespace {

QByteArray formOf(const QVariantMap& parameters)
{
    QByteArray form;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        form += (form.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(it.key()) + '='
            + QUrl::toPercentEncoding(it.value().toString());
    return form;
}

QJsonObject answerFrom(const char* source, quint16 port, const QByteArray& request)
{
    RawConnection connection(port, true, source);
    connection.send(request);
    return connection.answer().envelope;
}

} // namespace

QByteArray getRequest(const char* path, const QVariantMap& parameters)
{
    const QByteArray query = formOf(parameters);
    return "GET " + QByteArray(path) + (query.isEmpty() ? "" : "?") + query
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

QByteArray postRequest(const char* path, const QVariantMap& parameters)
{
    const QByteArray form = formOf(parameters);
    return "POST " + QByteArray(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        + QByteArray::number(form.size()) + "\r\n\r\n" + form;
}

QJsonObject getFrom(const char* source, quint16 port, const char* path, const QVariantMap& parameters)
{
    return answerFrom(source, port, getRequest(path, parameters));
}

QJsonObject postFrom(const char* source, quint16 port, const char* path, const QVariantMap& parameters)
{
    return answerFrom(source, port, postRequest(path, parameters));
}
