// The app's own client code (request layer, password encryption, envelope
// and record parsing) against the stand-in backend.
#include "StandinFixture.h"

#include "support/RequestWatch.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Keychain.h"
#include "platform/PlatformClock.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

namespace {

// A weighing as the app uploads it: texts in "%f" form.
QVariantMap weighing(qint64 userId, double weight, double impedance)
{
    // Builds the upload form. userid is the decimal id, and Weight uses "%f", so 70.0 becomes
    // "70.000000". ut reads the session's token when this is called, so the form carries whatever
    // token the session holds at that moment.
    QVariantMap parameters{{QStringLiteral("userid"), QString::number(userId)},
                           {QStringLiteral("Weight"), QString::asprintf("%f", weight)},
                           {QStringLiteral("ut"), Session::instance()->token()}};
    // All ten impedance keys get the same text, for example "480.000000" each for 480.0. Passing
    // 0.0 sets all ten to "0.000000", which the abnormal-result test relies on.
    for (const char* key : {"R10", "R11", "R12", "R13", "R14", "R20", "R21", "R22", "R23", "R24"})
        parameters.insert(QString::fromLatin1(key), QString::asprintf("%f", impedance));
    return parameters;
}

// Returns the envelope's "data" member as an object. A missing or null "data" comes back as an
// empty object, so tests that expect no record check value("data").isNull() on the raw answer
// instead.
QJsonObject dataOf(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("data")).toObject();
}

} // namespace

class StandinClientTest : public StandinFixture {
protected:
    // The main screen's raw pointer was handed to AppScreens::setMainScreen, so the screen is
    // destroyed before the base fixture's teardown runs.
    void TearDown() override
    {
        m_main.reset();
        StandinFixture::TearDown();
    }

    // A login as the app keeps it: the session, the credentials for the
    // silent re-login and the main screen that a refused one logs out.
    void logInAsTheApp()
    {
        // An ASSERT inside this void helper returns only from the helper. The calling test keeps
        // running after a failed login here.
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
        // setObject takes the value first and the key second: the phone is stored under
        // USER_LOGIN_TELNUMBER.
        UserDefaults::standard().setObject(QString::fromLatin1(kPhone), QString::fromLatin1(USER_LOGIN_TELNUMBER));
        // Stores the encrypted form of the password, the same form the tests send as pwd to
        // /User/LoginExt. The silent re-login uses this stored copy, so after a password change
        // elsewhere it holds the stale one.
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD),
                          Unity::encrypt_rsa_stringNSString(QString::fromLatin1(kPassword)));
        // The login marker reads "1" while logged in. The tests later expect it still "1" after a
        // renewed token and "0" after a refused re-login.
        UserDefaults::standard().setObject(QStringLiteral("1"), Unity::loginMarkerKey());
        Session::instance()->setCurrentID(QString::number(demoId()));
        // m_main stays null until this helper runs. Only tests that call it may use
        // fetchLastRecordThroughTheHelper, which passes m_main as the requesting screen.
        m_main = std::make_unique<AllControlViewController>();
        AppScreens::setMainScreen(m_main.get());
    }

    // The latest record through a request that outlives its screen, which
    // handles status 3 with the silent re-login; false when the caller heard
    // nothing in time.
    bool fetchLastRecordThroughTheHelper(QJsonObject* answer)
    {
        // heard becomes true if either callback runs, the success one or the failure one. It stays
        // false only when the request ends without calling back.
        bool heard = false;
        // Both callbacks capture a copy of the watch's token as held, used for nothing else. The
        // wait below then ends on watch.released() instead of on a callback having run.
        RequestWatch watch;
        ScreenRequest::Options options = ScreenRequest::outliving(QStringLiteral("正在加载，请稍候..."));
        // A failure delivered to the caller counts as heard. A false return therefore means
        // silence, which is what the refused re-login tests expect.
        options.failed = [&heard, held = watch.token()](const RequestError&) { heard = true; };
        // Posts to the full backend URL for the demo user's latest record. *answer is written only
        // on success, so on silence the caller's object keeps its prior contents.
        ScreenRequest::get(
            m_main.get(), backend().baseURL() + QStringLiteral("/MeasureRecord/GetLastByUserId"),
            {{QStringLiteral("userid"), QString::number(demoId())}},
            [&heard, answer, held = watch.token()](const QJsonObject& json) {
                *answer = json;
                heard = true;
            },
            std::move(options));
        // EXPECT rather than ASSERT, so a timeout after kAnswerWaitMs is recorded and heard is
        // still returned to the test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return watch.released(); }, kAnswerWaitMs));
        return heard;
    }

    // Counts console lines that contain text. "status 1" also matches "status 1 error 1004", so
    // the counts include lines with an error suffix.
    int consoleCount(const QString& text) const { return int(console().filter(text).size()); }

    // A direct fixture request, outside ScreenRequest, so an expired token comes back as a plain
    // envelope with no re-login.
    QJsonObject lastRecord()
    {
        return get("/MeasureRecord/GetLastByUserId", {{QStringLiteral("userid"), QString::number(demoId())}});
    }

    std::unique_ptr<AllControlViewController> m_main;
};

