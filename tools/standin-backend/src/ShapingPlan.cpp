#include "ShapingPlan.h"

#include "BodyComposition.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace ShapingPlan {

namespace {

// Energy of one kilogram of body weight change: the classic 7700 kcal
// (3500 kcal per pound; Wishnofsky M. Caloric equivalents of gained or lost
// weight. Am J Clin Nutr 1958;6:542-546).
constexpr double kKcalPerKg = 7700.0;
// Physical activity level of a sedentary adult (FAO/WHO/UNU, Human energy
// requirements, 2004: 1.40-1.69).
constexpr double kSedentaryPal = 1.4;

const QString kBlue = QStringLiteral("66b3ff");
const QString kGreen = QStringLiteral("93c952");
const QString kRed = QStringLiteral("ff6666");
// A marker is 2 points wide on a segment of its own stage: it takes a darker
// shade of the stage's colour, or it would vanish there.
const QString kMarkerBlue = QStringLiteral("1f6fbf");
const QString kMarkerGreen = QStringLiteral("4a7a1c");
const QString kMarkerRed = QStringLiteral("c0392b");
// The target is no judgement of a weight: one colour of its own, unlike any
// stage's or measured marker's, so that the two markers and their legend
// swatches tell apart wherever both weights fall.
const QString kGoalMarker = QStringLiteral("333333");

} // namespace

QJsonObject compute(const Input& input)
{
    const BodyComposition::WeightBand normal = BodyComposition::normalWeightBand(input.heightCm, input.age);
    const double low = normal.low;
    const double high = normal.high;
    // The bar is the weight's scale, wider when a weight lies beyond.
    double bottom = normal.bottom;
    double top = normal.top;
    for (double weight : {input.weightKg, input.goalKg}) {
        if (weight > 0) {
            bottom = std::min(bottom, std::floor(weight));
            top = std::max(top, std::ceil(weight));
        }
    }
    const auto colorOf = [&](double weight) {
        return weight < low ? kMarkerBlue : (weight <= high ? kMarkerGreen : kMarkerRed);
    };

    QJsonObject shapingWeight{
        {QStringLiteral("ranges"),
         QJsonArray{QJsonObject{{QStringLiteral("value"), bottom}, {QStringLiteral("color"), kBlue}},
                    QJsonObject{{QStringLiteral("value"), low}, {QStringLiteral("color"), kGreen}},
                    QJsonObject{{QStringLiteral("value"), high}, {QStringLiteral("color"), kRed}},
                    QJsonObject{{QStringLiteral("value"), top}}}},
        {QStringLiteral("weight"), input.weightKg},
        {QStringLiteral("weightcolor"), colorOf(input.weightKg)},
        {QStringLiteral("weightgoal"), input.goalKg},
        {QStringLiteral("weightgoalcolor"), kGoalMarker},
    };
    QJsonObject data{{QStringLiteral("shapingweight"), shapingWeight}};

    if (input.weightKg <= 0 || input.goalKg <= 0 || input.cycleWeeks <= 0) {
        data.insert(QStringLiteral("errorcode"), 1);
        return data;
    }
    const double expenditure
        = kSedentaryPal * BodyComposition::mifflinBmr(input.weightKg, input.heightCm, input.male, input.age);
    // Half of a daily deficit is eaten less, half is spent in exercise; a
    // surplus is all eaten.
    const double deficit = (input.weightKg - input.goalKg) * kKcalPerKg / (input.cycleWeeks * 7.0);
    const double exercise = std::max(0.0, deficit / 2.0);
    const double intake = expenditure - (deficit > 0 ? deficit / 2.0 : deficit);
    data.insert(QStringLiteral("shapingkcal"),
                QJsonObject{{QStringLiteral("kcalintake"), std::round(intake)},
                            {QStringLiteral("kcalconsume"), std::round(exercise)}});
    return data;
}

} // namespace ShapingPlan
