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

// The bounds of the normal BMI band (Chinese adults), kg/m2.
inline constexpr double kNormalBmiLow = 18.5;
inline constexpr double kNormalBmiHigh = 23.9;

// The normal BMI band as weights of a height, kg to one decimal: the bounds
// of the weight stages and of the weight's reference text alike.
struct WeightBand {
    double low = 0;
    double high = 0;
};
WeightBand normalWeightBand(double heightCm);

// The record members of a result: values, the twelve `*_con` judgements,
// `bodytype` and `bodytypedescription`.
QJsonObject toRecord(const Result& result, const Input& input);

// One boundary of an index's reference scale and the judgement of the band
// that starts there; the last boundary only closes the scale.
struct Stage {
    double value = 0;
    std::optional<Judgement> band;
};

// The reference scale the judgement of an index (1..12 in the backend's
// numbering: 体重, BMI, 体脂率, 体脂肪, 去脂体重, 内脏脂肪指数, 身体水分率,
// 身体水分, 肌肉量, 基础代谢, 骨量, 身体年龄) follows, ascending, with a
// margin below the first band and above the last; empty for another index.
QList<Stage> referenceStages(int index, const Input& input);

// Parts of the computation that tests check against the published tables.
double resistance(const Input& input);
FatBand fatBand(bool male, int age);
Judgement judgeBmi(double bmi);
Judgement judgeFatRate(double rate, bool male, int age);
int bodyTypeOf(double bmi, double fatRate, bool male, int age);

} // namespace BodyComposition
