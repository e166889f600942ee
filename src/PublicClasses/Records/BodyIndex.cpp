/*
 * Holds the twelve indices in one table ordered by Id. It converts between list positions, chart
 * numbers and backend numbers, and writes values with units. Lookups by position are clamped, so
 * every position maps to an entry.
 */
#include "PublicClasses/Records/BodyIndex.h"

#include "PublicClasses/Records/DatesAndNumbers.h"

#include <QtGlobal>

#include <array>

namespace BodyIndex {

namespace {

using M = UserBodyTestInfoModel;
using enum Format;

// Entries must stay in Id order because at() indexes by position. Example: at(9) is BoneMass with
// backend number 11, and at(10) is BasalMetabolicRate with 10.
const std::array<Info, kCount> kIndices{{
    {Weight, "weight", "体重", "kg", OneDecimal, 1, &M::user_weight, &M::user_weight_con},
    {Bmi, "bmi", "BMI", "kg/m²", OneDecimal, 2, &M::user_bmi, &M::user_bmi_con},
    {BodyFatRate, "bodyfatrate", "体脂率", "%", OneDecimal, 3, &M::user_bodyfatrate, &M::user_bodyfatrate_con},
    {BodyFat, "bodyfat", "体脂肪", "kg", OneDecimal, 4, &M::user_bodyfat, &M::user_bodyfat_con},
    {FatFreeMass, "fatfreemass", "去脂体重", "kg", OneDecimal, 5, &M::user_fatfreemass, &M::user_fatfreemass_con},
    {VisceralFatIndex, "visceralfatindex", "内脏脂肪指数", "", WholeNumber, 6, &M::user_visceralfatindex,
     &M::user_visceralfatindex_con},
    {WaterContentRate, "watercontentrate", "身体水分率", "%", OneDecimal, 7, &M::user_watercontentrate,
     &M::user_watercontentrate_con},
    {WaterContent, "watercontent", "身体水分", "kg", OneDecimal, 8, &M::user_watercontent, &M::user_watercontent_con},
    {MuscleMass, "musclemass", "肌肉量", "kg", OneDecimal, 9, &M::user_musclemass, &M::user_musclemass_con},
    {BoneMass, "bonemass", "骨量", "kg", OneDecimal, 11, &M::user_bonemass, &M::user_bonemass_con},
    {BasalMetabolicRate, "basalmetabolicrate", "基础代谢", "kcal/day", WholeNumber, 10, &M::user_basalmetabolismrate,
     &M::user_basalmetabolismrate_con},
    {PhysicalAge, "physicalage", "身体年龄", "", WholeNumber, 12, &M::user_physicalage, &M::user_physicalage_con},
}};

} // namespace

const Info& at(int position)
{
    // Example: position -3 reads as Weight, and position 20 reads as PhysicalAge.
    return kIndices[size_t(qBound(0, position, kCount - 1))];
}

QString keyAt(int position)
{
    return QString::fromLatin1(at(position).key);
}

QStringList titles()
{
    QStringList list;
    for (const Info& index : kIndices)
        list << QString::fromUtf8(index.title);
    return list;
}

int backendNumber(int number)
{
    const int position = positionOf(number);
    // Example: number 10 is position 9, BoneMass, which gives 11. Number 0 is position -1, which
    // is out of range, so 0 is returned unchanged.
    return position >= 0 && position < kCount ? kIndices[size_t(position)].backendNumber : number;
}

QString pattern(Format format)
{
    return format == WholeNumber ? QStringLiteral("0") : QStringLiteral("0.0");
}

QString valueText(const Info& index, float value)
{
    const QString unit = QString::fromUtf8(index.unit);
    // One-decimal values use printf rounding. Whole numbers go through decimalwithFormat, which
    // rounds half to even, so 1500.5 kcal/day is written "1500kcal/day".
    if (index.format == OneDecimal)
        return QString::asprintf("%.1f", double(value)) + unit;
    return DatesAndNumbers::decimalwithFormat(pattern(WholeNumber), value) + unit;
}

} // namespace BodyIndex
