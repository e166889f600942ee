#pragma once

#include <QDateTime>
#include <QString>

// Dates to and from text with a fixed pattern ("yyyy-MM-dd", "yyyy-MM-dd HH"...)
// in the device's time zone.
class DateFormatter {
public:
    DateFormatter() = default;
    explicit DateFormatter(const QString& format)
        : m_format(format)
    {
    }

    QString dateFormat() const { return m_format; }
    void setDateFormat(const QString& format) { m_format = format; }

    QString stringFromDate(const QDateTime& date) const;
    // Invalid when the text does not follow the pattern.
    QDateTime dateFromString(const QString& text) const;

private:
    QString m_format;
};
