#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The common envelope of every backend answer: `status` (0 success, 3 the
// token is no longer accepted, anything else a failure), `data`,
// `error_message`, `error` and, in login answers, `token`.
namespace ReplyEnvelope {

inline constexpr int kSuccess = 0;
inline constexpr int kTokenExpired = 3;

// `status` as an integer, also when sent as numeric text; missing reads as 0.
int status(const QJsonObject& answer);
// `error`, the finer failure code, read the same way.
int error(const QJsonObject& answer);
// `error_message` when it is a text; a null text otherwise.
QString errorMessage(const QJsonObject& answer);

// Read strictly by type, where a member of another type must count as
// missing: `error` only as a number (anything else reads 0), and a member
// only when it is an object.
int numericError(const QJsonObject& answer);
std::optional<QJsonObject> objectMember(const QJsonObject& answer, const QString& key);

// The body of a form or multipart answer read as a JSON object; an empty
// object (and *isObject false) when it is not one.
QJsonObject objectFromBody(const QByteArray& body, bool* isObject = nullptr);

} // namespace ReplyEnvelope
