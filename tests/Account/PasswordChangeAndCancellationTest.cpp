/*
 * Exercises the password-change and account-cancellation screens end to end against a scripted
 * stub backend, after the fixture launches the app, logs in and clears the start-up traffic. Each
 * test pushes a screen onto the main navigation stack, types into its named outlets, presses
 * buttons and advances the manual clock. It then checks the alerts shown, the requests the stub
 * recorded, the keychain password and which controller is on top. Several tests queue two replies
 * for one path and rely on them answering successive requests in order, which is how an expired
 * session followed by a successful retry is modelled.
 */
#include "support/DevKeys.h"
#include "support/LaunchTestCase.h"

#include "Account/CancelAccountViewController.h"
#include "Account/CaptchaCountdown.h"
#include "Account/LoginViewController.h"
#include "Account/ModifyPasswordViewController.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/AlertView.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Phone used for the fixture's login; the cancel screen's notice is expected to repeat it before
// any backend answer.
const QString kPhone = QStringLiteral("13800000000");
const QString kLoginPath = QStringLiteral("/User/LoginExt");
const QString kChangePath = QStringLiteral("/User/ChangePasswordExt");
const QString kCodePath = QStringLiteral("/User/GetUnregisterVerifyCode");
const QString kUnregisterPath = QStringLiteral("/User/UnregisterUser");
// Generic failure text the screens show for dropped connections, unparsable bodies and refusals
// without special handling.
const QString kNetworkText = QStringLiteral("网络请求失败，请检查您的网络设置！");
const QString kCodeSent = QStringLiteral("验证码已成功发送到您的手机！请查收！");
// Confirmation warning shown before an unregister is sent; its second button confirms.
const QString kWarning = QStringLiteral("注销账号将删除您所有的历史数据，是否继续注销？");

// Builds a JSON refusal with status 1 plus an error code and message, e.g. refusal(1003, …) on a
// password change maps to its own alert, while refusal(1001, …) falls back to kNetworkText.
StubReply refusal(int error, const QString& message)
{
    return StubReply::json(QJsonObject{{QStringLiteral("status"), 1},
                                       {QStringLiteral("error"), error},
                                       {QStringLiteral("error_message"), message}});
}

} // namespace

// Starts every test logged in on the main screen, with no open alerts and an empty request log.
class AccountSettingsScreens : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        // A manual clock makes advance() drive timers and countdowns deterministically instead of
        // real time.
        PlatformClock::instance().setManual(true, QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
        // Set before launch() so start-up reads them.
        setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        launch();
        // Scripted before logIn so the login gets token tok-1, which later code requests are
        // expected to carry in the ut header.
        backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-1"))));
        logIn(kPhone, QStringLiteral("abc123"));
        ASSERT_TRUE(waitFor([&] { return mainScreen() != nullptr; }));
        // The main screen's start requests all answered.
        waitUntilAnswered();
        // Clearing start-up alerts and requests lets each test count only its own traffic, e.g.
        // requests().size() == 0 after pure validation.
        dismissAlerts();
        backend().clearRequests();
    }
    // Topmost controller of the root stack, or null when it is empty; outlet() searches for
    // children under it.
    ViewController* top() const { return rootStack().isEmpty() ? nullptr : rootStack().last(); }
    template <typename T = QWidget>
    T* outlet(const char* name) const
    {
        return child<T>(top(), QLatin1String(name));
    }
    // Pushes without animation, then advances the clock one second so the transition settles;
    // returns null if the new screen is not on top, which callers assert against.
    template <typename Screen>
    Screen* push()
    {
        auto* screen = new Screen;
        mainScreen()->navigationController()->pushViewController(screen, false);
        advance(1000);
        return qobject_cast<Screen*>(top());
    }
    // Polls with a five-second limit while processing events, so asynchronous stub answers can
    // arrive.
    static bool waitFor(std::function<bool()> condition) { return QTest::qWaitFor(condition, 5000); }
    static bool waitForAlert() { return waitFor([] { return !alertMessages().isEmpty(); }); }
    // Each field is cleared before typing so a case never appends to the previous case's text;
    // keyClicks goes through the field's own input limits, which the 16-character check relies on.
    void fillPasswords(const QString& old, const QString& fresh, const QString& confirm)
    {
        const char* names[] = {"firstPasswordTf", "secondPasswordTf", "thirdPasswordTf"};
        const QString texts[] = {old, fresh, confirm};
        for (int i = 0; i < 3; ++i) {
            outlet<QLineEdit>(names[i])->clear();
            QTest::keyClicks(outlet<QLineEdit>(names[i]), texts[i]);
        }
    }
    // Half a second after the click is enough, in the swipe test, for the form's wait to pass and
    // the loading view to appear.
    void save()
    {
        QTest::mouseClick(outlet("saveBtn"), Qt::LeftButton);
        advance(500);
    }
    // Raw keychain entry; tests compare it before and after, and decrypt it with DevKeys when a
    // new value is expected.
    static QString storedPassword() { return Keychain::item(QString::fromLatin1(USER_LOGIN_PASSWORD)); }
};

