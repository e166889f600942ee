/*
 * Reads members of a backend answer object. status and error go through TextValue, so numeric text
 * reads like a number, while error_message counts only as a string. numericError takes error only
 * as a JSON number, objectMember takes a member only when it is an object, and objectFromBody
 * parses a raw body into one object.
 */
#include "PublicClasses/Backend/ReplyEnvelope.h"

#include "platform/TextValue.h"

#include <QJsonDocument>

#include <cmath>

namespace ReplyEnvelope {

namespace {
// Shared by status and error: describe turns the member into text and intValue reads that text
// back, so the number 3 and the text "3" give the same result.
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

int numericError(const QJsonObject& answer)
{
    const QJsonValue value = answer.value(QStringLiteral("error"));
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // NaN, infinities and magnitudes of 1e9 or more read 0 and never reach the int conversion,
    // whose result would be undefined out of range; 3.7 truncates to 3 and -2.5 to -2.
    return std::isfinite(number) && std::abs(number) < 1e9 ? int(number) : 0;
}

std::optional<QJsonObject> objectMember(const QJsonObject& answer, const QString& key)
{
    const QJsonValue value = answer.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

QJsonObject objectFromBody(const QByteArray& body, bool* isObject)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // A syntax error, a valid array and a bare scalar all count as not an object; isObject may be
    // null when the caller wants only the object.
    const bool ok = parseError.error == QJsonParseError::NoError && document.isObject();
    if (isObject)
        *isObject = ok;
    return ok ? document.object() : QJsonObject();
}

} // namespace ReplyEnvelope
