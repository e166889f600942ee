#include "PublicClasses/Backend/ReplyEnvelope.h"

#include "platform/TextValue.h"

#include <QJsonDocument>

namespace ReplyEnvelope {

namespace {
int integerMember(const QJsonObject& answer, const QString& key)
{
    return TextValue::intValue(TextValue::describe(answer, key));
}
} // namespace

int status(const QJsonObject& answer)
{
    return integerMember(answer, QStringLiteral("status"));
}

int error(const QJsonObject& answer)
{
    return integerMember(answer, QStringLiteral("error"));
}

QString errorMessage(const QJsonObject& answer)
{
    const QJsonValue value = answer.value(QStringLiteral("error_message"));
    return value.isString() ? value.toString() : QString();
}

QJsonObject objectFromBody(const QByteArray& body, bool* isObject)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    const bool ok = parseError.error == QJsonParseError::NoError && document.isObject();
    if (isObject)
        *isObject = ok;
    return ok ? document.object() : QJsonObject();
}

} // namespace ReplyEnvelope
