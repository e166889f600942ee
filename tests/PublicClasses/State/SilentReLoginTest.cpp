/*
 * Drives screen requests against a scripted backend to check the silent re-login: a request
 * answered with status 3 triggers a login with the stored phone number and password, and once that
 * login succeeds the new token and user data are stored and the request is sent once more. SetUp
 * restores a remembered login (phone, login id, version-keyed marker, encrypted password, token
 * "0") and installs the main screen every request starts on. Calls counts what reaches a request's
 * caller, and the tests check overlays, alerts, headers and parameters, the log-out after a
 * refused login, retries after a dropped login and which observer of the re-login notice is
 * removed.
 */
#include "support/BackendTestCase.h"
#include "support/DevKeys.h"
#include "support/LogCapture.h"
#include "support/RequestWatch.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AlertView.h"
#include "platform/AppInfo.h"
#include "platform/Keychain.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>
#include <QTest>

namespace {

const QString kPhone = QStringLiteral("13800000000");
// Login requests are scripted and counted by this path.
const QString kLoginPath = QString::fromLatin1(BackendPath::User_LoginExt);
const QString kLoading = QStringLiteral("正在加载，请稍候...");
const QString kNetworkFailed = QStringLiteral("网络请求失败，请检查您的网络设置！");

// A successful login reply with the new token; with usertype "1" and familystatus 2 the first test
// expects both isHaveAdminister and isFamilyManager to be set afterwards.
QJsonObject loginAnswer(const QString& token)
{
    return {
        {QStringLiteral("status"), 0},
        {QStringLiteral("token"), token},
        {QStringLiteral("data"),
         QJsonObject{{QStringLiteral("id"), 1024},
                     {QStringLiteral("username"), QStringLiteral("张三")},
                     {QStringLiteral("usertype"), QStringLiteral("1")},
                     {QStringLiteral("familystatus"), 2}}},
    };
}

// The marker key ends in the app's short version, so a marker stored under another version's key
// is not read here.
QString loginMarkerKey()
{
    return QStringLiteral("APP_LOGIN_SUCESS_SVAE_MSG") + AppInfo::shortVersionString();
}

QString defaultsValue(const char* key)
{
    return UserDefaults::standard().stringForKey(QString::fromLatin1(key));
}

// What reached the caller of one request that outlives its screen.
struct Calls {
    int successes = 0;
    int failures = 0;
    RequestWatch watch;
    ScreenRequest::OnAnswer success()
    {
        return [this, held = watch.token()](const QJsonObject&) { ++successes; };
    }
    ScreenRequest::Options options(const QString& loading)
    {
        // Only the failure callback is added to the outliving options; the loading text is the one
        // shown in the overlay.
        ScreenRequest::Options options = ScreenRequest::outliving(loading);
        options.failed = [this, held = watch.token()](const RequestError&) { ++failures; };
        return options;
    }
};

class SilentReLoginTest : public UiBackendTestCase {
protected:
    void SetUp() override
    {
        UiBackendTestCase::SetUp();
        // A restored launch of a remembered login.
        m_storedPassword = Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123"));
        UserDefaults::standard().setObject(kPhone, QString::fromLatin1(USER_LOGIN_TELNUMBER));
        UserDefaults::standard().setObject(QStringLiteral("1024"), QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));
        UserDefaults::standard().setObject(QStringLiteral("1"), loginMarkerKey());
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), m_storedPassword);
        // Token "0" is what the first test expects in the ut header of the original send.
        Session::instance()->setToken(QStringLiteral("0"));
        Session::instance()->setCurrentLoginID(QStringLiteral("1024"));
        Session::instance()->setCurrentID(QStringLiteral("77"));
        Session::instance()->setSelectedUserIdArr({QStringLiteral("77")});
        // m_main is reset in TearDown before the base teardown, so the screen is gone before the
        // fixture's own cleanup runs.
        m_main = std::make_unique<AllControlViewController>();
        AppScreens::setMainScreen(m_main.get());
    }
    void TearDown() override
    {
        m_main.reset();
        UiBackendTestCase::TearDown();
    }

    // The loading overlay is found by LoadingView::kTag in the window; nullptr means none is
    // shown.
    QWidget* overlay() const { return ViewTags::viewWithTag(window(), LoadingView::kTag); }
    static QStringList alertMessages()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages.append(alert->message());
        return messages;
    }
    // Lets the answers that are still on their way arrive.
    static void settle(int ms = 150) { QTest::qWait(ms); }

    QString m_storedPassword;
    std::unique_ptr<AllControlViewController> m_main;
};

