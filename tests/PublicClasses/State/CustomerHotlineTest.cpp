/*
 * Checks that CustomerHotline::defaultNumber returns the environment override only when it is
 * exactly ten digits, and otherwise falls back to the ten-digit number it builds itself.
 */
#include "PublicClasses/State/CustomerHotline.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(CustomerHotline, theOverrideCountsOnlyWhenItIsTenDigits)
{
    // Unsetting first captures the built number, which every rejected override below must return.
    qunsetenv(CustomerHotline::kVariable);
    const QString built = CustomerHotline::defaultNumber();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{10}$")).match(built).hasMatch()) << built.toStdString();

    struct Case {
        const char* value;
        QString expected;
    };
    const Case cases[] = {
        {"4001112222", QStringLiteral("4001112222")},
        {"400111222", built},
        {"40011122223", built},
        {"400-111-22", built},
        {"abcdefghij", built},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        qputenv(CustomerHotline::kVariable, c.value);
        EXPECT_EQ(CustomerHotline::defaultNumber(), c.expected);
    }
    // Unsetting again keeps the override from reaching later tests in the same process.
    qunsetenv(CustomerHotline::kVariable);
}
