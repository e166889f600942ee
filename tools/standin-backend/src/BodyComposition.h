#pragma once

#include <QJsonObject>
#include <QString>

#include <QList>

#include <array>
#include <optional>

// What the backend computes from one weighing: the twelve indexes, a
// judgement of each and the body type. Published equations and reference
// bands are named beside each step in BodyComposition.cpp.
namespace BodyComposition {

struct Input {
    double weightKg = 0;
    // R10..R14, then R20..R24, in ohms.
    std::array<double, 10> impedances{};
    double heightCm = 0;
    bool male = true;
    int age = 0;
};

struct Result {
    double weight = 0;
    double bmi = 0;
    double bodyFat = 0;
    double bodyFatRate = 0;
    double fatFreeMass = 0;
    double waterContent = 0;
    double waterContentRate = 0;
    double visceralFatIndex = 0;
    double boneMass = 0;
    double muscleMass = 0;
    double basalMetabolicRate = 0;
    double physicalAge = 0;
    int bodyType = 0; // 1..9
    // A weight or impedance no person can have, or a result out of the
    // equations' human range: the backend's error 1420.
    bool abnormal = false;
};

// A caption and its colour (six hex digits), as the app shows them.
struct Judgement {
    QString caption;
    QString color;
    QJsonObject toJson() const;
};

// Healthy body-fat band of an age and sex, per cent: below `low` is under
// fat, from `high` over fat, from `obese` obese.
struct FatBand {
    double low = 0;
    double high = 0;
    double obese = 0;
};

Result compute(const Input& input);

// Expected resting energy expenditure, kcal/day (Mifflin-St Jeor).
double mifflinBmr(double weightKg, double heightCm, bool male, int age);

// Below this age the weight's and the BMI's bands follow a child's
// reference weight.
inline constexpr int kAdultAge = 18;

// The normal weight of a height and age, kg to one decimal: from the BMI of
// 18.5 up to the overweight BMI of 24 for adults; under 18 the reference
// weight of the height less and more 15%, as the app's healthy-weight bar
// works it out. `low` and `high` start the standard and the high band; the
// scale around them reaches from `bottom` to `top` (BMI 14 to 32, or past
// the band where it lies beyond them). The weight's stages, judgement and
// text, and the shaping plan's bar, all read this one band.
struct WeightBand {
    double bottom = 0;
    double low = 0;
    double high = 0;
    double top = 0;
};
WeightBand normalWeightBand(double heightCm, int age);

// The record members of a result: values, the twelve `*_con` judgements,
// `bodytype` and `bodytypedescription`.
QJsonObject toRecord(const Result& result, const Input& input);

// One boundary of an index's reference scale and the judgement of the band
// that starts there; the last boundary only closes the scale.
struct Stage {
    double value = 0;
    std::optional<Judgement> band;
};

// The judgement of the band a value falls in; below the first boundary it is
// the first band's.
Judgement judge(const QList<Stage>& stages, double value);

// The reference scale the judgement of an index (1..12 in the backend's
// numbering: 体重, BMI, 体脂率, 体脂肪, 去脂体重, 内脏脂肪指数, 身体水分率,
// 身体水分, 肌肉量, 基础代谢, 骨量, 身体年龄) follows, ascending, with a
// margin below the first band and above the last; empty for another index.
QList<Stage> referenceStages(int index, const Input& input);

// Parts of the computation that tests check against the published tables.
double resistance(const Input& input);
FatBand fatBand(bool male, int age);
int bodyTypeOf(const Input& input, double shownBmi, double fatRate);

} // namespace BodyComposition