TEST_F(SilentReLoginTest, aGetAnsweredThreeRepeatsWithTheNewTokenAfterTheReLogin)
{
    const QString path = NetworkURLManager::getUserTestHistoryListURL().path();
    QPointer<QWidget> overlayAtRepeat;
    // Replies for one path are served in the order they are scripted: first status 3, then status
    // 0 with an empty array.
    backend().on(path, StubReply::envelope(3));
    // The second handler also notes which overlay is up when the repeat arrives.
    backend().on(path, [&](const RecordedRequest&) {
        overlayAtRepeat = overlay();
        return StubReply::envelope(0, QJsonArray());
    });
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));

    LogCapture log;
    Calls calls;
    const QVariantMap parameters{{QStringLiteral("userid"), QStringLiteral("77")},
                                 {QStringLiteral("pagesize"), QStringLiteral("10")}};
    ScreenRequest::get(m_main.get(), NetworkURLManager::getUserTestHistoryListURL().toString(), parameters,
                       calls.success(), calls.options(kLoading));
    // The overlay must exist right after the call, before any answer has come.
    const QPointer<QWidget> firstOverlay = overlay();
    ASSERT_TRUE(firstOverlay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.successes > 0; }, 5000));
    // Settling after the first success gives any extra repeat or callback time to show up in the
    // counts below.
    settle();

    EXPECT_EQ(calls.successes, 1);
    EXPECT_EQ(calls.failures, 0);
    EXPECT_TRUE(alertMessages().isEmpty());
    // The repeat showed no second overlay; its answer took the first one away.
    EXPECT_EQ(overlayAtRepeat.data(), firstOverlay.data());
    EXPECT_EQ(overlay(), nullptr);

    // Exactly two sends, original and repeat, with the same query; the ut header changes from
    // SetUp's "0" to the login's "tok-new".
    const auto sends = backend().requestsTo(path);
    ASSERT_EQ(sends.size(), 2);
    EXPECT_EQ(sends[1].method, QStringLiteral("GET"));
    EXPECT_EQ(sends[1].query, sends[0].query);
    EXPECT_EQ(sends[0].header("ut"), QByteArray("0"));
    EXPECT_EQ(sends[1].header("ut"), QByteArray("tok-new"));

    const auto logins = backend().requestsTo(kLoginPath);
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].method, QStringLiteral("GET"));
    EXPECT_EQ(logins[0].queryValue(QStringLiteral("phone")), kPhone);
    // The stored form is longer than 16 characters, so it is taken as already encrypted and sent
    // as it is, as the stored-password test traces.
    EXPECT_EQ(logins[0].queryValue(QStringLiteral("pwd")), m_storedPassword);

    EXPECT_EQ(defaultsValue(APP_LOGIN_USER_CURRENT_LOGIN_ID), QStringLiteral("1024"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(loginMarkerKey()), QStringLiteral("1"));
    EXPECT_EQ(Session::instance()->token(), QStringLiteral("tok-new"));
    EXPECT_EQ(Session::instance()->currentLoginID(), QStringLiteral("1024"));
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("77"));
    EXPECT_TRUE(Session::instance()->isHaveAdminister());
    EXPECT_TRUE(Session::instance()->isFamilyManager());
    // The user data of the login answer is also written to the local store under id 1024.
    const auto stored = CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("1024"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->user_name(), QStringLiteral("张三"));

    // Neither the password form nor a token reaches a log line.
    for (const QString& line : log.lines()) {
        // Matching the first 40 characters catches a log line that holds even a prefix of the
        // encrypted password.
        EXPECT_FALSE(line.contains(m_storedPassword.left(40))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("tok-new"))) << line.toStdString();
    }

    // The request is done: a later re-login does not send it again.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(RE_LOGIN_NOTIFY_NAME));
    settle();
    // The count stays at 2, so the finished request no longer answers re-login notices.
    EXPECT_EQ(backend().countTo(path), 2);
}

