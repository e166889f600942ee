#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// One text field of a record, by name, in declared order. The local store
// copies records column by column through these.
template <typename Record>
struct RecordField {
    const char* name;
    QString Record::*member;
};

template <typename Record>
const RecordField<Record>* findRecordField(QStringView name)
{
    for (const auto& field : Record::fields()) {
        if (name == QLatin1String(field.name))
            return &field;
    }
    return nullptr;
}
