#include "BodyComposition.h"

#include <algorithm>
#include <cmath>

// Sources of the equations and bands used here:
//
// [Sun2003]  Sun SS, Chumlea WC, Heymsfield SB, et al. Development of
//            bioelectrical impedance analysis prediction equations for body
//            composition with the use of a multicomponent model for use in
//            epidemiologic surveys. Am J Clin Nutr 2003;77:331-340.
//            Fat-free mass and total body water from height (cm), weight (kg)
//            and the whole-body resistance R (ohm) at 50 kHz.
// [Janssen2000] Janssen I, Heymsfield SB, Baumgartner RN, Ross R. Estimation
//            of skeletal muscle mass by bioelectrical impedance analysis.
//            J Appl Physiol 2000;89:465-471.
// [Janssen2004] Janssen I, Baumgartner RN, Ross R, Rosenberg IH, Roubenoff R.
//            Skeletal muscle cutpoints associated with elevated physical
//            disability risk in older men and women. Am J Epidemiol
//            2004;159:413-421. (skeletal muscle index cut-points)
// [Cunningham1980] Cunningham JJ. A reanalysis of the factors influencing
//            basal metabolic rate in normal adults. Am J Clin Nutr
//            1980;33:2372-2374. (BMR = 500 + 22 x fat-free mass)
// [Mifflin1990] Mifflin MD, St Jeor ST, Hill LA, Scott BJ, Daugherty SA,
//            Koh YO. A new predictive equation for resting energy expenditure
//            in healthy individuals. Am J Clin Nutr 1990;51:241-247.
// [WGOC2002] Zhou BF; Cooperative Meta-Analysis Group of the Working Group on
//            Obesity in China. Predictive values of body mass index and waist
//            circumference for risk factors of certain related diseases in
//            Chinese adults. Biomed Environ Sci 2002;15:83-96.
//            (BMI < 18.5, 18.5-23.9, 24-27.9, >= 28)
// [Gallagher2000] Gallagher D, Heymsfield SB, Heo M, Jebb SA, Murgatroyd PR,
//            Sakamoto Y. Healthy percentage body fat ranges: an approach for
//            developing guidelines based on body mass index. Am J Clin Nutr
//            2000;72:694-701. (ranges matching BMI 18.5, 25 and 30)
// [Pace1945] Pace N, Rathbun EN. Studies on body composition III. The body
//            water and chemically combined nitrogen content in relation to fat
//            content. J Biol Chem 1945;158:685-691. (fat-free mass is 73.2%
//            water)
//
// No bioimpedance equation is published for bone mass, the visceral fat
// rating or body age; those three are simple estimates of our own, said so
// where they are made.

