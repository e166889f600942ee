#include "platform/DateFormatter.h"

#include <QLocale>

QString DateFormatter::stringFromDate(const QDateTime& date) const
{
    return date.isValid() ? QLocale::c().toString(date.toLocalTime(), m_format) : QString();
}

QDateTime DateFormatter::dateFromString(const QString& text) const
{
    const QDateTime date = QLocale::c().toDateTime(text, m_format);
    if (date.isValid())
        return date;
    // A wall-clock time that a clock change skips (02:30 on the night the
    // clocks go forward) reads with the offset in force before the change.
    const QDateTime wall = QLocale::c().toDateTime(text + QStringLiteral(" +00:00"), m_format + QStringLiteral(" t"));
    if (!wall.isValid())
        return QDateTime();
    const int offsetBefore = wall.addSecs(-12 * 3600).toLocalTime().offsetFromUtc();
    return wall.addSecs(-offsetBefore).toLocalTime();
}