TEST_F(AccountSettingsScreens, thePasswordChecksStopAtTheFirstFailureInTheirOrder)
{
    // Each case refills all three fields and expects exactly one alert, proving validation stops
    // at the first failed check: emptiness of old, new and confirm, then each length under six,
    // then mismatch, then new equal to old.
    ASSERT_NE(push<ModifyPasswordViewController>(), nullptr);
    saveScreenshot(QStringLiteral("modify-password"));
    struct Case {
        QString old, fresh, confirm, message;
    };
    const QString six = QStringLiteral("abcdef");
    // Lengths are chosen so only the intended check fails first, e.g. old "abcde" with new "12345"
    // yields only the old-password alert although both are five long.
    const Case cases[] = {
        {QString(), QString(), QString(), QStringLiteral("请输入原密码！")},
        {six, QString(), six, QStringLiteral("请输入新密码！")},
        {six, six, QString(), QStringLiteral("请再次输入新密码！")},
        // The old password is tested first.
        {QStringLiteral("abcde"), QStringLiteral("12345"), six, QStringLiteral("原密码不能小于6位！")},
        {six, QStringLiteral("12345"), six, QStringLiteral("新密码不能小于6位！")},
        {six, QStringLiteral("123456"), QStringLiteral("12345"), QStringLiteral("确认新密码不能小于6位！")},
        // The mismatch comes before the equality.
        {six, six, QStringLiteral("abcdeg"), QStringLiteral("两次新密码输入不一致，请重新输入！")},
        {six, six, six, QStringLiteral("新密码不能和原密码一致！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        fillPasswords(c.old, c.fresh, c.confirm);
        save();
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        dismissAlerts();
    }
    // No validation failure reaches the backend.
    EXPECT_EQ(backend().requests().size(), 0);
    // A seventeenth character cannot be typed; the fields are secure entry.
    fillPasswords(QString(17, QLatin1Char('a')), QString(17, QLatin1Char('b')), QString(17, QLatin1Char('c')));
    EXPECT_EQ(outlet<QLineEdit>("firstPasswordTf")->text(), QString(16, QLatin1Char('a')));
    EXPECT_EQ(outlet<QLineEdit>("secondPasswordTf")->text(), QString(16, QLatin1Char('b')));
    EXPECT_EQ(outlet<QLineEdit>("thirdPasswordTf")->text(), QString(16, QLatin1Char('c')));
    EXPECT_EQ(outlet<QLineEdit>("thirdPasswordTf")->echoMode(), QLineEdit::Password);
}

TEST_F(AccountSettingsScreens, theChangeAnswersInTheirOrderAndOnlySuccessStoresAndLeaves)
{
    auto* screen = push<ModifyPasswordViewController>();
    ASSERT_NE(screen, nullptr);
    // Baseline for proving that no failure touches the keychain.
    const QString before = storedPassword();
    struct Case {
        StubReply reply;
        QString message;
    };
    const Case failures[] = {
        // 1003 wins over a server text; other refusals show the network text.
        {refusal(1003, QStringLiteral("原密码错误！")), QStringLiteral("原密码错误，请重新输入！")},
        {refusal(1001, QStringLiteral("参数错误")), kNetworkText},
        {StubReply::dropConnection(), kNetworkText},
        {StubReply::raw(200, "application/json", "{not json"), kNetworkText},
    };
    // Filled once; each failure must keep the typed values so the next save resends the same form.
    fillPasswords(QStringLiteral("abc123"), QStringLiteral("new456"), QStringLiteral("new456"));
    for (const Case& c : failures) {
        SCOPED_TRACE(c.message.toStdString());
        // Dropping earlier scripts makes only this case's reply answer the next save.
        backend().clearScripts();
        backend().on(kChangePath, c.reply);
        save();
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        dismissAlerts();
        EXPECT_EQ(top(), screen);
        EXPECT_EQ(storedPassword(), before);
        EXPECT_EQ(outlet<QLineEdit>("secondPasswordTf")->text(), QStringLiteral("new456"));
    }
    // One request per failure case; both passwords travel encrypted and are compared after
    // DevKeys::decrypt, while Userid is plain text.
    const auto sent = backend().requestsTo(kChangePath);
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(DevKeys::decrypt(sent[0].formValue(QStringLiteral("Oldpwd"))), QByteArray("abc123"));
    EXPECT_EQ(DevKeys::decrypt(sent[0].formValue(QStringLiteral("pwd"))), QByteArray("new456"));
    EXPECT_EQ(sent[0].formValue(QStringLiteral("Userid")), QStringLiteral("1024"));

    backend().clearScripts();
    // envelope(0) is the success answer; after its alert, one second of clock lets the screen pop
    // to the main screen and the keychain now holds the encrypted new password.
    backend().on(kChangePath, StubReply::envelope(0));
    save();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("密码修改成功！")});
    advance(1000);
    EXPECT_EQ(top(), mainScreen());
    EXPECT_EQ(DevKeys::decrypt(storedPassword()), QByteArray("new456"));
}