// A login answered with status 1 logs out, which sets the marker and the login id to "0" and
// clears the selected users, yet keeps phone and password; the request calls neither callback and
// is not resent later.
TEST_F(SilentReLoginTest, aRefusedReLoginEndsTheSessionAndLeavesNoOverlay)
{
    const QString path = NetworkURLManager::getFamilyMembersListURL().path();
    backend().on(path, StubReply::envelope(3));
    backend().on(kLoginPath, StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("密码错误")));

    Calls calls;
    ScreenRequest::get(m_main.get(), NetworkURLManager::getFamilyMembersListURL().toString(), {}, calls.success(),
                       calls.options(kLoading));
    // Neither callback runs on this path, so the wait is on the watch instead.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.watch.released(); }, 5000));
    settle();

    // The log-out seam ran.
    EXPECT_EQ(UserDefaults::standard().stringForKey(loginMarkerKey()), QStringLiteral("0"));
    EXPECT_EQ(defaultsValue(APP_LOGIN_USER_CURRENT_LOGIN_ID), QStringLiteral("0"));
    EXPECT_TRUE(Session::instance()->selectedUserIdArr().isEmpty());
    // The stored credentials stay.
    EXPECT_EQ(defaultsValue(USER_LOGIN_TELNUMBER), kPhone);
    EXPECT_EQ(Keychain::item(QString::fromLatin1(USER_LOGIN_PASSWORD)), m_storedPassword);

    EXPECT_EQ(calls.successes + calls.failures, 0);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(alertMessages().isEmpty());
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(RE_LOGIN_NOTIFY_NAME));
    settle();
    // A single send: the re-login notice after the log-out does not repeat the request.
    EXPECT_EQ(backend().countTo(path), 1);
}

TEST_F(SilentReLoginTest, aReLoginFailingOnTheNetworkLetsTheRequestTryAgain)
{
    const QString path = QString::fromLatin1(BackendPath::Message_HasMessage);
    backend().on(path, StubReply::envelope(3));
    backend().on(path, StubReply::envelope(3));
    backend().on(path, StubReply::envelope(0, 1));
    // The connection drops until the request has tried again (Qt itself
    // resends a GET once on a dropped connection).
    backend().on(kLoginPath, [&](const RecordedRequest&) {
        return backend().countTo(path) < 2 ? StubReply::dropConnection()
                                           : StubReply::json(loginAnswer(QStringLiteral("tok-2")));
    });

    Calls calls;
    ScreenRequest::get(m_main.get(), BackendPath::urlString(BackendPath::Message_HasMessage), {}, calls.success(),
                       calls.options(kLoading));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.successes > 0; }, 5000));
    settle();

    // The failed re-login shows the network alert once but does not report a failure to the
    // caller.
    EXPECT_EQ(alertMessages(), QStringList{kNetworkFailed});
    // Tried again after the failed re-login, met 3 again, re-logged in, succeeded.
    EXPECT_EQ(backend().countTo(path), 3);
    EXPECT_EQ(calls.successes, 1);
    EXPECT_EQ(calls.failures, 0);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(Session::instance()->token(), QStringLiteral("tok-2"));
}

