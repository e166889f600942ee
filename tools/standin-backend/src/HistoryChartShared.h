#pragma once

#include "BodyComposition.h"
#include "StandinStore.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the index chart and the trend chart routes both read: the indexes,
// a user's valid records and the profile the reference scales are made for.
namespace history_chart_shared {

struct IndexText {
    int index = 0; // the backend's numbering, 1..12
    QString key;   // the record's member
    QString name;
    QString about; // lines joined by "<br />"
};

// By the record member name ("weight", "bonemass"...).
std::optional<IndexText> indexByKey(const QString& key);
// All valid records of a user, oldest first.
QList<StoredRecord> recordsOldestFirst(StandinStore& store, qint64 userId);
// The user's profile with this weight (the stored one, else 60 kg, when 0).
BodyComposition::Input referenceInput(const Account& user, double weight, const QDate& today);

} // namespace history_chart_shared
