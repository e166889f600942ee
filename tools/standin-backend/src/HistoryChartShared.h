#pragma once

#include "BodyComposition.h"
#include "StandinStore.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the chart, share and estimate routes read alike: the indexes,
// a user's valid records and the profile the reference scales are made for.
namespace history_chart_shared {

struct IndexText {
    int index = 0; // the backend's numbering, 1..12
    QString key;   // the record's member
    QString name;
    QString unit;
    QString about; // lines joined by "<br />"
};

// What the index is, for this person: the BMI's line on the normal band
// names a child's own band under 18.
QString aboutOf(const IndexText& index, const BodyComposition::Input& reference);

// The twelve, in the backend's numbering.
QList<IndexText> allIndexes();
// By the record member name ("weight", "bonemass"...).
std::optional<IndexText> indexByKey(const QString& key);
// All valid records of a user, oldest first.
QList<StoredRecord> recordsOldestFirst(StandinStore& store, qint64 userId);
// The user's valid records made on the days from `first` to `last` (local
// time), oldest first.
QList<StoredRecord> recordsWithin(StandinStore& store, qint64 userId, const QDate& first, const QDate& last);
// The latest valid record's weight; 0 without one.
double latestWeight(StandinStore& store, qint64 userId);
// The days of one slot of a chart, both included.
struct DaySpan {
    QDate first;
    QDate last;
};
// The slots of the index chart's period (4 week, 3 month, 2 quarter, 1 year)
// ending on `end`: 7 or 31 days, 12 weeks, 12 months.
QList<DaySpan> periodSlots(int dateType, const QDate& end);
// For each slot (in order, apart), the mean of the member `key` over the
// user's valid records of the slot's days, to one decimal; none when the
// slot has no record. One pass over the period's records, oldest first.
QList<std::optional<double>> slotMeans(StandinStore& store, qint64 userId, const QString& key, const QList<DaySpan>& spans);
// The user's profile with this weight (the stored one, else 60 kg, when 0).
BodyComposition::Input referenceInput(const Account& user, double weight, const QDate& today);

} // namespace history_chart_shared
