/*
 * Pins down how TextValue turns JSON values into text and how it reads numbers back out of text.
 * describe keeps strings as they are, prints whole doubles without a fraction, booleans as 1 and
 * 0, JSON null as "<null>" and a missing key or undefined value as "(null)". Objects get a
 * brace-led form that is not JSON. The number readers take a leading numeric prefix, skipping
 * whitespace and giving 0 when none is found.
 */
#include "platform/TextValue.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// QJsonDocument parses only arrays and objects at the top level, so the input is wrapped in
// brackets to let scalars such as 170 or true through.
QJsonValue jsonValue(const char* json)
{
    // Wrap so that scalars parse too.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + json + "]");
    return doc.array().at(0);
}

} // namespace

TEST(TextValue, describesJsonValuesAsThePlatformFormatsThem)
{
    struct Case {
        const char* json;
        const char* expected;
    };
    // "170.0" giving "170" shows that whole doubles drop the fraction, and 12345678901 shows that
    // large whole numbers stay in plain digits.
    const Case cases[] = {
        {"\"abc\"", "abc"},
        {"\"\"", ""},
        {"\"  padded \"", "  padded "},
        {"170", "170"},
        {"-3", "-3"},
        {"65.5", "65.5"},
        {"0.1", "0.1"},
        {"170.0", "170"},
        {"1024", "1024"},
        {"12345678901", "12345678901"},
        {"true", "1"},
        {"false", "0"},
        {"null", "<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextValue::describe(jsonValue(c.json)), QString::fromUtf8(c.expected)) << c.json;
}

TEST(TextValue, missingKeyIsNullTextAndFractionsReadBackExactly)
{
    const QJsonObject dict{{QStringLiteral("a"), 1}};
    // An absent key reads as "(null)", unlike a JSON null, which gives "<null>".
    EXPECT_EQ(TextValue::describe(dict, QStringLiteral("b")), QStringLiteral("(null)"));
    EXPECT_EQ(TextValue::describe(QJsonValue(QJsonValue::Undefined)), QStringLiteral("(null)"));

    // The text must parse back to the same double, e.g. 0.1 + 0.2 needs all 17 digits,
    // 0.30000000000000004, so a shorter rounding would fail.
    for (const double number : {1.0 / 3.0, 0.1 + 0.2, 1e-7, 123456.789}) {
        const QString text = TextValue::describe(QJsonValue(number));
        EXPECT_EQ(text.toDouble(), number) << text.toStdString();
    }
}

TEST(TextValue, objectsGiveADescriptionThatIsNotJson)
{
    const QJsonObject judgement{{QStringLiteral("caption"), QStringLiteral("偏高")},
                                {QStringLiteral("color"), QStringLiteral("#ff0000")}};
    const QString text = TextValue::describe(QJsonValue(judgement));
    EXPECT_TRUE(text.startsWith(QLatin1Char('{')));
    EXPECT_TRUE(text.contains(QStringLiteral("caption = ")));
    // The object text must fail to parse as JSON.
    QJsonParseError error;
    QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_NE(error.error, QJsonParseError::NoError);
}

TEST(TextValue, readsNumbersLeniently)
{
    struct Case {
        const char* text;
        int asInt;
        double asDouble;
    };
    // intValue stops at a point or an exponent ("65.5kg" gives 65, "1e3" gives 1), while
    // doubleValue reads the exponent ("1e3" gives 1000) and ignores a bare trailing "e" ("2e"
    // gives 2).
    const Case cases[] = {
        {"170", 170, 170.0},
        {"  42abc", 42, 42.0},
        {"-7", -7, -7.0},
        {"+8", 8, 8.0},
        {"65.5kg", 65, 65.5},
        {".5", 0, 0.5},
        {"5.", 5, 5.0},
        {"1e3", 1, 1000.0},
        {"2e", 2, 2.0},
        {"abc", 0, 0.0},
        {"", 0, 0.0},
        {"-", 0, 0.0},
        {"(null)", 0, 0.0},
        {"<null>", 0, 0.0},
        {" \t\n12", 12, 12.0},
        {"1 2", 1, 1.0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TextValue::intValue(text), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(TextValue::doubleValue(text), c.asDouble) << c.text;
        // floatValue is checked against the expected double narrowed to float.
        EXPECT_FLOAT_EQ(TextValue::floatValue(text), float(c.asDouble)) << c.text;
    }
    EXPECT_EQ(TextValue::intValue(QString()), 0);
    // intValue clamps out-of-range input to the int limits, while integerValue keeps the full
    // 64-bit value, and 1e999 overflows a double to infinity.
    EXPECT_EQ(TextValue::intValue(QStringLiteral("99999999999")), std::numeric_limits<int>::max());
    EXPECT_EQ(TextValue::intValue(QStringLiteral("-99999999999")), std::numeric_limits<int>::min());
    EXPECT_EQ(TextValue::integerValue(QStringLiteral("99999999999")), 99999999999LL);
    EXPECT_TRUE(std::isinf(TextValue::doubleValue(QStringLiteral("1e999"))));
}