namespace BodyComposition {

namespace {

// What a person can have; outside this the weighing is abnormal.
constexpr double kMinWeight = 10.0;
constexpr double kMaxWeight = 250.0;
constexpr double kMinImpedance = 150.0;
constexpr double kMaxImpedance = 1200.0;
constexpr double kMinFatRate = 3.0;
constexpr double kMaxFatRate = 60.0;

// [WGOC2002]
constexpr double kBmiUnder = 18.5;
constexpr double kBmiNormalTop = 23.9;
constexpr double kBmiOver = 24.0;
constexpr double kBmiObese = 28.0;
// The ends of the weight's scale.
constexpr double kBmiScaleBottom = 14.0;
constexpr double kBmiScaleTop = 32.0;

// [Pace1945]
constexpr double kHydration = 0.732;
constexpr double kMaxWaterShare = 0.8;
constexpr double kMaxMuscleShare = 0.7;
// Whole-body bone mineral of adults runs at about 5% of the fat-free mass
// (DXA surveys); an estimate, not a measurement.
constexpr double kBoneShare = 0.052;
// [Janssen2004] high-risk skeletal muscle index, kg/m2.
constexpr double kMuscleIndexLowMale = 8.50;
constexpr double kMuscleIndexLowFemale = 5.75;
// Consumer body-composition monitors rate visceral fat 1-59, 1-12 healthy.
constexpr double kVisceralHealthyTop = 12.0;

const QString kLow = QStringLiteral("偏低");
const QString kStandard = QStringLiteral("标准");
const QString kHigh = QStringLiteral("偏高");
const QString kObese = QStringLiteral("肥胖");
const QString kBlue = QStringLiteral("66b3ff");
const QString kGreen = QStringLiteral("93c952");
const QString kOrange = QStringLiteral("ffa64d");
const QString kRed = QStringLiteral("ff6666");

Judgement low() { return {kLow, kBlue}; }
Judgement standard() { return {kStandard, kGreen}; }
Judgement high() { return {kHigh, kOrange}; }
Judgement obese() { return {kObese, kRed}; }

double round1(double value)
{
    return std::round(value * 10.0) / 10.0;
}

double heightSquaredM(const Input& input)
{
    const double metres = input.heightCm / 100.0;
    return metres * metres;
}

// The reference weight of a child of this height, of either sex: the curve
// the app's healthy-weight bar uses, in its precision (single where it
// computes in single), so that both name the same kilograms.
float childReferenceWeight(double heightCm)
{
    const float h = float(heightCm);
    const float cubic = h * h * h / 10000.0f;
    return float(double(77.739f) - 1.004 * double(h) + 0.411 * double(cubic)
                 - double(0.019f) * std::pow(double(h), 6.0) / 1e10);
}

// To one decimal as the app prints a float ("%.1f"), ties included.
double printedToOneDecimal(float value)
{
    return QString::asprintf("%.1f", double(value)).toDouble();
}

// Fat-free mass of a healthy body of this height: BMI within the normal
// band [WGOC2002] and body fat within the healthy band [Gallagher2000].
struct MassBand {
    double low = 0;
    double high = 0;
};

MassBand healthyFatFreeMass(const Input& input)
{
    const FatBand band = fatBand(input.male, input.age);
    const double h2 = heightSquaredM(input);
    return {kBmiUnder * h2 * (1.0 - band.high / 100.0), kBmiNormalTop * h2 * (1.0 - band.low / 100.0)};
}

QString bodyTypeDescription(int type)
{
    static const char* const texts[] = {
        "",
        "运动员型<br/>BMI偏高而体脂率偏低，多是肌肉发达。请保持均衡营养和规律运动。",
        "超重肌肉型<br/>BMI偏高，体脂率正常，肌肉较多。请保持均衡营养和规律运动。",
        "肥胖型<br/>BMI和体脂率都偏高。请控制能量摄入，均衡营养，多做有氧运动。",
        "低脂肪型<br/>BMI正常，体脂率偏低。请适当增加能量摄入，保持运动习惯。",
        "健康均匀型<br/>BMI和体脂率都在正常范围内。请保持均衡营养和规律运动。",
        "脂肪过多型<br/>BMI正常，体脂率偏高。请减少高热量食物，增加有氧运动和力量训练。",
        "清瘦型<br/>BMI和体脂率都偏低。请适当增加能量和蛋白质摄入，坚持适量运动。",
        "肌肉不足型<br/>BMI偏低，体脂率正常。请增加能量和蛋白质摄入，加强力量训练。",
        "隐形肥胖型<br/>BMI偏低，体脂率偏高。请均衡饮食，补充蛋白质，加强力量训练。",
    };
    return type >= 1 && type <= 9 ? QString::fromUtf8(texts[type]) : QString();
}

} // namespace

double mifflinBmr(double weightKg, double heightCm, bool male, int age)
{
    // [Mifflin1990]
    return 10.0 * weightKg + 6.25 * heightCm - 5.0 * age + (male ? 5.0 : -161.0);
}

QJsonObject Judgement::toJson() const
{
    return QJsonObject{{QStringLiteral("caption"), caption}, {QStringLiteral("color"), color}};
}

// The scale sends two sets of five whole-body impedances, the first at the
// lower frequency, near the 50 kHz of the equations. The median of the first
// set keeps one poor electrode contact from swaying the result.
double resistance(const Input& input)
{
    std::array<double, 5> first{};
    std::copy_n(input.impedances.begin(), 5, first.begin());
    std::sort(first.begin(), first.end());
    return first[2];
}

// [Gallagher2000], white adults; the 20-39 band also serves younger users.
FatBand fatBand(bool male, int age)
{
    if (male) {
        if (age < 40)
            return {8, 20, 25};
        if (age < 60)
            return {11, 22, 28};
        return {13, 25, 30};
    }
    if (age < 40)
        return {21, 33, 39};
    if (age < 60)
        return {23, 34, 40};
    return {24, 36, 42};
}

// BMI class (low, normal, high) against body-fat class: 1 athlete, 2 heavy
// muscular, 3 obese; 4 low fat, 5 balanced, 6 too much fat; 7 lean, 8 short
// of muscle, 9 hidden obesity. The BMI's class is the one its judgement
// names, a child's from the child's band.
int bodyTypeOf(const Input& input, double shownBmi, double fatRate)
{
    const FatBand band = fatBand(input.male, input.age);
    const int fatClass = fatRate < band.low ? 0 : (fatRate < band.high ? 1 : 2);
    const QString bmiCaption = judge(referenceStages(2, input), shownBmi).caption;
    const int bmiClass = bmiCaption == kLow ? 2 : (bmiCaption == kStandard ? 1 : 0);
    static const int types[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    return types[bmiClass][fatClass];
}

Result compute(const Input& input)
{
    Result result;
    result.weight = input.weightKg;
    bool abnormal = !(input.weightKg >= kMinWeight && input.weightKg <= kMaxWeight);
    for (double z : input.impedances) {
        if (!(z >= kMinImpedance && z <= kMaxImpedance))
            abnormal = true;
    }

    // An abnormal weighing still gets a record (the app offers to keep it),
    // computed from values brought into the human range.
    const double weight = std::clamp(std::isfinite(input.weightKg) ? input.weightKg : kMinWeight, kMinWeight, kMaxWeight);
    const double r = std::clamp(std::isfinite(resistance(input)) ? resistance(input) : kMaxImpedance, kMinImpedance,
                                kMaxImpedance);
    const double h2r = input.heightCm * input.heightCm / r;
    const double h2 = heightSquaredM(input);
    const double sex = input.male ? 1.0 : 0.0;

    // [Sun2003]
    double fatFree = input.male ? -10.678 + 0.652 * h2r + 0.262 * weight + 0.015 * r
                                : -9.529 + 0.696 * h2r + 0.168 * weight + 0.016 * r;
    double water = input.male ? 1.203 + 0.449 * h2r + 0.176 * weight : 3.747 + 0.450 * h2r + 0.113 * weight;
    double fatRate = (weight - fatFree) / weight * 100.0;
    if (!(fatRate >= kMinFatRate && fatRate <= kMaxFatRate)) {
        abnormal = true;
        fatRate = std::clamp(std::isfinite(fatRate) ? fatRate : kMaxFatRate, kMinFatRate, kMaxFatRate);
        fatFree = weight * (1.0 - fatRate / 100.0);
    }
    // Water and skeletal muscle are parts of the fat-free mass; the bounds
    // only bind on values out of the equations' range.
    water = std::clamp(water, 0.0, kMaxWaterShare * fatFree);

    // [Janssen2000]: skeletal muscle, kg.
    const double muscle
        = std::clamp(0.401 * h2r + 3.825 * sex - 0.071 * input.age + 5.102, 0.0, kMaxMuscleShare * fatFree);
    // [Cunningham1980]
    const double bmr = 500.0 + 22.0 * fatFree;
    const double bmi = h2 > 0 ? weight / h2 : 0.0;

    const FatBand band = fatBand(input.male, input.age);
    // Visceral fat rating (1-59): an estimate of our own that rises with BMI
    // above 18, with age, for men, and with body fat above the healthy band.
    const double visceral = std::clamp(std::round(1.0 + 0.55 * std::max(0.0, bmi - 18.0)
                                                  + 0.1 * std::max(0, input.age - 20) + sex
                                                  + 0.3 * std::max(0.0, fatRate - band.high)),
                                       1.0, 59.0);
    // Body age: the real age, half a year older for each point of body fat
    // above the middle of the healthy band (younger below), within ten years.
    const double middle = (band.low + band.high) / 2.0;
    const double physicalAge = std::clamp(std::round(input.age + 0.5 * (fatRate - middle)),
                                          std::max(1.0, input.age - 10.0), input.age + 10.0);

    result.bmi = round1(input.weightKg / h2);
    if (!std::isfinite(result.bmi))
        result.bmi = round1(bmi);
    result.bodyFatRate = round1(fatRate);
    result.bodyFat = round1(weight * fatRate / 100.0);
    result.fatFreeMass = round1(weight - weight * fatRate / 100.0);
    result.waterContent = round1(water);
    result.waterContentRate = round1(water / weight * 100.0);
    result.boneMass = round1(fatFree * kBoneShare);
    result.muscleMass = round1(muscle);
    result.basalMetabolicRate = std::round(bmr);
    result.visceralFatIndex = visceral;
    result.physicalAge = physicalAge;
    result.bodyType = bodyTypeOf(input, result.bmi, fatRate);
    result.abnormal = abnormal;
    return result;
}

QJsonObject toRecord(const Result& result, const Input& input)
{
    QJsonObject record{
        {QStringLiteral("weight"), result.weight},
        {QStringLiteral("bmi"), result.bmi},
        {QStringLiteral("bodyfat"), result.bodyFat},
        {QStringLiteral("bodyfatrate"), result.bodyFatRate},
        {QStringLiteral("fatfreemass"), result.fatFreeMass},
        {QStringLiteral("watercontent"), result.waterContent},
        {QStringLiteral("watercontentrate"), result.waterContentRate},
        {QStringLiteral("visceralfatindex"), result.visceralFatIndex},
        {QStringLiteral("bonemass"), result.boneMass},
        {QStringLiteral("musclemass"), result.muscleMass},
        {QStringLiteral("basalmetabolicrate"), result.basalMetabolicRate},
        {QStringLiteral("physicalage"), result.physicalAge},
        {QStringLiteral("bodytype"), result.bodyType},
        {QStringLiteral("bodytypedescription"), bodyTypeDescription(result.bodyType)},
    };
    // Each value judged on its index's reference scale, so that the
    // judgement names the band its chart and its text show it in; the value
    // as it is shown, to one decimal (a scale's float weight is a hair off).
    const QList<std::pair<const char*, double>> values{
        {"weight", result.weight},
        {"bmi", result.bmi},
        {"bodyfatrate", result.bodyFatRate},
        {"bodyfat", result.bodyFat},
        {"fatfreemass", result.fatFreeMass},
        {"visceralfatindex", result.visceralFatIndex},
        {"watercontentrate", result.waterContentRate},
        {"watercontent", result.waterContent},
        {"musclemass", result.muscleMass},
        {"basalmetabolicrate", result.basalMetabolicRate},
        {"bonemass", result.boneMass},
        {"physicalage", result.physicalAge},
    };
    for (int i = 0; i < values.size(); ++i) {
        record.insert(QLatin1String(values[i].first) + QStringLiteral("_con"),
                      judge(referenceStages(i + 1, input), round1(values[i].second)).toJson());
    }
    return record;
}

WeightBand normalWeightBand(double heightCm, int age)
{
    const double metres = heightCm / 100.0;
    const double h2 = metres * metres;
    WeightBand band;
    if (age < kAdultAge) {
        const float reference = childReferenceWeight(heightCm);
        band.low = printedToOneDecimal(reference * 0.85f);
        band.high = printedToOneDecimal(reference * 1.15f);
    } else {
        // The lightest weights (to 0.1 kg) whose BMI, shown to one decimal,
        // reaches 18.5 and 24: the weight's bands are then the BMI's.
        const auto lightestWith = [h2](double bmi) { return std::ceil((bmi - 0.05) * h2 * 10.0 - 1e-9) / 10.0; };
        band.low = lightestWith(kBmiUnder);
        band.high = lightestWith(kBmiOver);
    }
    // A child's band can lie past the adult scale's ends (a height the
    // curve was not made for): the scale then reaches past it.
    band.bottom = std::min(round1(kBmiScaleBottom * h2), std::floor(band.low * 0.9));
    band.top = std::max(round1(kBmiScaleTop * h2), std::ceil(band.high * 1.1));
    return band;
}

Judgement judge(const QList<Stage>& stages, double value)
{
    Judgement judgement;
    for (const Stage& stage : stages) {
        if (!stage.band || (value < stage.value && !judgement.color.isEmpty()))
            break;
        judgement = *stage.band;
    }
    return judgement;
}

QList<Stage> referenceStages(int index, const Input& input)
{
    const FatBand band = fatBand(input.male, input.age);
    const MassBand fatFree = healthyFatFreeMass(input);
    const double h2 = heightSquaredM(input);
    const double weight = std::clamp(input.weightKg, kMinWeight, kMaxWeight);
    // Low, standard and high bands between two edges, with margins.
    auto threeBands = [](double lowEdge, double highEdge) {
        return QList<Stage>{{round1(lowEdge * 0.7), low()}, {round1(lowEdge), standard()}, {round1(highEdge), high()},
                            {round1(highEdge * 1.3), {}}};
    };
    switch (index) {
    case 1: {
        // Three bands, as the shaping plan's bar draws them; obesity is BMI's.
        const WeightBand normal = normalWeightBand(input.heightCm, input.age);
        return {{normal.bottom, low()}, {normal.low, standard()}, {normal.high, high()}, {normal.top, {}}};
    }
    case 2:
        if (input.age < kAdultAge && h2 > 0) {
            // A child's BMI follows its normal weight: the standard band
            // reaches from the BMI shown for its lightest weight to the one
            // shown for its heaviest, so that every weight in it is standard.
            const WeightBand normal = normalWeightBand(input.heightCm, input.age);
            return {{std::floor(normal.bottom / h2 + 1e-9), low()}, {round1(normal.low / h2), standard()},
                    {round1(round1((normal.high - 0.1) / h2) + 0.1), high()}, {std::ceil(normal.top / h2 - 1e-9), {}}};
        }
        return {{12.0, low()}, {kBmiUnder, standard()}, {kBmiOver, high()}, {kBmiObese, obese()}, {36.0, {}}};
    case 3:
        return {{kMinFatRate, low()}, {band.low, standard()}, {band.high, high()}, {band.obese, obese()}, {band.obese + 15, {}}};
    case 4:
        return {{round1(weight * kMinFatRate / 100), low()}, {round1(weight * band.low / 100), standard()},
                {round1(weight * band.high / 100), high()}, {round1(weight * band.obese / 100), obese()},
                {round1(weight * (band.obese + 15) / 100), {}}};
    case 5:
        return threeBands(fatFree.low, fatFree.high);
    case 6:
        // Whole ratings: the healthy top is still standard.
        return {{1.0, standard()}, {kVisceralHealthyTop + 1, high()}, {30.0, {}}};
    case 7:
        // Water follows the fat band through the hydration of fat-free mass [Pace1945].
        return threeBands(kHydration * (100.0 - band.high), kHydration * (100.0 - band.low));
    case 8:
        return threeBands(kHydration * fatFree.low, kHydration * fatFree.high);
    case 9: {
        const double edge = (input.male ? kMuscleIndexLowMale : kMuscleIndexLowFemale) * h2;
        return {{round1(edge * 0.6), low()}, {round1(edge), standard()}, {round1(edge * 2), {}}};
    }
    case 10: {
        const double expected = std::round(mifflinBmr(weight, input.heightCm, input.male, input.age));
        return {{std::round(expected * 0.6), low()}, {expected, standard()}, {std::round(expected * 1.5), {}}};
    }
    case 11:
        return threeBands(kBoneShare * fatFree.low, kBoneShare * fatFree.high);
    case 12:
        // Whole years: a body as old as its owner is still standard.
        return {{double(std::max(1, input.age - 20)), standard()}, {double(input.age + 1), high()},
                {double(input.age + 21), {}}};
    default:
        return {};
    }
}

} // namespace BodyComposition
