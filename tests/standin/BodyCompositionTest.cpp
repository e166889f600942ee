// The composition against published equations and reference values.
#include "BodyComposition.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace BodyComposition;

namespace {

Input person(bool male, double heightCm, double weightKg, int age, double resistance)
{
    Input input;
    input.male = male;
    input.heightCm = heightCm;
    input.weightKg = weightKg;
    input.age = age;
    input.impedances.fill(resistance);
    return input;
}

QString caption(const QJsonObject& record, const char* key)
{
    return record.value(QLatin1String(key)).toObject().value(QStringLiteral("caption")).toString();
}

} // namespace

// Values worked by hand from the published equations: Sun et al., Am J Clin
// Nutr 2003;77:331-340 (fat-free mass, total body water); Janssen et al.,
// J Appl Physiol 2000;89:465-471 (skeletal muscle); Cunningham, Am J Clin
// Nutr 1980;33:2372-2374 (BMR = 500 + 22 x FFM).
TEST(BodyCompositionTest, followsThePublishedEquationsForBothSexes)
{
    const struct {
        Input input;
        double fatRate, water, muscle, bmr;
    } cases[] = {
        // Man 175 cm, 70 kg, 30 y, R 480: H2/R 63.80; FFM 56.46; TBW 42.17; SM 32.38.
        {person(true, 175, 70, 30, 480), 19.3, 42.2, 32.4, 1742},
        // Woman 160 cm, 55 kg, 30 y, R 600: H2/R 42.67; FFM 39.01; TBW 29.16; SM 20.08.
        {person(false, 160, 55, 30, 600), 29.1, 29.2, 20.1, 1358},
    };
    for (const auto& c : cases) {
        const Result result = compute(c.input);
        EXPECT_FALSE(result.abnormal);
        EXPECT_DOUBLE_EQ(result.bodyFatRate, c.fatRate);
        EXPECT_DOUBLE_EQ(result.waterContent, c.water);
        EXPECT_DOUBLE_EQ(result.muscleMass, c.muscle);
        EXPECT_DOUBLE_EQ(result.basalMetabolicRate, c.bmr);
        EXPECT_NEAR(result.bodyFat + result.fatFreeMass, c.input.weightKg, 0.11);
    }
}

// ICRP Publication 89 (2002) reference adults: man 176 cm, 73 kg, total
// body water 42 L; woman 163 cm, 60 kg, 29 L. With a resistance usual for
// adults their water comes within 10% and their body fat inside the usual
// adult range of their sex.
TEST(BodyCompositionTest, referenceAdultsComeOutPlausible)
{
    const Result man = compute(person(true, 176, 73, 30, 470));
    EXPECT_NEAR(man.waterContent, 42.0, 4.2);
    EXPECT_GT(man.bodyFatRate, 10.0);
    EXPECT_LT(man.bodyFatRate, 25.0);
    const Result woman = compute(person(false, 163, 60, 30, 590));
    EXPECT_NEAR(woman.waterContent, 29.0, 2.9);
    EXPECT_GT(woman.bodyFatRate, 20.0);
    EXPECT_LT(woman.bodyFatRate, 36.0);
}

// The median of the first set is the resistance: one bad contact does not
// move it, and the second (higher-frequency) set is not read for it.
TEST(BodyCompositionTest, oneBadContactDoesNotMoveTheResistance)
{
    Input input = person(true, 175, 70, 30, 0);
    input.impedances = {480, 470, 9999, 455, 430, 300, 300, 300, 300, 300};
    EXPECT_DOUBLE_EQ(resistance(input), 470);
}