// Both posts meet status 3 before the delayed login answers, so two logins go out; each post must
// still be resent exactly once with its own form data.
TEST_F(SilentReLoginTest, twoPostsAnsweredThreeAtOnceAreEachSentAgainOnlyOnce)
{
    const QString path = NetworkURLManager::getPostTestValueToServerURL().path();
    backend().on(path, StubReply::envelope(3));
    backend().on(path, StubReply::envelope(3));
    backend().on(path, StubReply::envelope(0));
    // Both re-logins are under way before the first one is answered.
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))).after(200));

    Calls first;
    Calls second;
    const QString url = NetworkURLManager::getPostTestValueToServerURL().toString();
    ScreenRequest::post(m_main.get(), url, {{QStringLiteral("Weight"), QStringLiteral("60.1")}}, first.success(),
                        first.options(kLoading));
    ScreenRequest::post(m_main.get(), url, {{QStringLiteral("Weight"), QStringLiteral("70.2")}}, second.success(),
                        second.options(kLoading));
    // Waiting for two login requests proves both re-logins started before either was answered.
    ASSERT_TRUE(backend().waitForRequestsTo(kLoginPath, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.successes + second.successes == 2; }, 5000));
    // The longer settle covers the 200 ms login delay, so a second repeat of either post would be
    // counted.
    settle(400);

    EXPECT_EQ(first.successes, 1);
    EXPECT_EQ(second.successes, 1);
    QStringList weights;
    for (const RecordedRequest& request : backend().requestsTo(path))
        weights.append(request.formValue(QStringLiteral("Weight")));
    // After sorting, each weight appears twice, once for its original send and once for its single
    // repeat.
    weights.sort();
    EXPECT_EQ(weights, (QStringList{QStringLiteral("60.1"), QStringLiteral("60.1"), QStringLiteral("70.2"),
                                    QStringLiteral("70.2")}));
}

// One reply to the feedback post, with the alerts it must leave and how often each callback may
// run.
struct AnswerCase {
    const char* name;
    StubReply reply;
    QStringList alerts;
    int successes;
    int failures;
};

TEST_F(SilentReLoginTest, answersOtherThanThreeTakeTheOverlayAwayAndReportOnce)
{
    // Status 5 shows its message, while an empty message or a status sent as text falls back to
    // the generic request-failed alert with no callback; HTTP 500, even with a status 0 body, and
    // a dropped connection give the network alert and one failure.
    const AnswerCase cases[] = {
        {"status 0", StubReply::envelope(0), {}, 1, 0},
        {"status 5 with a message", StubReply::envelope(5, QJsonValue::Undefined, QStringLiteral("体重数据异常")),
         {QStringLiteral("体重数据异常")}, 0, 0},
        {"status 5 with an empty message", StubReply::envelope(5, QJsonValue::Undefined, QStringLiteral("")),
         {QStringLiteral("请求失败，请稍候再试！")}, 0, 0},
        {"status as text", StubReply::json({{QStringLiteral("status"), QStringLiteral("2")}}),
         {QStringLiteral("请求失败，请稍候再试！")}, 0, 0},
        {"HTTP 500", StubReply::raw(500, "application/json", R"({"status":0})"), {kNetworkFailed}, 0, 1},
        {"dropped connection", StubReply::dropConnection(), {kNetworkFailed}, 0, 1},
    };
    const QString path = QString::fromLatin1(BackendPath::FeedBack_Add);
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sees only its own reply, and alerts left by the previous case are closed by
        // their first button so alertMessages lists only this case's.
        backend().clearScripts();
        backend().on(path, c.reply);
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->clickButtonAtIndex(0);
        Calls calls;
        ScreenRequest::post(m_main.get(), BackendPath::urlString(BackendPath::FeedBack_Add),
                            {{QStringLiteral("content"), QStringLiteral("好")}}, calls.success(),
                            calls.options(kLoading));
        ASSERT_TRUE(overlay());
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls.watch.released(); }, 5000));
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_EQ(alertMessages(), c.alerts);
        EXPECT_EQ(calls.successes, c.successes);
        EXPECT_EQ(calls.failures, c.failures);
    }
    // No answer other than status 3 may start a login.
    EXPECT_EQ(backend().countTo(kLoginPath), 0);
}

