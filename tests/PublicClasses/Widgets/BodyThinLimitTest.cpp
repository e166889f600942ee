/*
 * Table test of Unity::getTheBodyThinLimitValueUseStature: for each stature, gender and age,
 * passing true must give the low end of the band and false the high end, each within 0.01. Gender
 * 0 matches gender 2, age 18 matches the adult case at 30 while 17 differs, and at age 12 both
 * genders share one band.
 */
#include "PublicClasses/Widgets/Unity.h"

#include <gtest/gtest.h>

TEST(BodyThinLimit, theBandFollowsGenderAndAgeWithTheGrowthFormulaBelowEighteen)
{
    const struct {
        float stature;
        int gender;
        int age;
        float low;
        float high;
    } cases[] = {
        {175, 1, 30, 57.27f, 77.48f},
        {160, 2, 30, 45.70f, 61.82f},
        {160, 0, 30, 45.70f, 61.82f},
        {175, 1, 17, 57.58f, 77.90f},
        {175, 1, 18, 57.27f, 77.48f},
        {150, 1, 12, 37.58f, 50.84f},
        {150, 2, 12, 37.58f, 50.84f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stature << " cm, gender " << c.gender << ", age " << c.age);
        EXPECT_NEAR(Unity::getTheBodyThinLimitValueUseStature(c.stature, c.gender, c.age, true), c.low, 0.01);
        EXPECT_NEAR(Unity::getTheBodyThinLimitValueUseStature(c.stature, c.gender, c.age, false), c.high, 0.01);
    }
}
