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
#include "support/DevKeys.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kLocked = QStringLiteral("密码错误次数过多，请稍后再试！");
constexpr char kStranger[] = "127.0.0.2";
constexpr qint64 kMinute = 60 * 1000;

// A block of the key's size that the key does not open, each time another:
// the RSA of padding with no zero to end it, as nearly every altered block
// turns out.
QString blockThatDoesNotOpen()
{
    QFile file(DevKeys::publicKeyPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray pem = file.readAll();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                            &EVP_PKEY_free);
    if (!key)
        return QString();
    QByteArray padded(EVP_PKEY_get_size(key.get()), '\0');
    padded[1] = 2;
    for (qsizetype i = 2; i < padded.size(); ++i)
        padded[i] = char(QRandomGenerator::global()->bounded(1, 256));
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr), &EVP_PKEY_CTX_free);
    QByteArray block(padded.size(), '\0');
    size_t length = size_t(block.size());
    if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0
        || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_NO_PADDING) <= 0
        || EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(block.data()), &length,
                            reinterpret_cast<const unsigned char*>(padded.constData()), size_t(padded.size()))
            <= 0)
        return QString();
    return QString::fromLatin1(block.toBase64());
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// The standard error of a median of these samples, from their median
// absolute deviation (as a normal spread's would be).
double medianError(const QList<double>& values)
{
    const double middle = median(values);
    QList<double> deviations;
    for (double value : values)
        deviations.append(std::abs(value - middle));
    return 1.253 * 1.4826 * median(deviations) / std::sqrt(double(std::max<qsizetype>(values.size(), 1)));
}

// Expects two kinds of samples to differ by less than `ms` at the median,
// beyond three standard errors of the machine's own spread: on a busy
// machine each answer waits for a core for its own while.
void expectAlike(const QList<double>& some, const QList<double>& others, double ms, const char* what)
{
    const double spread = 3 * std::hypot(medianError(some), medianError(others));
    EXPECT_LT(std::abs(median(some) - median(others)), ms + spread)
        << what << ": medians " << median(some) << " and " << median(others) << " ms, allowing " << spread
        << " ms for the spread";
}

class PasswordLimits : public StandinFixture {
protected:
    static QVariantMap loginForm(const QString& password)
    {
        return loginFormOf(Unity::encrypt_rsa_stringNSString(password));
    }
    static QVariantMap loginFormOf(const QString& block, const QString& phone = QString::fromLatin1(kPhone))
    {
        return {{QStringLiteral("phone"), phone}, {QStringLiteral("pwd"), block}};
    }
    QJsonObject loginFrom(const char* source, const QString& password)
    {
        return getFrom(source, backend().port(), "/User/LoginExt", loginForm(password));
    }

    QJsonObject changePassword(qint64 userId, const QString& oldPassword, const QString& newPassword)
    {
        return changePasswordOf(userId, Unity::encrypt_rsa_stringNSString(oldPassword), newPassword);
    }
    QJsonObject changePasswordOf(qint64 userId, const QString& oldBlock, const QString& newPassword)
    {
        return post("/User/ChangePasswordExt", {{QStringLiteral("Oldpwd"), oldBlock},
                                                {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(newPassword)},
                                                {QStringLiteral("Userid"), QString::number(userId)}});
    }

    // Five wrong passwords from each of four addresses (127.0.0.2 to .5):
    // the account is locked for every client it does not trust.
    void lockByStrangers(const char* round)
    {
        for (const char* stranger : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
            for (int i = 1; i <= 5; ++i)
                expectWrong(loginFrom(stranger, QStringLiteral("%1-%2").arg(QLatin1String(round)).arg(i)));
        }
    }

