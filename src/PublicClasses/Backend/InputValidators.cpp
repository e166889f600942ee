#include "PublicClasses/Backend/InputValidators.h"

#include <QRegularExpression>

namespace {

bool wholeMatch(const QRegularExpression& expression, const QString& text)
{
    return expression.match(text).hasMatch();
}

} // namespace

bool InputValidators::telNumberIsRightType(const QString& text)
{
    return text.size() == 11 && text.at(0) == QLatin1Char('1');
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
