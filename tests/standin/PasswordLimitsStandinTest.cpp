// What keeps an account's password from being guessed or changed by
// others: wrong passwords lock the account for a client a while, longer
// with each further one, the old password of a change counts alike, and
// only the account itself changes its password. The stranger's client is
// another loopback address; the fixture's own calls come from 127.0.0.1.
#include "PasswordGuard.h"
#include "RawConnection.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/Unity.h"

#include <memory>
#include <vector>

namespace {

const QString kLocked = QStringLiteral("密码错误次数过多，请稍后再试！");
constexpr char kStranger[] = "127.0.0.2";
constexpr qint64 kMinute = 60 * 1000;

class PasswordLimits : public StandinFixture {
protected:
    static QVariantMap loginForm(const QString& password)
    {
        return {{QStringLiteral("phone"), QString::fromLatin1(kPhone)},
                {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(password)}};
    }
    QJsonObject loginFrom(const char* source, const QString& password)
    {
        return getFrom(source, backend().port(), "/User/LoginExt", loginForm(password));
    }

    QJsonObject changePassword(qint64 userId, const QString& oldPassword, const QString& newPassword)
    {
        return post("/User/ChangePasswordExt", {{QStringLiteral("Oldpwd"), Unity::encrypt_rsa_stringNSString(oldPassword)},
                                                {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(newPassword)},
                                                {QStringLiteral("Userid"), QString::number(userId)}});
    }

    static void expectLocked(const QJsonObject& answer)
    {
        EXPECT_EQ(ReplyEnvelope::status(answer), 1);
        EXPECT_EQ(ReplyEnvelope::error(answer), 1015);
        EXPECT_EQ(ReplyEnvelope::errorMessage(answer), kLocked);
    }
    static void expectWrong(const QJsonObject& answer) { EXPECT_EQ(ReplyEnvelope::error(answer), 1004); }
};

} // namespace

TEST_F(PasswordLimits, fiveWrongPasswordsLockTheAccountForThatClientLongerWithEachFurtherOne)
{
    const QString right = QString::fromLatin1(kPassword);
    for (int i = 1; i <= 5; ++i)
        expectWrong(loginFrom(kStranger, QStringLiteral("guess%1").arg(i)));
    expectLocked(loginFrom(kStranger, right));
    // The owner's own client still logs in.
    EXPECT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), right)), 0);

    // A minute on, one more guess, and the lock is two minutes.
    advance(kMinute);
    expectWrong(loginFrom(kStranger, QStringLiteral("guess6")));
    expectLocked(loginFrom(kStranger, right));
    advance(kMinute + 1000);
    expectLocked(loginFrom(kStranger, right));
    advance(kMinute);
    ASSERT_EQ(ReplyEnvelope::status(loginFrom(kStranger, right)), 0);

    // The right one forgives the client's wrong ones: five more it takes.
    for (int i = 1; i <= 4; ++i)
        expectWrong(loginFrom(kStranger, QStringLiteral("again%1").arg(i)));
    EXPECT_EQ(ReplyEnvelope::status(loginFrom(kStranger, right)), 0);
}

// Guesses sent side by side count before their answers: no more of them
// are checked than one after the other.
TEST_F(PasswordLimits, guessesOnManyConnectionsAtOnceCountBeforeTheyAreAnswered)
{
    std::vector<std::unique_ptr<RawConnection>> guesses;
    for (int i = 0; i < 8; ++i) {
        guesses.push_back(std::make_unique<RawConnection>(backend().port(), true, kStranger));
        guesses.back()->send(getRequest("/User/LoginExt", loginForm(QStringLiteral("side%1").arg(i))));
    }
    int checked = 0;
    for (auto& guess : guesses) {
        const int error = ReplyEnvelope::error(guess->answer().envelope);
        EXPECT_TRUE(error == 1004 || error == 1015) << error;
        checked += error == 1004;
    }
    EXPECT_EQ(checked, 5);
    expectLocked(loginFrom(kStranger, QString::fromLatin1(kPassword)));
}

// A password sent again tells nothing new: the app's silent re-login sends
// its stored one for each request that found the session expired.
TEST_F(PasswordLimits, theSameWrongPasswordAgainCountsOnce)
{
    for (int i = 0; i < 8; ++i)
        expectWrong(loginFrom(kStranger, QStringLiteral("stale-password")));
    for (int i = 1; i <= 4; ++i)
        expectWrong(loginFrom(kStranger, QStringLiteral("guess%1").arg(i)));
    expectLocked(loginFrom(kStranger, QString::fromLatin1(kPassword)));
}

// Once checked, a wrong password sent again is answered from memory: the
// repeats take none of the client's checks, and a new password from that
// client is still checked.
TEST_F(PasswordLimits, aPasswordFoundWrongIsAnsweredAgainWithoutAnotherCheck)
{
    for (int i = 0; i < 3 * PasswordGuard::kChecksPerSecond; ++i)
        expectWrong(loginFrom(kStranger, QStringLiteral("stale-password")));
    expectWrong(loginFrom(kStranger, QStringLiteral("another-guess")));
    EXPECT_EQ(ReplyEnvelope::status(loginFrom(kStranger, QString::fromLatin1(kPassword))), 0);
}

