#pragma once

#include <QColor>
#include <QJsonValue>
#include <QList>
#include <QString>

// Rules the history charts share: which slots a period marks, how a slot's
// date is captioned, which slots the value line joins, and how values read.
namespace HistoryChartRules {

// Periods: 0 week, 1 month, 2 quarter, 3 year.
// Whether slot j (from 0) gets a marker, a caption and a tick.
bool isShownSlot(int dateType, int slot);
int captionWidth(int dateType);
// "01/05" (week, month, quarter) or "2016/01" (year) from a date text
// "2016-01-05T08:30:00"; empty when it has too few parts (the year needs two).
QString caption(int dateType, const QString& date);
// The offset that brings item `index` of a strip of `itemWidth` items into
// view: never past the strip's end, never before its start (a screen wider
// than the strip), in whole points.
int stripOffset(int index, int itemWidth, int contentWidth, int screenWidth);
// The slots the value line joins, in order: every non-zero value, so an
// empty slot is crossed straight.
QList<int> lineSlots(const QList<float>& values);

// A backend value (number or text) read through its text form.
float floatOf(const QJsonValue& value);
// A six-digit colour text, or the fallback when it is none.
QColor colorOr(const QJsonValue& value, const QColor& fallback);

} // namespace HistoryChartRules
