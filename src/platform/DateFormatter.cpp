#include "DateFormatter.h"

#include <QLocale>

QString DateFormatter::stringFromDate(const QDateTime& date) const
{
    return date.isValid() ? QLocale::c().toString(date.toLocalTime(), m_format) : QString();
}

QDateTime DateFormatter::dateFromString(const QString& text) const
{
    QDateTime date = QLocale::c().toDateTime(text, m_format);
    if (date.isValid())
        date.setTimeSpec(Qt::LocalTime);
    return date;
}