// A quick double press on 保存 (the second while the form waits to send),
// then a press where 保存 was while the success shows and the screen slides
// out: the change goes out once, though the backend answers at once. A
// second change would find the old password wrong.
TEST_F(AccountSettingsScreens, aQuickDoublePressOnSaveSendsTheChangeOnce)
{
    ASSERT_NE(push<ModifyPasswordViewController>(), nullptr);
    // Success is queued ahead of a 1003 refusal, so a second change request would get the refusal
    // and its alert would break the single-alert check.
    backend().on(kChangePath, StubReply::envelope(0));
    backend().on(kChangePath, refusal(1003, QStringLiteral("原密码错误！")));
    fillPasswords(QStringLiteral("abc123"), QStringLiteral("new456"), QStringLiteral("new456"));
    // Real animation timing keeps the pop in flight when the later tap lands.
    PlatformClock::instance().setAnimationsInstant(false);
    auto* saveBtn = outlet<QPushButton>("saveBtn");
    // Window coordinates of the button centre, kept so a tap can hit that spot while the success
    // alert shows and the screen slides out.
    const QPoint where = saveBtn->mapTo(window(), saveBtn->rect().center());
    tapThroughWindow(saveBtn);
    advance(250);
    tapThroughWindow(saveBtn);
    advance(250);
    // Only one request is awaited here; the final countTo check proves no late second one.
    ASSERT_TRUE(backend().waitForRequestsTo(kChangePath, 1));
    ASSERT_TRUE(waitForAlert());
    tapWindowPoint(window(), where);
    // Ten 100 ms steps let the success flow and slide-out run, then a real wait gives any stray
    // request time to reach the stub.
    for (int step = 0; step < 10; ++step)
        advance(100);
    QTest::qWait(100);
    EXPECT_EQ(backend().countTo(kChangePath), 1);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("密码修改成功！")});
    EXPECT_EQ(top(), mainScreen());
}

// The right swipe is the back arrow's twin: it does not leave while the
// loading view covers the screen (the change is out), and it leaves during
// the form's short wait before it sends.
TEST_F(AccountSettingsScreens, theSwipeLeavesDuringTheWaitButNotUnderTheLoadingView)
{
    auto* screen = push<ModifyPasswordViewController>();
    ASSERT_NE(screen, nullptr);
    // after(300) holds the refusal so the loading view is still up when the swipe comes.
    backend().on(kChangePath, refusal(1003, QStringLiteral("原密码错误！")).after(300));
    fillPasswords(QStringLiteral("abc123"), QStringLiteral("new456"), QStringLiteral("new456"));
    // The same gesture is used both times, so the only difference between the outcomes is whether
    // the change is already out.
    const auto swipe = [&] { dragThroughWindow(screen, QPoint(150, 0), QPoint(20, screen->height() / 2)); };
    save();
    // save()'s half second has passed the wait, so the request is out and the loading view covers
    // the screen.
    ASSERT_NE(ViewTags::viewWithTag(screen, LoadingView::kTag), nullptr);
    swipe();
    advance(1000);
    ASSERT_EQ(top(), screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("原密码错误，请重新输入！")});
    dismissAlerts();
    EXPECT_EQ(top(), screen);

    // Only 200 ms pass here, inside the wait before sending, so the swipe lands before any request
    // and leaves.
    tapThroughWindow(outlet("saveBtn"));
    advance(200);
    swipe();
    advance(1000);
    EXPECT_EQ(top(), mainScreen());
}