TEST_F(StandinClientTest, loginAnswersTheAccountAndATokenThatTheRecordsRead)
{
    const QJsonObject answer = login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword));
    ASSERT_EQ(ReplyEnvelope::status(answer), 0);
    // The token sits at the envelope's top level, beside "data" rather than inside it.
    EXPECT_FALSE(answer.value(QStringLiteral("token")).toString().isEmpty());
    const QJsonObject data = dataOf(answer);
    EXPECT_TRUE(data.value(QStringLiteral("familystatus")).isDouble());
    // Each key's presence is checked separately, and a failure prints the missing key.
    for (const char* key : {"id", "username", "birthdate", "cycle", "gender", "headimg", "height", "weightinitial",
                            "lenarm", "weight", "lenbust", "lencalf", "lenhip", "lenthigh", "lenwaist", "usertype",
                            "weightgoal", "phone"})
        EXPECT_TRUE(data.contains(QLatin1String(key))) << key;

    UserInfoDetailModel user;
    user.parseDataFromDataDict(data, true);
    EXPECT_EQ(user.user_id(), QString::number(demoId()));
    EXPECT_EQ(user.user_name(), QStringLiteral("演示用户"));
    EXPECT_EQ(user.user_gender(), QStringLiteral("1"));
    EXPECT_EQ(user.user_stature(), QStringLiteral("175"));
    EXPECT_EQ(user.user_phone(), QString::fromLatin1(kPhone));
    // Only the date part is fixed. The birth date is an ISO date-time whose time part is not
    // checked.
    EXPECT_TRUE(user.user_birthDay().startsWith(QStringLiteral("1990-01-20T")));

    // A wrong password is the login's failure status 1 with a message.
    const QJsonObject refused = login(QString::fromLatin1(kPhone), QStringLiteral("wrong-pass"));
    // A refused login is status 1, not the expired-token status, so ScreenRequest's re-login path
    // does not apply to it.
    EXPECT_EQ(ReplyEnvelope::status(refused), 1);
    EXPECT_FALSE(ReplyEnvelope::errorMessage(refused).isEmpty());
}

TEST_F(StandinClientTest, aTokenThatExpiresMidSessionIsRenewedBySilentReLogin)
{
    logInAsTheApp();
    const QString firstToken = Session::instance()->token();
    // Moves the clock one second past the token lifetime, in milliseconds: (kTokenLifetimeSeconds
    // + 1) * 1000.
    PlatformClock::instance().advance((kTokenLifetimeSeconds + 1) * 1000);

    QJsonObject answer;
    ASSERT_TRUE(fetchLastRecordThroughTheHelper(&answer));
    EXPECT_EQ(ReplyEnvelope::status(answer), 0);
    // The silent re-login stored a new token in the session.
    EXPECT_NE(Session::instance()->token(), firstToken);
    EXPECT_EQ(UserDefaults::standard().stringForKey(Unity::loginMarkerKey()), QStringLiteral("1"));
    // Expired once, renewed by one re-login, then repeated with success.
    EXPECT_EQ(consoleCount(QStringLiteral("GET /MeasureRecord/GetLastByUserId -> 200 status 3")), 1);
    // Two successful logins in all: the one in logInAsTheApp and the single silent re-login.
    EXPECT_EQ(consoleCount(QStringLiteral("GET /User/LoginExt -> 200 status 0")), 2);
    EXPECT_EQ(consoleCount(QStringLiteral("GET /MeasureRecord/GetLastByUserId -> 200 status 0")), 1);
}

