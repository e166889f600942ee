/*
 * Checks account-form input with fixed rules: a length-and-prefix test for phone numbers, anchored
 * regular expressions for passwords and user names, and a cleaner that turns address-book numbers
 * into the form the phone test reads.
 */
#include "PublicClasses/Backend/InputValidators.h"

#include <QRegularExpression>

namespace {

bool wholeMatch(const QRegularExpression& expression, const QString& text)
{
    // hasMatch() alone would accept a partial match; the patterns are built with anchoredPattern,
    // so a match covers the whole text.
    return expression.match(text).hasMatch();
}

} // namespace

bool InputValidators::telNumberIsRightType(const QString& text)
{
    return text.size() == 11 && text.at(0) == QLatin1Char('1');
}

QString InputValidators::cleanPhoneNumber(const QString& number)
{
    QString cleaned = number;
    // Example: "+86 138-0000-0000" loses "+86" and the space, then its dashes, giving
    // "13800000000".
    if (cleaned.startsWith(QLatin1String("+86"))) {
        cleaned.remove(0, 3);
        if (cleaned.startsWith(QLatin1Char(' ')) || cleaned.startsWith(QLatin1Char('-')))
            cleaned.remove(0, 1);
    }
    cleaned.remove(QLatin1Char('-'));
    cleaned.remove(QLatin1Char(' '));
    return cleaned;
}

bool InputValidators::passwordIsRightType(const QString& text)
{
    // A word character in the Unicode sense, spelt out rather than left to
    // the engine's \w, or one of the 31 ASCII punctuation characters.
    static const QRegularExpression expression(
        QRegularExpression::anchoredPattern(
            QStringLiteral(R"([\p{L}\p{M}\p{Nd}\p{Pc}~!@#$%^&*()+\-=\[\]\\{}|;':,./<>?`"]{6,16})")),
        QRegularExpression::UseUnicodePropertiesOption);
    return wholeMatch(expression, text);
}

bool InputValidators::userNameIsRightType(const QString& text)
{
    static const QRegularExpression expression(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([0-9a-zA-Z\x{4E00}-\x{9FA5}_]{1,20})")));
    return wholeMatch(expression, text);
}
