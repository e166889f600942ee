#pragma once

#include "PublicClasses/Records/UserBodyTestInfoModel.h"

#include <QString>
#include <QStringList>

// The twelve body indices of a measurement, listed once: every screen that
// shows, names or numbers them looks them up here.
//
// Three ways of counting meet here. Screens list the indices in this order
// and count their positions from 0 (a strip's buttons, a view's rows). The
// chart screen and its openers count the same order from 1 (`assetSelectType`,
// the "number"). The backend's chart calls count from 1 as well, but give
// 基础代谢 10 and 骨量 11, the other way round from the list.
namespace BodyIndex {

// Positions, in list order.
enum Id : int {
    Weight,
    Bmi,
    BodyFatRate,
    BodyFat,
    FatFreeMass,
    VisceralFatIndex,
    WaterContentRate,
    WaterContent,
    MuscleMass,
    BoneMass,
    BasalMetabolicRate,
    PhysicalAge,
};
inline constexpr int kCount = 12;

// How a value is written: one decimal ("%.1f", the pattern "0.0") or a
// whole number (the pattern "0").
enum class Format { OneDecimal, WholeNumber };

using Field = const QString& (UserBodyTestInfoModel::*)() const;

struct Info {
    Id id;
    // The record's key in the backend's answers; also what the trend page
    // asks for and what the guest estimate keys its texts by.
    const char* key;
    const char* title;
    // Written after the value; empty for none.
    const char* unit;
    Format format;
    // `index` of the backend's chart calls.
    int backendNumber;
    Field value;
    // The backend's judgement of the value, as JSON text ({caption, color}).
    Field judgement;
};

// The index at a position; a position outside 0..11 reads as the nearest end.
const Info& at(int position);
// The key of the index at a position, by the same rule.
QString keyAt(int position);
QStringList titles();

// The chart screen's number of a position, and back.
inline constexpr int numberOf(int position) { return position + 1; }
inline constexpr int positionOf(int number) { return number - 1; }
// The backend's number of a chart screen's number; one outside 1..12 goes
// as it is.
int backendNumber(int number);

// The pattern of `DatesAndNumbers::decimalwithFormat` for a format.
QString pattern(Format format);
// A value as the assessment writes it: "%.1f" or the whole number, then the unit.
QString valueText(const Info& index, float value);

} // namespace BodyIndex
