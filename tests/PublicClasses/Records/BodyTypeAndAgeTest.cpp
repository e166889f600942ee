/*
 * Checks two record helpers: the body-type description for each of nine type numbers, and an age
 * computed from a birth date and a later date. The description test pins three full texts, then
 * checks that each of types 1 to 9 splits at its single line break into the expected name and a
 * sentence opening with the BMI phrase.
 */
#include "PublicClasses/Records/BodyTypeTexts.h"
#include "PublicClasses/Records/DatesAndNumbers.h"

#include <QDate>

#include <gtest/gtest.h>

TEST(BodyTypeTexts, eachTypeHasItsNameALineBreakAndOneSentence)
{
    EXPECT_EQ(BodyTypeTexts::getDescriptionAccordingBodyType(1),
              QStringLiteral("运动员型:\n你的BMI偏高，体脂率偏低，属于运动员型身材。这种身材非常赞，请继续保持80%营养+20%运动的最佳生活习惯！"));
    // The system's own texts, as they are.
    EXPECT_EQ(BodyTypeTexts::getDescriptionAccordingBodyType(5),
              QStringLiteral("健康均匀型:\n你的BMI和体脂率均处于正常范围内，属于健康均匀型身材。请请继续保持80%营养+20%运动的最佳生活习惯！"));
    EXPECT_EQ(BodyTypeTexts::getDescriptionAccordingBodyType(9),
              QStringLiteral("隐形肥胖型:\n你的BMI偏低，体脂率偏高，属于隐性肥胖型身材。请注意均衡饮食，补充蛋白质，加强肌肉力量的锻炼，努力增加体重并降低体脂率。"));
    const char* names[] = {"运动员型:", "超重肌肉型:", "肥胖型:", "低脂肪型:", "健康均匀型:",
                           "脂肪过多型:", "清瘦型:", "肌肉不足型:", "隐形肥胖型:"};
    for (int type = 1; type <= 9; ++type) {
        const QStringList parts = BodyTypeTexts::getDescriptionAccordingBodyType(type).split(QLatin1Char('\n'));
        ASSERT_EQ(parts.size(), 2) << type;
        EXPECT_EQ(parts[0], QString::fromUtf8(names[type - 1])) << type;
        EXPECT_TRUE(parts[1].startsWith(QStringLiteral("你的BMI"))) << type;
    }
    // Types 0, 10 and -1 must give a text equal to an empty QString.
    for (int other : {0, 10, -1})
        EXPECT_EQ(BodyTypeTexts::getDescriptionAccordingBodyType(other), QString()) << other;
}

TEST(DatesAndNumbers, theAgeCountsTheBirthdayItself)
{
    // A mid-June birth shows that the birthday completes the year: 14 June 2016 gives 25 and 15
    // June gives 26, while 31 May and 1 July check each side of the month.
    const QDate birth(1990, 6, 15);
    EXPECT_EQ(DatesAndNumbers::getAgeFromTwoDateComponents(birth, QDate(2016, 6, 14)), 25);
    EXPECT_EQ(DatesAndNumbers::getAgeFromTwoDateComponents(birth, QDate(2016, 6, 15)), 26);
    EXPECT_EQ(DatesAndNumbers::getAgeFromTwoDateComponents(birth, QDate(2016, 7, 1)), 26);
    EXPECT_EQ(DatesAndNumbers::getAgeFromTwoDateComponents(birth, QDate(2016, 5, 31)), 25);
}