// A password known wrong is known so only for the password it was checked
// against: once the owner sets it, it lets in.
TEST_F(PasswordLimits, aPasswordFoundWrongIsCheckedAgainOnceTheAccountsPasswordChanged)
{
    expectWrong(loginFrom(kStranger, QStringLiteral("fresh1234")));
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    ASSERT_EQ(ReplyEnvelope::status(changePassword(demoId(), QString::fromLatin1(kPassword), QStringLiteral("fresh1234"))), 0);
    EXPECT_EQ(ReplyEnvelope::status(loginFrom(kStranger, QStringLiteral("fresh1234"))), 0);
}

// Checks are what costs the stand-in its cores: one client gets ten a
// second, right passwords included; the eleventh is refused as a lock is,
// and counts as no wrong password. Others are not held back. (The clock
// stands still until the test moves it.)
TEST_F(PasswordLimits, aClientGetsTenPasswordChecksASecond)
{
    const QString right = QString::fromLatin1(kPassword);
    for (int i = 0; i < PasswordGuard::kChecksPerSecond; ++i)
        ASSERT_EQ(ReplyEnvelope::status(loginFrom(kStranger, right)), 0) << i;
    expectLocked(loginFrom(kStranger, right));
    expectLocked(loginFrom(kStranger, QStringLiteral("guess1")));
    EXPECT_EQ(ReplyEnvelope::status(loginFrom("127.0.0.1", right)), 0) << "another client";
    advance(1000);
    EXPECT_EQ(ReplyEnvelope::status(loginFrom(kStranger, right)), 0) << "a second on";
    // The refused guess did not count: four more wrong ones do not lock.
    for (int i = 1; i <= 4; ++i)
        expectWrong(loginFrom(kStranger, QStringLiteral("later%1").arg(i)));
    EXPECT_EQ(ReplyEnvelope::status(loginFrom(kStranger, right)), 0);
}

// Strangers at four addresses lock the account for every client but one that
// logged into it within the last 30 days.
TEST_F(PasswordLimits, strangersLockTheAccountButNotForAClientThatLoggedInLately)
{
    const QString right = QString::fromLatin1(kPassword);
    const auto lockByStrangers = [this](const char* round) {
        for (const char* stranger : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
            for (int i = 1; i <= 5; ++i)
                expectWrong(loginFrom(stranger, QStringLiteral("%1-%2").arg(QLatin1String(round)).arg(i)));
        }
    };
    ASSERT_EQ(ReplyEnvelope::status(loginFrom("127.0.0.1", right)), 0);
    lockByStrangers("first");
    expectLocked(loginFrom("127.0.0.6", right));
    EXPECT_EQ(ReplyEnvelope::status(loginFrom("127.0.0.1", right)), 0) << "the owner's client";
    // The owner's login leaves the lock for the others.
    expectLocked(loginFrom("127.0.0.6", right));

    // Thirty days on without a login from it, the owner's client is held too.
    advance(PasswordGuard::kTrustSeconds * 1000 + 1000);
    lockByStrangers("second");
    expectLocked(loginFrom("127.0.0.6", right));
    expectLocked(loginFrom("127.0.0.1", right));
}

// The old password of 修改密码 is a guess like a login's; locked, the
// change is refused without the wrong-old-password code, whose alert would
// tell the user to try another.
TEST_F(PasswordLimits, theOldPasswordOfAChangeCountsWithTheLoginsAndALockIsNotAWrongOldPassword)
{
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(ReplyEnvelope::error(changePassword(demoId(), QStringLiteral("old%1xx").arg(i), QStringLiteral("fresh1234"))),
                  1003);
    for (int i = 1; i <= 2; ++i)
        expectWrong(get("/User/LoginExt", {{QStringLiteral("phone"), QString::fromLatin1(kPhone)},
                                           {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(QStringLiteral("login%1").arg(i))}}));

    expectLocked(changePassword(demoId(), QString::fromLatin1(kPassword), QStringLiteral("fresh1234")));
    expectLocked(loginFrom("127.0.0.1", QString::fromLatin1(kPassword)));
    // From another client the password is unchanged.
    EXPECT_EQ(ReplyEnvelope::status(loginFrom(kStranger, QString::fromLatin1(kPassword))), 0);
}

// A family member who knows the owner's password cannot change it for the owner.
TEST_F(PasswordLimits, onlyTheAccountItselfChangesItsPassword)
{
    const qint64 member = backend().seedAccount(QStringLiteral("13800000001"), "member123", demoProfile());
    const qint64 family = backend().store().createFamily(demoId());
    ASSERT_TRUE(family != 0 && backend().store().addFamilyMember(family, member));
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    const QString ownersToken = Session::instance()->token();
    ASSERT_EQ(ReplyEnvelope::status(login(QStringLiteral("13800000001"), QStringLiteral("member123"))), 0);

    const QJsonObject refused = changePassword(demoId(), QString::fromLatin1(kPassword), QStringLiteral("taken1234"));
    EXPECT_EQ(ReplyEnvelope::status(refused), 1);
    EXPECT_EQ(ReplyEnvelope::error(refused), 2007);

    // The owner's session and password stand.
    Session::instance()->setToken(ownersToken);
    EXPECT_EQ(ReplyEnvelope::status(get("/User/GetById", {{QStringLiteral("Id"), QString::number(demoId())}})), 0);
    EXPECT_EQ(ReplyEnvelope::status(loginFrom(kStranger, QString::fromLatin1(kPassword))), 0);
}