// Zhou BF, Biomed Environ Sci 2002;15:83-96 (Chinese adults): BMI below
// 18.5 underweight, from 24 overweight, from 28 obese.
// Gallagher et al., Am J Clin Nutr 2000;72:694-701: body fat of men 20-39 y
// healthy from 8%, overweight from 20%, obese from 25%; women 60-79 y
// healthy from 24%, overweight from 36%, obese from 42%.
// A value is judged on its index's scale: the band it falls in there.
TEST(BodyCompositionTest, judgesAgainstThePublishedBands)
{
    const struct {
        double bmi;
        const char* caption;
    } bmis[] = {{18.4, "偏低"}, {18.5, "标准"}, {23.9, "标准"}, {24.0, "偏高"}, {27.9, "偏高"}, {28.0, "肥胖"}};
    for (const auto& c : bmis)
        EXPECT_EQ(judge(referenceStages(2, person(true, 175, 70, 30, 480)), c.bmi).caption, QString::fromUtf8(c.caption)) << c.bmi;

    const struct {
        bool male;
        int age;
        double rate;
        const char* caption;
    } fats[] = {{true, 25, 7.9, "偏低"},   {true, 25, 8.0, "标准"},   {true, 25, 19.9, "标准"},
                {true, 25, 20.0, "偏高"},  {true, 25, 24.9, "偏高"},  {true, 25, 25.0, "肥胖"},
                {false, 65, 23.9, "偏低"}, {false, 65, 35.9, "标准"}, {false, 65, 36.0, "偏高"},
                {false, 65, 42.0, "肥胖"}};
    for (const auto& c : fats) {
        const Input input = person(c.male, 170, 60, c.age, 500);
        EXPECT_EQ(judge(referenceStages(3, input), c.rate).caption, QString::fromUtf8(c.caption)) << c.rate;
    }
}

// Under 18 the BMI's bands are the child's healthy weight as BMIs of the
// height: every weight of the weight's standard band is standard on the
// BMI too, and a kilogram beside the band is off on both.
TEST(BodyCompositionTest, aChildsBmiFollowsItsHealthyWeight)
{
    const struct {
        double height;
        int age;
        QList<double> stages;
    } children[] = {
        {140, 10, {13, 15.5, 21, 32}},
        {150, 12, {14, 16.7, 22.6, 32}},
        {110, 6, {}},
        {175, 17, {}},
    };
    for (const auto& child : children) {
        SCOPED_TRACE(child.height);
        const Input input = person(child.age % 2 == 0, child.height, 40, child.age, 600);
        const QList<Stage> stages = referenceStages(2, input);
        ASSERT_EQ(stages.size(), 4);
        if (!child.stages.isEmpty()) {
            QList<double> values;
            for (const Stage& stage : stages)
                values.append(stage.value);
            EXPECT_EQ(values, child.stages);
        }
        const WeightBand band = normalWeightBand(child.height, child.age);
        const auto captions = [&](double weight) {
            Input weighed = input;
            weighed.weightKg = weight;
            const QJsonObject record = toRecord(compute(weighed), weighed);
            return std::pair{caption(record, "weight_con"), caption(record, "bmi_con")};
        };
        for (double weight = band.low; weight < band.high - 0.05; weight += 0.1) {
            weight = std::round(weight * 10) / 10;
            EXPECT_EQ(captions(weight), std::pair(QStringLiteral("标准"), QStringLiteral("标准"))) << weight;
        }
        EXPECT_EQ(captions(band.low - 1), std::pair(QStringLiteral("偏低"), QStringLiteral("偏低")));
        EXPECT_EQ(captions(band.high + 1), std::pair(QStringLiteral("偏高"), QStringLiteral("偏高")));
    }
    // From 18 the Chinese adults' bands.
    EXPECT_EQ(referenceStages(2, person(true, 140, 40, 18, 600))[1].value, 18.5);
}

TEST(BodyCompositionTest, bodyTypeCrossesBmiWithBodyFat)
{
    const Input man = person(true, 175, 70, 30, 500);
    const Input woman = person(false, 160, 55, 30, 600);
    EXPECT_EQ(bodyTypeOf(man, 26, 12), 2);   // heavy, normal fat: muscular
    EXPECT_EQ(bodyTypeOf(man, 26, 30), 3);   // heavy and fat: obese
    EXPECT_EQ(bodyTypeOf(man, 21, 15), 5);   // both normal
    EXPECT_EQ(bodyTypeOf(woman, 17, 38), 9); // light but fat: hidden obesity
}