TEST_F(StandinClientTest, reLoginIsRefusedAfterThePasswordChangedElsewhere)
{
    logInAsTheApp();
    const QString thisPhonesToken = Session::instance()->token();

    // Another phone logs in and changes the password.
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    // Both the old and the new password go in the same encrypted form the app uses.
    const QJsonObject changed = post("/User/ChangePasswordExt",
                                     {{QStringLiteral("Oldpwd"), Unity::encrypt_rsa_stringNSString(QString::fromLatin1(kPassword))},
                                      {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(QStringLiteral("newpass789"))},
                                      {QStringLiteral("Userid"), QString::number(demoId())}});
    ASSERT_EQ(ReplyEnvelope::status(changed), 0);

    // This phone's session is over and its stored password no longer works:
    // the caller hears nothing and the local session ends.
    Session::instance()->setToken(thisPhonesToken);
    QJsonObject answer;
    // The re-login with the stored old password fails, and neither callback runs.
    EXPECT_FALSE(fetchLastRecordThroughTheHelper(&answer));
    // Exactly one refused re-login. The earlier logins were all status 0 and do not match.
    EXPECT_EQ(consoleCount(QStringLiteral("GET /User/LoginExt -> 200 status 1")), 1);
    // The refused re-login logged the app out locally, so the marker flipped from "1" to "0".
    EXPECT_EQ(UserDefaults::standard().stringForKey(Unity::loginMarkerKey()), QStringLiteral("0"));
    // The new password is still accepted after the refused re-login.
    EXPECT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QStringLiteral("newpass789"))), 0);

    // A wrong old password is error 1003.
    const QJsonObject wrongOld = post("/User/ChangePasswordExt",
                                      {{QStringLiteral("Oldpwd"), Unity::encrypt_rsa_stringNSString(QString::fromLatin1(kPassword))},
                                       {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(QStringLiteral("other7890"))},
                                       {QStringLiteral("Userid"), QString::number(demoId())}});
    // The old password sent here is kPassword, which stopped matching once it was changed to
    // newpass789.
    EXPECT_EQ(ReplyEnvelope::error(wrongOld), 1003);
}

// Each request that finds its session expired re-logs in with the stored
// password; a stale one is refused each time, yet never locks the owner
// out of the new password.
TEST_F(StandinClientTest, reLoginsWithAStalePasswordDoNotLockTheOwnerOut)
{
    logInAsTheApp();
    const QString thisPhonesToken = Session::instance()->token();
    // Another phone changes the password.
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    ASSERT_EQ(ReplyEnvelope::status(post("/User/ChangePasswordExt",
                                         {{QStringLiteral("Oldpwd"), Unity::encrypt_rsa_stringNSString(QString::fromLatin1(kPassword))},
                                          {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(QStringLiteral("newpass789"))},
                                          {QStringLiteral("Userid"), QString::number(demoId())}})),
              0);

    // Each round restores the stale token, so every request meets status 3 and tries its own
    // re-login with the stale stored password.
    for (int i = 0; i < 6; ++i) {
        Session::instance()->setToken(thisPhonesToken);
        QJsonObject answer;
        EXPECT_FALSE(fetchLastRecordThroughTheHelper(&answer)) << i;
    }
    // One refused re-login per round, six in all, each with error 1004.
    EXPECT_EQ(consoleCount(QStringLiteral("GET /User/LoginExt -> 200 status 1 error 1004")), 6);
    // Six refusals in a row still leave the new password usable: no lockout.
    EXPECT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QStringLiteral("newpass789"))), 0);
}