    // Logins from `source`, one with each block, sent at once; each one's
    // error code and how long its answer took in milliseconds: woken by the
    // answers' bytes rather than at a poll's step, so that the times are
    // the stand-in's own.
    QList<std::pair<int, double>> timedLoginsFrom(const QByteArray& source, const QString& phone,
                                                  const QStringList& blocks)
    {
        std::vector<std::unique_ptr<RawConnection>> connections;
        for (qsizetype i = 0; i < blocks.size(); ++i)
            connections.push_back(std::make_unique<RawConnection>(backend().port(), true, source.constData()));
        QElapsedTimer clock;
        clock.start();
        for (qsizetype i = 0; i < blocks.size(); ++i)
            connections[i]->send(getRequest("/User/LoginExt", loginFormOf(blocks[i], phone)));
        QList<std::pair<int, double>> answers(blocks.size(), {0, -1.0});
        QTimer wake;
        wake.start(100);
        for (qsizetype waiting = blocks.size(); waiting > 0 && clock.elapsed() < kAnswerWaitMs;) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            for (qsizetype i = 0; i < blocks.size(); ++i) {
                RawAnswer answer;
                if (answers[i].second < 0 && (connections[i]->takeAnswer(&answer) || connections[i]->isClosed())) {
                    answers[i] = {ReplyEnvelope::error(answer.envelope), double(clock.nsecsElapsed()) / 1e6};
                    --waiting;
                }
            }
        }
        return answers;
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

// A password change ends the trust of the clients that logged in with the
// old password, but not of the client that changed it: through the
// strangers' lock only that one logs in.
TEST_F(PasswordLimits, aPasswordChangeLeavesOnlyTheChangingClientTrusted)
{
    const char* oldPhone = "127.0.0.7";
    ASSERT_EQ(ReplyEnvelope::status(loginFrom(oldPhone, QString::fromLatin1(kPassword))), 0);
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    ASSERT_EQ(ReplyEnvelope::status(changePassword(demoId(), QString::fromLatin1(kPassword), QStringLiteral("fresh1234"))), 0);

    lockByStrangers("after-change");
    expectLocked(loginFrom(oldPhone, QStringLiteral("fresh1234")));
    EXPECT_EQ(ReplyEnvelope::status(loginFrom("127.0.0.1", QStringLiteral("fresh1234"))), 0) << "the changing client";
}

// A reset by SMS code proves the phone: the client that reset is trusted
// with the new password (strangers do not lock it out before it logs in),
// and a client that logged in with the old one no longer is.
TEST_F(PasswordLimits, aResetByCodeTrustsTheClientThatResetOnly)
{
    const char* oldPhone = "127.0.0.7";
    const char* resetting = "127.0.0.8";
    ASSERT_EQ(ReplyEnvelope::status(loginFrom(oldPhone, QString::fromLatin1(kPassword))), 0);
    ASSERT_EQ(ReplyEnvelope::status(getFrom(resetting, backend().port(), "/User/GetVerifyCode",
                                            {{QStringLiteral("Phone"), QString::fromLatin1(kPhone)},
                                             {QStringLiteral("type"), QStringLiteral("2")}})),
              0);
    ASSERT_EQ(ReplyEnvelope::status(postFrom(resetting, backend().port(), "/User/ForgotPasswordExt",
                                             {{QStringLiteral("Phone"), QString::fromLatin1(kPhone)},
                                              {QStringLiteral("code"), lastSmsCode()},
                                              {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(QStringLiteral("fresh1234"))}})),
              0);

    lockByStrangers("after-reset");
    EXPECT_EQ(ReplyEnvelope::status(loginFrom(resetting, QStringLiteral("fresh1234"))), 0) << "the resetting client";
    expectLocked(loginFrom(oldPhone, QStringLiteral("fresh1234")));
}

// A block the key does not open is a wrong password like any other, on
// every road that checks one: it is answered as one, counts towards the
// lock, and once locked is refused as the right password is.
TEST_F(PasswordLimits, aBlockThatDoesNotOpenCountsAsAWrongPassword)
{
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    const struct {
        const char* road;
        int wrongCode;
        std::function<QJsonObject(const QString& block)> send;
    } roads[] = {
        {"login", 1004,
         [this](const QString& block) { return getFrom(kStranger, backend().port(), "/User/LoginExt", loginFormOf(block)); }},
        {"old password of a change", 1003,
         [this](const QString& block) { return changePasswordOf(demoId(), block, QStringLiteral("fresh1234")); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        for (int i = 0; i < PasswordGuard::kPerAccountAndClient.wrong; ++i)
            EXPECT_EQ(ReplyEnvelope::error(road.send(blockThatDoesNotOpen())), road.wrongCode) << i;
        expectLocked(road.send(Unity::encrypt_rsa_stringNSString(QString::fromLatin1(kPassword))));
        expectLocked(road.send(blockThatDoesNotOpen()));
        expectLocked(road.send(Unity::encrypt_rsa_stringNSString(QStringLiteral("another-guess"))));
    }
}

// Nor does it cost another time: unlocked, a block that does not open is
// answered when a wrong password is, the first time (checked) and when the
// same is sent again (known wrong). Medians of samples, the two kinds sent
// side by side (so that both meet the machine's load alike), each sample
// from a client of its own and spread over three accounts, so that none is
// locked by them.
TEST_F(PasswordLimits, aBlockThatDoesNotOpenTakesAWrongPasswordsTime)
{
    const QStringList phones{QString::fromLatin1(kPhone), QStringLiteral("13800000011"), QStringLiteral("13800000012")};
    for (const QString& phone : phones.mid(1))
        ASSERT_NE(backend().seedAccount(phone, kPassword, demoProfile()), 0);
    constexpr int kSamples = 18;
    QList<double> firstOpenless, firstWrong, againOpenless, againWrong;
    for (int i = 0; i < kSamples; ++i) {
        const QByteArray client = "127.0.0." + QByteArray::number(10 + i);
        // Each kind sent first in turn.
        QStringList blocks{blockThatDoesNotOpen(), Unity::encrypt_rsa_stringNSString(QStringLiteral("wrong-%1").arg(i))};
        if (i % 2)
            std::swap(blocks[0], blocks[1]);
        const int openless = i % 2;
        for (auto [toOpenless, toWrong] : {std::pair{&firstOpenless, &firstWrong}, std::pair{&againOpenless, &againWrong}}) {
            const QList<std::pair<int, double>> answers = timedLoginsFrom(client, phones[i % phones.size()], blocks);
            EXPECT_EQ(answers[0].first, 1004) << i;
            EXPECT_EQ(answers[1].first, 1004) << i;
            toOpenless->append(answers[openless].second);
            toWrong->append(answers[1 - openless].second);
        }
    }
    expectAlike(firstOpenless, firstWrong, 10, "first");
    expectAlike(againOpenless, againWrong, 10, "again");
}

// A new password in a block that does not open is judged as the password a
// block opened to random bytes would be: refused for its length or taken
// on to the code, the latter about one time in six, never always refused.
TEST_F(PasswordLimits, aNewPasswordInABlockThatDoesNotOpenIsJudgedAsAnyOpenedOne)
{
    constexpr int kBlocks = 100;
    int refusedForm = 0;
    int wrongCode = 0;
    for (int i = 0; i < kBlocks; ++i) {
        const QJsonObject answer = post("/User/CheckVerifyCodeExt", {{QStringLiteral("phone"), QStringLiteral("13900000009")},
                                                                     {QStringLiteral("code"), QStringLiteral("123456")},
                                                                     {QStringLiteral("pwd"), blockThatDoesNotOpen()}});
        refusedForm += ReplyEnvelope::error(answer) == ErrorCode::WrongPasswordForm;
        wrongCode += ReplyEnvelope::error(answer) == ErrorCode::WrongCode;
    }
    EXPECT_EQ(refusedForm + wrongCode, kBlocks);
    EXPECT_GT(refusedForm, 0);
    EXPECT_GT(wrongCode, 0);
}
