/*
 * Passes the coach flag through to the session singleton, and computes a healthy weight range from
 * height, gender and age.
 */
#include "PublicClasses/Widgets/Unity.h"

#include "PublicClasses/State/Session.h"


#include <cmath>

void Unity::setIsHaveAdminister(bool isHaveAdminister)
{
    Session::instance()->setIsHaveAdminister(isHaveAdminister);
}

bool Unity::getIsHaveAdminister()
{
    return Session::instance()->isHaveAdminister();
}

bool Unity::getIsNeedFamilyMember()
{
    return !getIsHaveAdminister();
}

float Unity::getTheBodyThinLimitValueUseStature(float stature, int gender, int age, bool isLow)
{
    const float h = stature;
    float weight = 0;
    // Adults: 170 cm with gender 1 gives 170·22·170/10000 = 63.58, so 54.04 low and 73.12 high.
    if (age >= 18) {
        const float k = gender == 1 ? 22.0f : 21.0f;
        weight = h * k * h / 10000.0f;
    } else {
        // The cubic term in single precision, the rest in double, as the
        // published figures were computed.
        const float cubic = h * h * h / 10000.0f;
        const double sum = double(77.739f) - 1.004 * double(h) + 0.411 * double(cubic)
            - double(0.019f) * std::pow(double(h), 6.0) / 1e10;
        weight = float(sum);
    }
    // Under 18, 150 cm gives about 44.21 from the formula, so about 37.58 low and 50.84 high.
    return isLow ? weight * 0.85f : weight * 1.15f;
}