TEST_F(StandinClientTest, anUploadAnswersTheWholeRecordAndBecomesTheLatest)
{
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    // Before any upload the demo user has no latest record: "data" is null.
    EXPECT_TRUE(lastRecord().value(QStringLiteral("data")).isNull());

    const QJsonObject answer = post("/User/UserDataUploadNew", weighing(demoId(), 70.0, 480.0));
    ASSERT_EQ(ReplyEnvelope::status(answer), 0);
    UserBodyTestInfoModel record;
    // Parses the upload's answer, which carries the full stored record.
    record.parseDataFromDataDict(dataOf(answer));
    for (const auto& field : UserBodyTestInfoModel::fields())
        EXPECT_NE(record.*field.member, QStringLiteral("(null)")) << field.name;
    // The weight comes back as "70", not the uploaded "70.000000".
    EXPECT_EQ(record.user_weight(), QStringLiteral("70"));
    EXPECT_EQ(record.user_id(), QString::number(demoId()));
    EXPECT_EQ(record.user_gender(), QStringLiteral("1"));
    EXPECT_EQ(record.user_height(), QStringLiteral("175"));
    EXPECT_TRUE(record.user_testTime().contains(QLatin1Char('T')));
    // bodyfatrate_con holds JSON text. A caption and a six-character color must parse out of it.
    const QJsonObject judgement = QJsonDocument::fromJson(record.user_bodyfatrate_con().toUtf8()).object();
    EXPECT_FALSE(judgement.value(QStringLiteral("caption")).toString().isEmpty());
    EXPECT_EQ(judgement.value(QStringLiteral("color")).toString().size(), 6);
    // toInt gives 0 for non-numeric text, which also fails the 1..9 range.
    const int bodyType = record.user_bodytype().toInt();
    EXPECT_TRUE(bodyType >= 1 && bodyType <= 9);

    // The upload's record is now the one GetLastByUserId returns.
    EXPECT_EQ(dataOf(lastRecord()).value(QStringLiteral("id")), dataOf(answer).value(QStringLiteral("id")));
    // The lowercase path is sent as written. One page of up to ten holds the single upload.
    const QJsonObject page = get("/measurerecord/getpagelist", {{QStringLiteral("userid"), QString::number(demoId())},
                                                                {QStringLiteral("pagesize"), QStringLiteral("10")},
                                                                {QStringLiteral("currentpage"), QStringLiteral("1")}});
    EXPECT_EQ(dataOf(page).value(QStringLiteral("items")).toArray().size(), 1);
}

TEST_F(StandinClientTest, anAbnormalResultIsError1420WithTheRecordUntilTheUserKeepsIt)
{
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    // Bare feet off the electrodes: no impedance a person can have.
    const QJsonObject answer = post("/User/UserDataUploadNew", weighing(demoId(), 70.0, 0.0));
    // An abnormal result is status 1 with error 1420.
    EXPECT_EQ(ReplyEnvelope::status(answer), 1);
    ASSERT_EQ(ReplyEnvelope::error(answer), 1420);
    // For error 1420 the computed record is carried in error_message as an object, not as a
    // message text.
    const QJsonObject record = answer.value(QStringLiteral("error_message")).toObject();
    ASSERT_TRUE(record.value(QStringLiteral("id")).isDouble());
    EXPECT_TRUE(record.value(QStringLiteral("bodyfatrate")).isDouble());
    EXPECT_TRUE(record.value(QStringLiteral("weight_con")).isObject());
    // The abnormal record is not the latest until it is kept.
    EXPECT_TRUE(lastRecord().value(QStringLiteral("data")).isNull());

    // Keeping it on the abnormal card confirms it, with the period mark.
    const QJsonObject kept = post("/User/UpdateRecordStatus",
                                  {{QStringLiteral("recordId"), QString::number(record.value(QStringLiteral("id")).toInteger())},
                                   {QStringLiteral("isValid"), QStringLiteral("1")},
                                   {QStringLiteral("isMenstruation"), QStringLiteral("1")}});
    ASSERT_EQ(ReplyEnvelope::status(kept), 0);
    const QJsonObject latest = dataOf(lastRecord());
    EXPECT_EQ(latest.value(QStringLiteral("id")), record.value(QStringLiteral("id")));
    EXPECT_EQ(latest.value(QStringLiteral("ismenstruation")).toInt(), 1);
}

TEST_F(StandinClientTest, callsAboutAnotherUserAnswerTheCodesTheAppHandles)
{
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    ProfileUpdate profile{QStringLiteral("其他人"), QDate(1985, 5, 5), 2, 160};
    // seedAccount returns the new account's id, and 0 means seeding failed.
    const qint64 stranger = backend().seedAccount(QStringLiteral("13900000000"), "another123", profile);
    ASSERT_NE(stranger, 0);

    const struct {
        qint64 userId;
        int error;
    } cases[] = {{stranger + 1000, 1002}, {stranger, 2003}};
    for (const auto& c : cases) {
        // Each case is checked on three calls: the upload, GetById and GetLastByUserId.
        EXPECT_EQ(ReplyEnvelope::error(post("/User/UserDataUploadNew", weighing(c.userId, 60.0, 500.0))), c.error);
        EXPECT_EQ(ReplyEnvelope::error(get("/User/GetById", {{QStringLiteral("Id"), QString::number(c.userId)}})),
                  c.error);
        EXPECT_EQ(ReplyEnvelope::error(get("/MeasureRecord/GetLastByUserId", {{QStringLiteral("userid"), QString::number(c.userId)}})),
                  c.error);
    }
}

