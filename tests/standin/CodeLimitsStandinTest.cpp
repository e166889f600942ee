// What keeps the stand-in's SMS codes from being guessed or sent in bulk:
// five wrong guesses spend a code (a resend does not start them over), a
// number gets one code a minute and five an hour (three of them for one
// client), a client thirty an hour and everybody together sixty a minute.
#include "RawConnection.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Widgets/Unity.h"

#include <functional>

namespace {

const QString kSpent = QStringLiteral("验证码错误次数过多，请重新获取！");
const QString kWrong = QStringLiteral("验证码错误或已过期！");
const QString kTooOften = QStringLiteral("验证码发送过于频繁，请稍后再试！");
constexpr qint64 kMinute = 61 * 1000;

// Any six digits but the code.
QString wrongFor(const QString& code)
{
    return code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
}

class CodeLimits : public StandinFixture {
protected:
    // One road that sends a code and one that takes it.
    struct Road {
        const char* name;
        std::function<QJsonObject()> send;
        std::function<QJsonObject(const QString& code)> take;
    };

    // A registration code to the n-th of some new numbers, from a client
    // address of the test's choice.
    QJsonObject sendFrom(const QByteArray& source, int n)
    {
        return getFrom(source.constData(), backend().port(), "/User/GetVerifyCode",
                       {{QStringLiteral("Phone"), QStringLiteral("137%1").arg(n, 8, 10, QLatin1Char('0'))},
                        {QStringLiteral("type"), QStringLiteral("1")}});
    }

    QJsonObject sendTo(const QString& phone, const char* type)
    {
        return get("/User/GetVerifyCode", {{QStringLiteral("Phone"), phone}, {QStringLiteral("type"), QLatin1String(type)}});
    }

    QList<Road> roads()
    {
        const QString newPhone = QStringLiteral("13700000010");
        // The reset keeps the password, so that the cancellation's logins work.
        const QString pwd = Unity::encrypt_rsa_stringNSString(QString::fromLatin1(kPassword));
        return {
            {"registration", [=, this] { return sendTo(newPhone, "1"); },
             [=, this](const QString& code) {
                 return post("/User/CheckVerifyCodeExt",
                             {{QStringLiteral("phone"), newPhone}, {QStringLiteral("code"), code}, {QStringLiteral("pwd"), pwd}});
             }},
            {"password reset", [this] { return sendTo(QString::fromLatin1(kPhone), "2"); },
             [=, this](const QString& code) {
                 return post("/User/ForgotPasswordExt", {{QStringLiteral("Phone"), QString::fromLatin1(kPhone)},
                                                         {QStringLiteral("code"), code},
                                                         {QStringLiteral("pwd"), pwd}});
             }},
            {"account cancellation",
             [this] {
                 login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword));
                 return get("/User/GetUnregisterVerifyCode", {});
             },
             [this](const QString& code) {
                 login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword));
                 return post("/User/UnregisterUser", {{QStringLiteral("code"), code}});
             }},
        };
    }
};

} // namespace

TEST_F(CodeLimits, fiveWrongGuessesSpendACodeAndAResendDoesNotStartThemOver)
{
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        // Three wrong, a new code, two more wrong: spent.
        ASSERT_EQ(ReplyEnvelope::status(road.send()), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ReplyEnvelope::errorMessage(road.take(wrongFor(lastSmsCode()))), kWrong);
        advance(kMinute);
        ASSERT_EQ(ReplyEnvelope::status(road.send()), 0);
        const QString resent = lastSmsCode();
        EXPECT_EQ(ReplyEnvelope::errorMessage(road.take(wrongFor(resent))), kWrong);
        const QJsonObject fifth = road.take(wrongFor(resent));
        EXPECT_EQ(ReplyEnvelope::error(fifth), 1006);
        EXPECT_EQ(ReplyEnvelope::errorMessage(fifth), kSpent);
        EXPECT_EQ(ReplyEnvelope::errorMessage(road.take(resent)), kWrong) << "the right one no longer works";

        // A new code after a spent one has its five guesses again.
        advance(kMinute);
        ASSERT_EQ(ReplyEnvelope::status(road.send()), 0);
        const QString fresh = lastSmsCode();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ReplyEnvelope::errorMessage(road.take(wrongFor(fresh))), kWrong);
        const QJsonObject right = road.take(fresh);
        EXPECT_EQ(ReplyEnvelope::status(right), 0) << ReplyEnvelope::errorMessage(right).toStdString();
        // The next road may send to the same number: past this one's hour.
        advance(3601 * 1000);
    }
    EXPECT_FALSE(backend().store().accountByPhone(QString::fromLatin1(kPhone)).has_value()) << "cancelled at last";
}

