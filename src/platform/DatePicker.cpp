/*
 * Keeps one date between a minimum and a maximum and shows it on three wheels for year, month and
 * day. The picker serves as its own data source and delegate: row counts and titles come from
 * m_date and the bounds. A pick rebuilds the date, clamps it, redraws and signals only when the
 * date differs. Every setter clamps m_date and then calls showDate.
 */
#include "platform/DatePicker.h"

DatePicker::DatePicker(QWidget* parent)
    : PickerView(parent)
    , m_date(QDate::currentDate())
{
    setObjectName(QStringLiteral("DatePicker"));
    setDataSource(this);
    setDelegate(this);
    // Today is clamped like any other date, so the date is inside the bounds from the start.
    m_date = clamped(m_date);
    showDate();
}

void DatePicker::setDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_date = clamped(date);
    showDate();
}

void DatePicker::setMinimumDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_minimum = date;
    // Raising the minimum past the maximum moves the maximum with it, so the range never inverts:
    // a minimum of 2200-01-01 over a maximum of 2100-12-31 sets both to 2200-01-01.
    if (m_maximum < m_minimum)
        m_maximum = m_minimum;
    m_date = clamped(m_date);
    showDate();
}

void DatePicker::setMaximumDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_maximum = date;
    if (m_minimum > m_maximum)
        m_minimum = m_maximum;
    m_date = clamped(m_date);
    showDate();
}

QDate DatePicker::clamped(const QDate& date) const
{
    if (date < m_minimum)
        return m_minimum;
    if (date > m_maximum)
        return m_maximum;
    return date;
}

int DatePicker::firstYear() const
{
    return m_minimum.year();
}

void DatePicker::showDate()
{
    // Reloading comes first because the day wheel's row count follows m_date's month.
    reloadAllComponents();
    // Year rows count from the minimum's year: 1990 with a minimum in 1900 is row 90.
    selectRow(m_date.year() - firstYear(), 0, false);
    selectRow(m_date.month() - 1, 1, false);
    selectRow(m_date.day() - 1, 2, false);
}

int DatePicker::numberOfComponents(PickerView*)
{
    return 3;
}

int DatePicker::numberOfRows(PickerView*, int component)
{
    switch (component) {
    case 0:
        // With the default bounds, 1900 to 2100 gives 201 rows.
        return m_maximum.year() - m_minimum.year() + 1;
    case 1:
        return 12;
    default:
        return m_date.daysInMonth();
    }
}

QString DatePicker::titleForRow(PickerView*, int row, int component)
{
    switch (component) {
    case 0:
        return QStringLiteral("%1年").arg(firstYear() + row);
    case 1:
        return QStringLiteral("%1月").arg(row + 1);
    default:
        return QStringLiteral("%1日").arg(row + 1);
    }
}

void DatePicker::didSelectRow(PickerView*, int row, int component)
{
    int year = m_date.year();
    int month = m_date.month();
    int day = m_date.day();
    if (component == 0)
        year = firstYear() + row;
    else if (component == 1)
        month = row + 1;
    else
        day = row + 1;
    // A day the new month lacks becomes its last day (31 March -> 30 April).
    day = qMin(day, QDate(year, month, 1).daysInMonth());
    // Clamping after the date is built means a year picked inside the minimum's year can still
    // land on the minimum itself.
    const QDate picked = clamped(QDate(year, month, day));
    const bool changed = picked != m_date;
    m_date = picked;
    showDate();
    // A pick of the same row, or one clamped back to the current date, emits nothing.
    if (changed)
        Q_EMIT dateChanged(m_date);
}
