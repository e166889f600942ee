/*
 * Parses the backend's "yyyy-MM-dd" days through DateFormatter, shifting the result by local
 * offsets where asked. It also writes numbers to a pattern's count of decimals by rounding half to
 * even on the decimal text of the value, not on the binary value.
 */
#include "PublicClasses/Records/DatesAndNumbers.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The exact decimal digits of value rounded half to even at `decimals` places.
QString roundHalfEven(double value, int decimals)
{
    char buffer[512];
    // The magnitude is printed with 80 decimals, far past any pattern's places. That way the first
    // dropped digit, and whether anything non-zero follows it, can be read off the text; the sign
    // is handled at the end.
    std::snprintf(buffer, sizeof buffer, "%.80f", std::fabs(value));
    const std::string text(buffer);
    const std::size_t dot = text.find('.');
    // Example: 2.5 at 0 decimals gives the digits "2", and the rest begins with '5' followed only
    // by zeros.
    std::string digits = text.substr(0, dot) + text.substr(dot + 1, std::size_t(decimals));
    const std::string rest = text.substr(dot + 1 + std::size_t(decimals));
    const char next = rest.empty() ? '0' : rest.front();
    const bool restNonZero = rest.size() > 1 && rest.find_first_not_of('0', 1) != std::string::npos;
    const bool odd = (digits.back() - '0') % 2 == 1;
    // Rounds up when the dropped part is above half, or exactly half with an odd last digit.
    // Example: 2.5 stays "2", while 1.5 becomes "2".
    if (next > '5' || (next == '5' && (restNonZero || odd))) {
        int i = int(digits.size()) - 1;
        // Carries leftward through nines. Example: 9.96 at 1 decimal gives "99", which becomes
        // "00"; the loop runs out, so a '1' is put in front, giving "100" and so "10.0".
        for (; i >= 0; --i) {
            if (digits[std::size_t(i)] == '9') {
                digits[std::size_t(i)] = '0';
            } else {
                ++digits[std::size_t(i)];
                break;
            }
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    std::string whole = digits.substr(0, digits.size() - std::size_t(decimals));
    const std::string fraction = digits.substr(digits.size() - std::size_t(decimals));
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    // Strips leading zeros, keeping a single "0" when nothing else is left.
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    QString out = QString::fromStdString(whole);
    if (decimals > 0)
        out += QLatin1Char('.') + QString::fromStdString(fraction);
    // Counts the dot as a zero, so a result such as "0.0" from -0.04 gets no minus sign.
    const bool zero = out.count(QLatin1Char('0')) + (decimals > 0 ? 1 : 0) == out.size();
    if (value < 0 && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace

QDateTime DatesAndNumbers::getDateFromString(const QString& text)
{
    // Month and day come with or without a leading zero ("1990-1-5").
    static const QRegularExpression day(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch match = day.match(text);
    if (!match.hasMatch())
        return QDateTime();
    const QString padded = QStringLiteral("%1-%2-%3")
                               .arg(match.captured(1), match.captured(2).rightJustified(2, QLatin1Char('0')),
                                    match.captured(3).rightJustified(2, QLatin1Char('0')));
    // The hour 02 is appended and parsed with an hour field. Example: "1990-1-5" becomes
    // "1990-01-05 02".
    return DateFormatter(QStringLiteral("yyyy-MM-dd HH")).dateFromString(QStringLiteral("%1 02").arg(padded));
}

QDateTime DatesAndNumbers::stringDateToDate(const QString& text)
{
    // An unparseable text gives an invalid date rather than a shifted one.
    const QDateTime midnight = DateFormatter(QStringLiteral("yyyy-MM-dd")).dateFromString(text);
    return midnight.isValid() ? getRightDateAccordingLocalTime(midnight) : QDateTime();
}

QDateTime DatesAndNumbers::getRightDateAccordingLocalTime(const QDateTime& date)
{
    if (!date.isValid())
        return date;
    // Adds the local offset in seconds. For example, at UTC+8 it adds 28800 seconds, moving 00:00
    // to 08:00.
    return date.addSecs(date.toLocalTime().offsetFromUtc());
}

DateFormatter DatesAndNumbers::getDateFormatterShort()
{
    return DateFormatter(QStringLiteral("yyyy-MM-dd"));
}

QString DatesAndNumbers::getStringFromIntAccordingIsBigTen(int value)
{
    // Example: 7 becomes "07", and 12 stays "12".
    return value <= 9 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

QString DatesAndNumbers::decimalwithFormat(const QString& format, float floatV)
{
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    // The count of characters after the first dot: "0.0" gives 1, and "0" gives 0.
    const int decimals = dot < 0 ? 0 : int(format.size() - dot - 1);
    return roundHalfEven(double(floatV), decimals);
}

int DatesAndNumbers::getAgeFromTwoDateComponents(const QDate& birth, const QDate& today)
{
    int age = today.year() - birth.year();
    // Example: born on the 15th of month 6, and today is the 14th of month 6: the year difference
    // loses one. On the 15th it does not.
    if (birth.month() > today.month() || (birth.month() == today.month() && birth.day() > today.day()))
        --age;
    return age;
}
