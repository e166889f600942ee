#pragma once

#include "platform/DateFormatter.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Days as the backend writes them ("yyyy-MM-dd") and numbers as screens show them.
class DatesAndNumbers {
public:
    DatesAndNumbers() = delete;

    // 02:00 local time of a "yyyy-MM-dd" day; invalid when the text is not one.
    static QDateTime getDateFromString(const QString& text);
    // Local midnight of the day, moved forward by the local offset from GMT.
    static QDateTime stringDateToDate(const QString& text);
    static QDateTime getRightDateAccordingLocalTime(const QDateTime& date);
    static DateFormatter getDateFormatterShort();
    static QString getStringFromIntAccordingIsBigTen(int value);
    // The value by a positive number format ("0", "0.0"), rounding half to even.
    static QString decimalwithFormat(const QString& format, float floatV);
    // Whole years from the birth day to today; on the birthday the new year
    // counts. Only year, month and day are read.
    static int getAgeFromTwoDateComponents(const QDate& birth, const QDate& today);
};