TEST_F(AccountSettingsScreens, anExpiredSessionLogsInAgainWithTheNewPasswordAndRepeatsTheChange)
{
    // The first change succeeds so the keychain holds new456, the password the later re-login must
    // send.
    backend().on(kChangePath, StubReply::envelope(0));
    ASSERT_NE(push<ModifyPasswordViewController>(), nullptr);
    fillPasswords(QStringLiteral("abc123"), QStringLiteral("new456"), QStringLiteral("new456"));
    save();
    ASSERT_TRUE(waitForAlert());
    dismissAlerts();
    advance(1000);

    // The next change meets an expired token: the re-login uses the stored new password.
    backend().clearScripts();
    // Envelope status 3 marks an expired token: the screen logs in again with tok-2 and repeats
    // the change, which then gets success.
    backend().on(kChangePath, StubReply::envelope(3));
    backend().on(kChangePath, StubReply::envelope(0));
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-2"))));
    ASSERT_NE(push<ModifyPasswordViewController>(), nullptr);
    fillPasswords(QStringLiteral("new456"), QStringLiteral("third789"), QStringLiteral("third789"));
    save();
    // Three in total: the earlier success, the expired attempt and the retry.
    ASSERT_TRUE(backend().waitForRequestsTo(kChangePath, 3));
    const auto logins = backend().requestsTo(kLoginPath);
    ASSERT_EQ(logins.size(), 1);
    // The login's pwd is encrypted; decrypting it to new456 proves the re-login reads the password
    // stored by the first change.
    EXPECT_EQ(DevKeys::decrypt(logins[0].value(QStringLiteral("pwd"))), QByteArray("new456"));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("密码修改成功！")});
    EXPECT_EQ(DevKeys::decrypt(storedPassword()), QByteArray("third789"));
}

TEST_F(AccountSettingsScreens, withoutAReadableKeyTheChangeSendsAndStoresNothing)
{
    ASSERT_NE(push<ModifyPasswordViewController>(), nullptr);
    const QString before = storedPassword();
    // An absent key file makes encryption fail before any request is built.
    BackendSettings::setRsaPublicKeyPath(dataRoot() + QStringLiteral("/missing.pem"));
    fillPasswords(QStringLiteral("abc123"), QStringLiteral("new456"), QStringLiteral("new456"));
    save();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("密码加密失败，无法提交！请稍候再试！")});
    // A short real wait gives any request time to arrive before asserting none did.
    QTest::qWait(50);
    EXPECT_EQ(backend().requests().size(), 0);
    EXPECT_EQ(storedPassword(), before);
}

TEST_F(AccountSettingsScreens, theCodeIsAskedOnArrivalAndTheButtonReturnsOnThe119thTick)
{
    // The screen asks for a code as soon as it appears, so success is scripted before the push.
    backend().on(kCodePath, StubReply::envelope(0));
    auto* screen = push<CancelAccountViewController>();
    ASSERT_NE(screen, nullptr);
    // The notice names the stored phone before any answer.
    EXPECT_EQ(child<QLabel>(child<QWidget>(top(), QStringLiteral("mainView")), QStringLiteral("titleLabel"))->text(), QStringLiteral("验证码已发送到您的注册手机号%1").arg(kPhone));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessages(), QStringList{kCodeSent});
    dismissAlerts();
    saveScreenshot(QStringLiteral("cancel-account"));
    const auto asked = backend().requestsTo(kCodePath);
    ASSERT_EQ(asked.size(), 1);
    // A GET with no query; SetUp's token rides in the ut header.
    EXPECT_EQ(asked[0].method, QStringLiteral("GET"));
    EXPECT_TRUE(asked[0].query.isEmpty());
    EXPECT_EQ(asked[0].header("ut"), QByteArray("tok-1"));

    auto* button = outlet<QPushButton>("captchaBtn");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("重新获取(120s)"));
    // 117 seconds into the countdown leaves 120 − 117 = 3 s on the button.
    advance(117000);
    EXPECT_EQ(button->text(), QStringLiteral("重新获取(3s)"));
    // A second answer restarts the one countdown from 120.
    screen->sendCaptch_CancelAccount(nullptr);
    ASSERT_TRUE(waitForAlert());
    dismissAlerts();
    EXPECT_EQ(button->text(), QStringLiteral("重新获取(120s)"));
    // 118 seconds into the restarted countdown shows 2 s; one more second re-enables the button,
    // so it returns on the 119th tick rather than at zero, and the interval is back at 120.
    advance(118000);
    EXPECT_EQ(button->text(), QStringLiteral("重新获取(2s)"));
    EXPECT_FALSE(button->isEnabled());
    advance(1000);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(screen->countdown()->isRunning());
    EXPECT_EQ(screen->countdown()->captureTimeInterval(), 120);

    // Back during a countdown stops it; opening again asks again.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen->countdown()->isRunning(); }));
    dismissAlerts();
    // QPointer because leaving may delete the screen; the check accepts a deleted screen or a
    // stopped countdown.
    QPointer<CancelAccountViewController> left(screen);
    screen->leftBtnClicked(nullptr);
    advance(1000);
    EXPECT_TRUE(!left || !left->countdown()->isRunning());
    EXPECT_EQ(top(), mainScreen());
    ASSERT_NE(push<CancelAccountViewController>(), nullptr);
    // Four code requests overall: arrival, the direct call, the button tap and the reopened
    // screen.
    EXPECT_TRUE(backend().waitForRequestsTo(kCodePath, 4));
}