TEST_F(CodeLimits, aNumberGetsOneCodeAMinuteAndFiveAnHour)
{
    const QString phone = QStringLiteral("13700000011");
    ASSERT_EQ(ReplyEnvelope::status(sendTo(phone, "1")), 0);
    const QString first = lastSmsCode();
    const QJsonObject again = sendTo(phone, "1");
    EXPECT_EQ(ReplyEnvelope::status(again), 1);
    EXPECT_EQ(ReplyEnvelope::error(again), 1014);
    EXPECT_EQ(ReplyEnvelope::errorMessage(again), kTooOften);
    EXPECT_EQ(lastSmsCode(), first) << "nothing was sent";
    advance(59 * 1000);
    EXPECT_EQ(ReplyEnvelope::error(sendTo(phone, "1")), 1014);
    // Another number, and another purpose of this one, count on their own number.
    EXPECT_EQ(ReplyEnvelope::status(sendTo(QStringLiteral("13700000012"), "1")), 0);
    EXPECT_EQ(ReplyEnvelope::error(sendTo(QString::fromLatin1(kPhone), "2")), 0);
    EXPECT_EQ(ReplyEnvelope::error(sendTo(QString::fromLatin1(kPhone), "2")), 1014);
    login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword));
    EXPECT_EQ(ReplyEnvelope::error(get("/User/GetUnregisterVerifyCode", {})), 1014) << "the same number";

    // The fourth and fifth from another client: one gets three.
    for (int sent = 2; sent <= 5; ++sent) {
        advance(kMinute);
        EXPECT_EQ(ReplyEnvelope::status(sent <= 3 ? sendTo(phone, "1") : sendFrom("127.0.0.2", 11)), 0) << sent;
    }
    advance(kMinute);
    EXPECT_EQ(ReplyEnvelope::error(sendTo(phone, "1")), 1014) << "a sixth within the hour";
    // An hour after the first, one more.
    advance(3600 * 1000 - 5 * kMinute + 1000);
    EXPECT_EQ(ReplyEnvelope::status(sendTo(phone, "1")), 0);
}

// One client cannot spend a number's hour of codes, and with them the
// owner's password reset.
TEST_F(CodeLimits, aClientGetsThreeOfANumbersFiveCodesAnHour)
{
    const auto resetCodeFrom = [this](const char* source) {
        return getFrom(source, backend().port(), "/User/GetVerifyCode",
                       {{QStringLiteral("Phone"), QString::fromLatin1(kPhone)}, {QStringLiteral("type"), QStringLiteral("2")}});
    };
    for (int sent = 1; sent <= 3; ++sent) {
        ASSERT_EQ(ReplyEnvelope::status(resetCodeFrom("127.0.0.2")), 0) << sent;
        advance(kMinute);
    }
    const QJsonObject refused = resetCodeFrom("127.0.0.2");
    EXPECT_EQ(ReplyEnvelope::error(refused), 1014);
    EXPECT_EQ(ReplyEnvelope::errorMessage(refused), kTooOften);

    // The owner's client still gets one, and resets with it.
    ASSERT_EQ(ReplyEnvelope::status(resetCodeFrom("127.0.0.1")), 0);
    const QJsonObject reset = post("/User/ForgotPasswordExt",
                                   {{QStringLiteral("Phone"), QString::fromLatin1(kPhone)},
                                    {QStringLiteral("code"), lastSmsCode()},
                                    {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(QStringLiteral("reset1234"))}});
    EXPECT_EQ(ReplyEnvelope::status(reset), 0) << ReplyEnvelope::errorMessage(reset).toStdString();
    EXPECT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QStringLiteral("reset1234"))), 0);
}

TEST_F(CodeLimits, aClientGetsThirtyCodesAnHourWhateverTheNumbers)
{
    const QByteArray client = "127.0.0.2";
    for (int n = 0; n < 30; ++n)
        ASSERT_EQ(ReplyEnvelope::status(sendFrom(client, n)), 0) << n;
    const QJsonObject refused = sendFrom(client, 30);
    EXPECT_EQ(ReplyEnvelope::error(refused), 1014);
    EXPECT_EQ(ReplyEnvelope::errorMessage(refused), kTooOften);
    // Another client is not held back, and the refusal took nothing from the number.
    EXPECT_EQ(ReplyEnvelope::status(sendFrom("127.0.0.1", 30)), 0);
    advance(3600 * 1000);
    EXPECT_EQ(ReplyEnvelope::status(sendFrom(client, 31)), 0) << "an hour on";
}

TEST_F(CodeLimits, everybodyTogetherGetsSixtyCodesAMinute)
{
    // Twenty clients of three codes each.
    for (int n = 0; n < 60; ++n)
        ASSERT_EQ(ReplyEnvelope::status(sendFrom("127.0.1." + QByteArray::number(n / 3 + 1), n)), 0) << n;
    EXPECT_EQ(ReplyEnvelope::error(sendFrom("127.0.2.1", 60)), 1014) << "a client of its first code";
    advance(kMinute);
    EXPECT_EQ(ReplyEnvelope::status(sendFrom("127.0.2.1", 60)), 0);
}
