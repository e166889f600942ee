#pragma once

#include <QJsonObject>

// The answer of the shaping programme: the daily energy plan towards the
// target weight and the weight stages of the stage bar.
namespace ShapingPlan {

struct Input {
    double heightCm = 0;
    bool male = true;
    int age = 0;
    double weightKg = 0;   // latest measured weight; 0 when unknown
    double goalKg = 0;     // target weight; 0 when not set
    int cycleWeeks = 0;    // weeks to reach it; 0 when not set
};

// `shapingweight` always; `shapingkcal`, or `errorcode` when there is no
// weight, no target or no time to plan with.
QJsonObject compute(const Input& input);

} // namespace ShapingPlan
