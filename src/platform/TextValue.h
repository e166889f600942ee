#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The platform's text rules that records and screens rely on.
//
// describe(): the "%@" text of a JSON value: a text unchanged, a number as
// its shortest decimal, true "1", false "0", null "<null>", a missing value
// "(null)", an object or array as a description text (not JSON).
//
// intValue() and friends: the lenient reading of a text as a number: leading
// blanks skipped, an optional sign, digits up to the first other character;
// 0 when there are none.
namespace TextValue {

QString describe(const QJsonValue& value);
// The "%@" text of dict[key]; "(null)" when the key is missing.
QString describe(const QJsonObject& dict, const QString& key);
// Empty, or the text describe() gives a missing or null value: no id to use.
bool isMissingText(const QString& text);

int intValue(const QString& text);
qint64 integerValue(const QString& text);
float floatValue(const QString& text);
double doubleValue(const QString& text);

} // namespace TextValue
