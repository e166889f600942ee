/*
 * Renders JSON values as description text and reads numbers leniently from text. describe()
 * dispatches on the value's type. Objects and arrays go through containerDescription and
 * nestedDescription, which recurse with a depth that adds four spaces of indent per level, quoting
 * keys and strings only when they hold characters outside a plain set. The integer readers share
 * one template that saturates at the type's limits. doubleValue scans the longest numeric prefix
 * itself before handing it to the C locale parser.
 */
#include "platform/TextValue.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>
#include <limits>

namespace TextValue {
namespace {

QString numberText(double number)
{
    // Whole numbers that a double holds exactly print as integers.
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9007199254740992.0)
        return QString::number(qint64(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

bool needsQuotes(const QString& text)
{
    // An empty text would print as nothing at all, so it gets a pair of quotes.
    if (text.isEmpty())
        return true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '_' || u == '$' || u == '.' || u == '/' || u == ':' || u == '-';
        if (!plain)
            return true;
    }
    return false;
}

QString quotedText(const QString& text)
{
    if (!needsQuotes(text))
        return text;
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\n') {
            out += QStringLiteral("\\n");
        } else if (u < 0x20 || u > 0x7e) {
            // Other control and non-ASCII units become \U plus four lowercase hex digits: é
            // (U+00E9) prints as \U00e9. A character beyond the BMP gives two escapes, one per
            // UTF-16 unit.
            out += QStringLiteral("\\U%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Declared ahead because containers and their members call each other recursively.
QString nestedDescription(const QJsonValue& value, int depth);

QString containerDescription(const QJsonValue& value, int depth)
{
    // At depth 0, members sit four spaces in and the closing bracket none. Each nesting level adds
    // four to both.
    const QString indent(4 * (depth + 1), QLatin1Char(' '));
    const QString closingIndent(4 * depth, QLatin1Char(' '));
    QString out;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        out = QStringLiteral("{\n");
        for (auto it = object.begin(); it != object.end(); ++it)
            out += indent + quotedText(it.key()) + QStringLiteral(" = ")
                + nestedDescription(it.value(), depth + 1) + QStringLiteral(";\n");
        out += closingIndent + QLatin1Char('}');
    } else {
        const QJsonArray array = value.toArray();
        out = QStringLiteral("(\n");
        for (qsizetype i = 0; i < array.size(); ++i)
            out += indent + nestedDescription(array.at(i), depth + 1)
                + (i + 1 < array.size() ? QStringLiteral(",\n") : QStringLiteral("\n"));
        out += closingIndent + QLatin1Char(')');
    }
    return out;
}

QString nestedDescription(const QJsonValue& value, int depth)
{
    // Strings inside a container are quoted, whereas a top-level describe() returns a string
    // unchanged.
    if (value.isString())
        return quotedText(value.toString());
    if (value.isObject() || value.isArray())
        return containerDescription(value, depth);
    // Numbers, booleans, null and undefined read the same at any depth.
    return describe(value);
}

// Blanks, an optional sign, then digits up to the first other character.
template <typename Int>
Int leadingInteger(const QString& text, Int min, Int max)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    Int value = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < '0' || u > '9')
            break;
        const int digit = u - '0';
        // Out-of-range texts saturate rather than wrap.
        if (!negative) {
            // The check comes before multiplying. For int, value 214748364 with digit 8 gives
            // (2147483647 - 8) / 10 = 214748363, so the next step would overflow and max is
            // returned.
            if (value > (max - digit) / 10)
                return max;
            value = value * 10 + digit;
        } else {
            // A negative number builds up below zero, digit by digit, so min itself (one beyond
            // -max) can be reached. Division truncates toward zero, mirroring the positive check.
            if (value < (min + digit) / 10)
                return min;
            value = value * 10 - digit;
        }
    }
    return value;
}

} // namespace

bool isMissingText(const QString& text)
{
    // These are exactly the two texts describe() gives for an undefined value and for null.
    return text.isEmpty() || text == QLatin1String("(null)") || text == QLatin1String("<null>");
}

QString describe(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
        return QStringLiteral("(null)");
    case QJsonValue::Null:
        return QStringLiteral("<null>");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double:
        return numberText(value.toDouble());
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
    case QJsonValue::Object:
        return containerDescription(value, 0);
    }
    // Reached only for a type outside the cases above.
    return QStringLiteral("(null)");
}

QString describe(const QJsonObject& dict, const QString& key)
{
    return describe(dict.value(key));
}

int intValue(const QString& text)
{
    return leadingInteger<int>(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

qint64 integerValue(const QString& text)
{
    return leadingInteger<qint64>(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

double doubleValue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    // Guards the index itself, so the scans below can run past the end without a separate length
    // check.
    auto isDigit = [&text](qsizetype k) { return k < text.size() && text.at(k) >= QLatin1Char('0') && text.at(k) <= QLatin1Char('9'); };
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    // A lone sign, a lone "." or no digits at all gives 0, before any exponent is looked at.
    if (digits == 0)
        return 0.0;
    // "1.5e" or "2E+" ends before the 'e', so the parser sees "1.5" or "2".
    qsizetype end = i;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        if (k < text.size() && (text.at(k) == QLatin1Char('+') || text.at(k) == QLatin1Char('-')))
            ++k;
        if (isDigit(k)) {
            while (isDigit(k))
                ++k;
            end = k;
        }
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(QStringView(text).mid(start, end - start), &ok);
    if (ok)
        return value;
    // Out of range: the C reading gives an infinity or zero with the sign.
    const bool negative = text.at(start) == QLatin1Char('-');
    const QStringView rest = QStringView(text).mid(start, end - start);
    // Failure with a negative exponent means underflow, as in "1e-999", which reads as signed
    // zero. Otherwise the magnitude overflowed, as in "-1e999", which reads as -infinity.
    const bool tiny = rest.contains(QLatin1String("e-")) || rest.contains(QLatin1String("E-"));
    if (tiny)
        return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

float floatValue(const QString& text)
{
    return float(doubleValue(text));
}

} // namespace TextValue