// Stored values of up to 16 characters are treated as clear passwords and encrypted before
// sending; 17 or more are sent as they are.
TEST_F(SilentReLoginTest, aShortStoredPasswordIsEncryptedAndALongOneSentAsItIs)
{
    struct StoredCase {
        QString stored;
        bool sentAsItIs;
    };
    const StoredCase cases[] = {
        {QStringLiteral("abcdefgh12345678"), false}, // 16: a password in clear
        {QStringLiteral("abcdefgh123456789"), true}, // 17: taken as an encrypted form
        {m_storedPassword, true},
    };
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok"))));
    QObject waiting;
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        backend().clearRequests();
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), c.stored);
        // The QObject is the re-login's starter; here it only needs to live through the loop.
        Unity::reLoginTheApp(&waiting);
        ASSERT_TRUE(backend().waitForRequestsTo(kLoginPath, 1));
        const QString sent = backend().requests().first().queryValue(QStringLiteral("pwd"));
        if (c.sentAsItIs) {
            EXPECT_EQ(sent, c.stored);
        } else {
            EXPECT_EQ(sent.size(), 344);
            // The encrypted form has a fixed length and decrypts back to the stored bytes with the
            // development key.
            EXPECT_EQ(DevKeys::decrypt(sent), c.stored.toUtf8());
        }
        // The stored value itself is not rewritten.
        EXPECT_EQ(Keychain::item(QString::fromLatin1(USER_LOGIN_PASSWORD)), c.stored);
        // The short wait lets the login answer arrive before the next case clears the recorded
        // requests.
        settle(50);
    }
}

// Both cases must log out at once: the marker becomes "0" and the overlay is gone right after the
// call, with no wait.
TEST_F(SilentReLoginTest, withoutAPhoneNumberOrAKeyNothingIsSentAndTheSessionEnds)
{
    struct MissingCase {
        const char* name;
        bool phone;
        bool key;
    };
    const MissingCase cases[] = {{"no phone number", false, true}, {"no readable key", true, false}};
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker is set back to "1" each round, so the "0" check reflects this round's
        // log-out.
        UserDefaults::standard().setObject(QStringLiteral("1"), loginMarkerKey());
        if (!c.phone)
            UserDefaults::standard().removeObjectForKey(QString::fromLatin1(USER_LOGIN_TELNUMBER));
        if (!c.key) {
            // A short stored value must be encrypted, and the key path is switched to the
            // development PKCS#1 public key file, the case named "no readable key".
            Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), QStringLiteral("abc123"));
            BackendSettings::setRsaPublicKeyPath(DevKeys::pkcs1PublicKeyPath());
        }
        Unity::addLoadingView(window(), kLoading);
        QObject waiting;
        Unity::reLoginTheApp(&waiting);
        EXPECT_EQ(UserDefaults::standard().stringForKey(loginMarkerKey()), QStringLiteral("0"));
        EXPECT_EQ(overlay(), nullptr);
    }
    settle();
    // After both cases no request at all has reached the backend.
    EXPECT_TRUE(backend().requests().isEmpty());
}

// Both observers receive the re-login notice once, but only the starter passed to reLoginTheApp
// has its registration removed.
TEST_F(SilentReLoginTest, onlyTheObjectThatStartedTheReLoginLosesItsRegistration)
{
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok"))));
    const QString name = QString::fromLatin1(RE_LOGIN_NOTIFY_NAME);
    QObject starter;
    QObject other;
    int starterRepeats = 0;
    int otherRepeats = 0;
    NotificationCenter::defaultCenter().addObserver(&starter, name, [&](const Notification&) { ++starterRepeats; });
    NotificationCenter::defaultCenter().addObserver(&other, name, [&](const Notification&) { ++otherRepeats; });

    Unity::reLoginTheApp(&starter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return starterRepeats > 0; }, 5000));
    EXPECT_EQ(otherRepeats, 1);
    EXPECT_EQ(NotificationCenter::defaultCenter().observationCount(&starter, name), 0);
    EXPECT_EQ(NotificationCenter::defaultCenter().observationCount(&other, name), 1);
    // The other observer is removed by hand, since nothing in the re-login removes it.
    NotificationCenter::defaultCenter().removeObserver(&other);
}

} // namespace