// A child's body type reads its BMI on the child's band, as the record's BMI
// and weight judgements do: a normal weight of a 10-year-old of 140 cm
// (30.3 to 41.0 kg, BMI 15.5 to 21) is a normal BMI in the body type too,
// from the band's first kilogram to its last, whatever the body fat.
TEST(BodyCompositionTest, aChildsBodyTypeReadsTheBmiOnTheChildsBand)
{
    const WeightBand band = normalWeightBand(140, 10);
    ASSERT_EQ(std::pair(band.low, band.high), std::pair(30.3, 41.0));
    const auto bmiRow = [](int bodyType) { return (bodyType - 1) / 3; }; // 0 high, 1 normal, 2 low
    const struct {
        const char* where;
        double weight;
        int row;
        const char* caption;
    } cases[] = {
        {"below the band", 30.2, 2, "偏低"},
        {"its first weight", 30.3, 1, "标准"},
        {"its middle", 35.6, 1, "标准"},
        {"its last", 40.9, 1, "标准"},
        // 41.0 kg still shows BMI 20.9: the first weight of BMI 21.0.
        {"above it", 41.1, 0, "偏高"},
    };
    for (const bool male : {true, false}) {
        for (const double resistance : {450.0, 650.0, 900.0}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << c.where << ", " << c.weight << " kg, R " << resistance);
                const Input input = person(male, 140, c.weight, 10, resistance);
                const QJsonObject record = toRecord(compute(input), input);
                EXPECT_EQ(caption(record, "weight_con"), QString::fromUtf8(c.caption));
                EXPECT_EQ(caption(record, "bmi_con"), QString::fromUtf8(c.caption));
                EXPECT_EQ(bmiRow(record.value(QStringLiteral("bodytype")).toInt()), c.row);
            }
        }
    }
}

TEST(BodyCompositionTest, aRecordCarriesEveryJudgementWithCaptionAndColor)
{
    const Input input = person(false, 160, 55, 30, 600);
    const QJsonObject record = toRecord(compute(input), input);
    for (const char* key : {"weight_con", "bmi_con", "bodyfatrate_con", "bodyfat_con", "fatfreemass_con",
                            "visceralfatindex_con", "watercontentrate_con", "watercontent_con", "musclemass_con",
                            "bonemass_con", "basalmetabolicrate_con", "physicalage_con"}) {
        const QJsonObject judgement = record.value(QLatin1String(key)).toObject();
        EXPECT_FALSE(judgement.value(QStringLiteral("caption")).toString().isEmpty()) << key;
        EXPECT_EQ(judgement.value(QStringLiteral("color")).toString().size(), 6) << key;
    }
    // A healthy woman is judged healthy throughout the fat-related indexes.
    for (const char* key : {"bmi_con", "bodyfatrate_con", "fatfreemass_con", "watercontentrate_con", "visceralfatindex_con"})
        EXPECT_EQ(caption(record, key), QStringLiteral("标准")) << key;
    EXPECT_TRUE(record.value(QStringLiteral("bodytypedescription")).toString().contains(QStringLiteral("<br/>")));
}

TEST(BodyCompositionTest, weightsAndImpedancesNoPersonCanHaveAreAbnormalYetFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double weight;
        double impedance;
        bool abnormal;
    } cases[] = {{70, 480, false}, {5, 480, true},   {300, 480, true}, {70, 0, true},
                 {70, 50, true},   {70, 5000, true}, {nan, 480, true}, {70, nan, true}};
    for (const auto& c : cases) {
        const Input input = person(true, 175, c.weight, 30, c.impedance);
        const Result result = compute(input);
        EXPECT_EQ(result.abnormal, c.abnormal) << c.weight << " " << c.impedance;
        for (double value : {result.bodyFatRate, result.fatFreeMass, result.waterContent, result.muscleMass,
                             result.boneMass, result.basalMetabolicRate, result.physicalAge, result.visceralFatIndex})
            EXPECT_TRUE(std::isfinite(value)) << c.weight << " " << c.impedance;
        EXPECT_GE(result.bodyFatRate, 3.0);
        EXPECT_LE(result.bodyFatRate, 60.0);
    }
}