TEST_F(AccountSettingsScreens, theCodeRequestsFailuresAndAnExpiredSession)
{
    struct Case {
        QList<StubReply> replies;
        QString message;
        bool buttonOn;
        int logins;
        int codeRequests; // 0: not counted (the network layer may retry a dropped GET)
    };
    // A refusal shows its own message, and an empty one falls back to a fixed text; both leave the
    // button enabled. An expired token costs one login and a second code request, whose success
    // keeps the button disabled.
    const Case cases[] = {
        {{refusal(1, QStringLiteral("发送太频繁"))}, QStringLiteral("发送太频繁"), true, 0, 1},
        {{refusal(1, QString())}, QStringLiteral("请求失败，请稍候再试！"), true, 0, 1},
        {{StubReply::dropConnection()}, kNetworkText, true, 0, 0},
        // Re-login, then the code is asked again.
        {{StubReply::envelope(3), StubReply::envelope(0)}, kCodeSent, false, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        backend().clearScripts();
        backend().clearRequests();
        for (const StubReply& reply : c.replies)
            backend().on(kCodePath, reply);
        // A login is scripted in every case, yet only the expired case may use it; the others
        // assert zero logins.
        backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-2"))));
        auto* screen = push<CancelAccountViewController>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        EXPECT_EQ(outlet("captchaBtn")->isEnabled(), c.buttonOn);
        EXPECT_EQ(backend().countTo(kLoginPath), c.logins);
        if (c.codeRequests) {
            EXPECT_EQ(backend().countTo(kCodePath), c.codeRequests);
        }
        dismissAlerts();
        // Leaving after each case lets the next push ask for a code afresh.
        screen->leftBtnClicked(nullptr);
        advance(1000);
    }
}

TEST_F(AccountSettingsScreens, cancellingAsksFirstAndEndsOnANewLoginRoot)
{
    backend().on(kCodePath, StubReply::envelope(0));
    ASSERT_NE(push<CancelAccountViewController>(), nullptr);
    ASSERT_TRUE(waitForAlert());
    dismissAlerts();
    auto* code = outlet<QLineEdit>("captchTextField");
    auto* cancel = outlet<QPushButton>("cancelBtn");
    // An empty code: its alert, no warning.
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("请输入验证码！")});
    dismissAlerts();
    // A ninth character cannot be typed.
    QTest::keyClicks(code, QStringLiteral("123456789"));
    EXPECT_EQ(code->text(), QStringLiteral("12345678"));

    // "取消" leaves everything as it was.
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_EQ(alertMessages(), QStringList{kWarning});
    // Index 0 is the cancel title and 1 the confirm title; the tests press by index.
    EXPECT_EQ(AlertView::lastAlert()->buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("注销")}));
    AlertView::lastAlert()->clickButtonAtIndex(0);
    QTest::qWait(50);
    EXPECT_EQ(backend().countTo(kUnregisterPath), 0);
    // Return presses 取消 too, never 注销.
    tapThroughWindow(cancel);
    ASSERT_EQ(alertMessages(), QStringList{kWarning});
    QTest::keyClick(window()->windowHandle(), Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_EQ(backend().countTo(kUnregisterPath), 0);

    struct Case {
        StubReply reply;
        QString message;
        bool buttonOn;
    };
    // A wrong-code refusal leaves the code button disabled, while a dropped connection re-enables
    // it.
    const Case failures[] = {
        {refusal(1, QStringLiteral("验证码错误")), QStringLiteral("验证码错误"), false},
        {StubReply::dropConnection(), kNetworkText, true},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.message.toStdString());
        backend().clearScripts();
        backend().on(kUnregisterPath, c.reply);
        QTest::mouseClick(cancel, Qt::LeftButton);
        AlertView::lastAlert()->clickButtonAtIndex(1);
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        EXPECT_EQ(outlet("captchaBtn")->isEnabled(), c.buttonOn);
        dismissAlerts();
    }
    // The unregister form carries the eight-character code kept by the field's limit.
    EXPECT_EQ(backend().requestsTo(kUnregisterPath).last().formValue(QStringLiteral("code")), QStringLiteral("12345678"));

    // An expired session: re-login, then the warning again, nothing sent by itself.
    backend().clearScripts();
    backend().on(kUnregisterPath, StubReply::envelope(3));
    backend().on(kUnregisterPath, StubReply::envelope(0));
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-2"))));
    // Baseline count, so the check below sees only the expired attempt.
    const int sentBefore = backend().countTo(kUnregisterPath);
    QTest::mouseClick(cancel, Qt::LeftButton);
    AlertView::lastAlert()->clickButtonAtIndex(1);
    // After the re-login the warning comes back instead of a resend, so only the expired attempt
    // adds a request.
    ASSERT_TRUE(waitFor([&] { return alertMessages() == QStringList{kWarning}; }));
    EXPECT_EQ(backend().countTo(kLoginPath), 1);
    EXPECT_EQ(backend().countTo(kUnregisterPath), sentBefore + 1);

    // Confirming again sends the unregister, answered by the queued envelope(0), and the app
    // rebuilds its root as a lone login screen.
    AlertView::lastAlert()->clickButtonAtIndex(1);
    ASSERT_TRUE(waitFor([&] { return loginScreen() != nullptr; }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("注销成功！")});
    EXPECT_EQ(rootStack().size(), 1);
    EXPECT_EQ(mainScreen(), nullptr);
    // The login marker reads "0" after cancellation.
    EXPECT_EQ(UserDefaults::standard().stringForKey(loginMarkerKey()), QStringLiteral("0"));
    // The stored phone and password form stay.
    EXPECT_EQ(defaultsValue(USER_LOGIN_TELNUMBER), kPhone);
    EXPECT_FALSE(storedPassword().isEmpty());
}