TEST_F(StandinClientTest, aNewPhoneRegistersAndResetsItsPasswordWithCodesFromTheConsole)
{
    const QString phone = QStringLiteral("13700000000");
    // A type 1 code for a phone that already has an account is refused with 1011.
    EXPECT_EQ(ReplyEnvelope::error(get("/User/GetVerifyCode", {{QStringLiteral("Phone"), QString::fromLatin1(kPhone)},
                                                               {QStringLiteral("type"), QStringLiteral("1")}})),
              1011);

    ASSERT_EQ(ReplyEnvelope::status(get("/User/GetVerifyCode", {{QStringLiteral("Phone"), phone}, {QStringLiteral("type"), QStringLiteral("1")}})), 0);
    const QString code = lastSmsCode();
    ASSERT_EQ(code.size(), 6);
    // Checking the code also sets the first password, so the account can log in from here on.
    const QJsonObject checked = post("/User/CheckVerifyCodeExt",
                                     {{QStringLiteral("phone"), phone},
                                      {QStringLiteral("code"), code},
                                      {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(QStringLiteral("first1234"))}});
    ASSERT_EQ(ReplyEnvelope::status(checked), 0);
    // Until step 2 the account logs in without a name.
    EXPECT_EQ(dataOf(login(phone, QStringLiteral("first1234"))).value(QStringLiteral("username")).toString(), QString());

    // Step 2 fills in the profile and answers with a token of its own.
    const QJsonObject added = post("/User/Add", registrationForm(phone, QStringLiteral("新用户_1")));
    ASSERT_EQ(ReplyEnvelope::status(added), 0);
    EXPECT_FALSE(added.value(QStringLiteral("token")).toString().isEmpty());
    EXPECT_TRUE(dataOf(added).value(QStringLiteral("birthdate")).toString().startsWith(QStringLiteral("2001-03-05")));

    // A number gets one code a minute.
    PlatformClock::instance().advance(61 * 1000);
    // After 61 seconds the one-a-minute limit allows a type 2 code for the same number.
    ASSERT_EQ(ReplyEnvelope::status(get("/User/GetVerifyCode", {{QStringLiteral("Phone"), phone}, {QStringLiteral("type"), QStringLiteral("2")}})), 0);
    const QVariantMap reset{{QStringLiteral("Phone"), phone},
                            {QStringLiteral("code"), lastSmsCode()},
                            {QStringLiteral("pwd"), Unity::encrypt_rsa_stringNSString(QStringLiteral("second1234"))}};
    EXPECT_EQ(ReplyEnvelope::status(post("/User/ForgotPasswordExt", reset)), 0);
    // A code works once.
    EXPECT_EQ(ReplyEnvelope::error(post("/User/ForgotPasswordExt", reset)), 1006);
    // The password from registration stopped working after the reset.
    EXPECT_EQ(ReplyEnvelope::status(login(phone, QStringLiteral("first1234"))), 1);
    EXPECT_EQ(ReplyEnvelope::status(login(phone, QStringLiteral("second1234"))), 0);
}

TEST_F(StandinClientTest, theConsoleNeverShowsPasswordsOrTokens)
{
    // The encrypted password is kept so its text can be searched for in the console below.
    const QString form = Unity::encrypt_rsa_stringNSString(QString::fromLatin1(kPassword));
    get("/User/LoginExt", {{QStringLiteral("phone"), QString::fromLatin1(kPhone)}, {QStringLiteral("pwd"), form}});
    const QJsonObject answer = login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword));
    const QString token = answer.value(QStringLiteral("token")).toString();
    ASSERT_FALSE(token.isEmpty());
    post("/User/UserDataUploadNew", weighing(demoId(), 70.0, 480.0));
    post("/User/Logout", {});
    // A non-empty console keeps the loop below from passing with nothing to check.
    ASSERT_FALSE(console().isEmpty());
    for (const QString& line : console()) {
        EXPECT_FALSE(line.contains(token)) << qPrintable(line);
        EXPECT_FALSE(line.contains(QLatin1String(kPassword))) << qPrintable(line);
        // Searches for the first 24 characters of the encrypted form, so a cut-off echo of it is
        // caught as well.
        EXPECT_FALSE(line.contains(form.left(24))) << qPrintable(line);
    }
    // The logged-out token is not accepted any more.
    EXPECT_EQ(ReplyEnvelope::status(lastRecord()), ReplyEnvelope::kTokenExpired);
}

// What the two measurement calls refuse: an error envelope with a message,
// and nothing stored or changed.
TEST_F(StandinClientTest, refusedUploadsAndConfirmationsStoreNothing)
{
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    ProfileUpdate profile{QStringLiteral("其他人"), QDate(1985, 5, 5), 2, 160};
    const qint64 stranger = backend().seedAccount(QStringLiteral("13900000000"), "another123", profile);
    ASSERT_NE(stranger, 0);
    // Gives the stranger one record. The checks below expect it to stay not valid and without the
    // period mark.
    const qint64 strangersRecord = backend().store().addRecord(stranger, QDateTime::currentDateTime(), false, {});
    ASSERT_NE(strangersRecord, 0);

    // A null QString removes the key, while any other value overwrites it. An empty but non-null
    // text would be sent as an empty value.
    const auto upload = [&](const QString& key, const QString& value) {
        QVariantMap parameters = weighing(demoId(), 70.0, 480.0);
        if (value.isNull())
            parameters.remove(key);
        else
            parameters.insert(key, value);
        return post("/User/UserDataUploadNew", parameters);
    };
    // Confirms the given record id with isValid 1 and isMenstruation 1, like keeping an abnormal
    // card.
    const auto keep = [&](const QString& recordId) {
        return post("/User/UpdateRecordStatus", {{QStringLiteral("recordId"), recordId},
                                                 {QStringLiteral("isValid"), QStringLiteral("1")},
                                                 {QStringLiteral("isMenstruation"), QStringLiteral("1")}});
    };
    const struct {
        const char* what;
        std::function<QJsonObject()> call;
        int error;
    } cases[] = {
        {"an impedance missing", [&] { return upload(QStringLiteral("R12"), QString()); }, 1001},
        {"an impedance not a number", [&] { return upload(QStringLiteral("R23"), QStringLiteral("4x0")); }, 1001},
        {"the weight missing", [&] { return upload(QStringLiteral("Weight"), QString()); }, 1001},
        {"a record id not a number", [&] { return keep(QStringLiteral("12 OR 1=1")); }, 1001},
        {"an unknown record", [&] { return keep(QString::number(strangersRecord + 1000)); }, 1008},
        {"another user's record", [&] { return keep(QString::number(strangersRecord)); }, 2003},
    };
    // SCOPED_TRACE names the case in any failure inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject answer = c.call();
        EXPECT_NE(ReplyEnvelope::status(answer), 0);
        EXPECT_EQ(ReplyEnvelope::error(answer), c.error);
        // Every refusal carries a non-empty message beside its code.
        EXPECT_FALSE(ReplyEnvelope::errorMessage(answer).isEmpty());
    }
    // None of the refused calls left a latest record for the demo user.
    EXPECT_TRUE(lastRecord().value(QStringLiteral("data")).isNull());
    // Keeping another user's record was refused without changing its flags.
    EXPECT_FALSE(backend().store().record(strangersRecord)->valid);
    EXPECT_FALSE(backend().store().record(strangersRecord)->menstruation);

    // A profile without a height cannot be computed: said so, nothing kept.
    ASSERT_TRUE(backend().store().setProfile(demoId(), ProfileUpdate{QStringLiteral("演示用户"), QDate(1990, 1, 20), 1, 0}));
    // Setting Weight to the text it already has makes this a plain upload, which now meets a
    // profile with height 0.
    const QJsonObject incomplete = upload(QStringLiteral("Weight"), QStringLiteral("70.000000"));
    EXPECT_EQ(ReplyEnvelope::error(incomplete), 1005);
    EXPECT_EQ(ReplyEnvelope::errorMessage(incomplete), QStringLiteral("请先完善个人资料！"));
    // total starts at -1 so that the value written by validRecords can be told apart.
    int total = -1;
    EXPECT_TRUE(backend().store().validRecords(demoId(), 10, 1, &total).isEmpty());
    // Checks the id right after the stranger's record, where this upload's own record would sit.
    // The check makes sure no record was kept there.
    EXPECT_EQ(backend().store().record(strangersRecord + 1).has_value(), false) << "no pending record either";

    // An expired session: status 3, nothing kept.
    ASSERT_TRUE(backend().store().setProfile(demoId(), demoProfile()));
    PlatformClock::instance().advance((kTokenLifetimeSeconds + 1) * 1000);
    // The token expired one second ago, so the upload gets status 3. These fixture calls do not
    // re-login.
    EXPECT_EQ(ReplyEnvelope::status(upload(QStringLiteral("Weight"), QStringLiteral("70.000000"))), 3);
    EXPECT_FALSE(backend().store().record(strangersRecord + 1).has_value());
}