// The settings page's two rows open the two screens; a broken session opens none.
TEST_F(AccountSettingsScreens, theSettingsRowsOpenTheScreens)
{
    // Tab index 3 shows the page that holds both rows.
    QTest::mouseClick(child<MyCustomTabBar>(mainScreen(), QStringLiteral("tabBar"))->itemButton(3), Qt::LeftButton);
    NavigationController* navigation = mainScreen()->navigationController();
    QTest::mouseClick(child<QPushButton>(mainScreen(), QStringLiteral("modifyPasswordBtn")), Qt::LeftButton);
    EXPECT_NE(qobject_cast<ModifyPasswordViewController*>(navigation->topViewController()), nullptr);
    // Popping without animation returns to the main screen before the next row is tried.
    navigation->popViewControllerAnimated(false);
    QTest::mouseClick(child<QPushButton>(mainScreen(), QStringLiteral("cancelTheAccountBtn")), Qt::LeftButton);
    EXPECT_NE(qobject_cast<CancelAccountViewController*>(navigation->topViewController()), nullptr);
    navigation->popViewControllerAnimated(false);
    advance(1000);
    dismissAlerts();

    // With a login id of "(null)", the row shows the data-error alert and pushes nothing.
    Session::instance()->setCurrentLoginID(QStringLiteral("(null)"));
    QTest::mouseClick(child<QPushButton>(mainScreen(), QStringLiteral("modifyPasswordBtn")), Qt::LeftButton);
    EXPECT_EQ(navigation->topViewController(), mainScreen());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("程序数据异常！请退出程序再试！")});
}
