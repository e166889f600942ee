/*
 * Runs the login screen end to end against a stub backend and checks what reaches the user, the
 * backend and storage. The Login fixture sets two first-use defaults, launches, and stops the test
 * unless the login screen is up. Its helpers find the form's controls by object name under that
 * screen. Tests type into the fields, call logIn, then check alerts, recorded requests, defaults,
 * the keychain, the Session singleton and the user store. waitForAnswer stands between sending and
 * checking. Two subclasses run the form again at a short screen height and, parametrised, at two
 * wider heights to check the layout.
 */
#include "support/AtScreenHeight.h"
#include "support/DevKeys.h"
#include "support/LaunchTestCase.h"

#include "Account/LoginMainView.h"
#include "Account/LoginViewController.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "platform/AlertView.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

namespace {

// The valid eleven-digit phone used by every test; the validation cases derive bad numbers from it
// by dropping a digit or changing the leading 1 to 2.
const QString kPhone = QStringLiteral("13800000000");
// One path serves both to script the stub's reply and to filter recorded requests, so the two
// always agree.
const QString kLoginPath = QString::fromLatin1(BackendPath::User_LoginExt);

// Returns nullopt when no "isRememberPassword" file exists in the documents directory, and
// otherwise its stored string. Tests read nullopt as proof that nothing ran past validation,
// because a stopped login never writes this file.
std::optional<QString> rememberFile()
{
    const auto dict = SaveFileManager::getDataDictionaryFromDocumentPath(QStringLiteral("isRememberPassword"));
    if (!dict)
        return std::nullopt;
    return dict->value(QStringLiteral("isRememberPassword")).toString();
}

} // namespace

class Login : public LaunchTestCase {
protected:
    // The defaults must be set after the base SetUp and before launch(), because launch reads
    // them; the ASSERT makes every test of this fixture require the login screen.
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        launch();
        ASSERT_NE(loginScreen(), nullptr);
    }
    // The form view named "mainView" inside the login screen; it carries the isMemoriseThePassWord
    // flag that the remember switch toggles.
    LoginMainView* form() const { return child<LoginMainView>(loginScreen(), QStringLiteral("mainView")); }
    // A control of the form, found by its name.
    template <typename T = QWidget>
    T* outlet(const char* name) const
    {
        // Searches only under the login screen, so after that screen closes lookups find nothing.
        // T defaults to QWidget for tests that only need visibility or geometry.
        return child<T>(loginScreen(), QLatin1String(name));
    }
    QLineEdit* telTextField() const { return outlet<QLineEdit>("telTextField"); }
    QLineEdit* passwordField() const { return outlet<QLineEdit>("passwordField"); }
    // Polls for up to 5000 ms and returns false on timeout, which callers ASSERT on. It succeeds
    // only once no loading view remains and either the main screen exists or an alert is showing.
    // A reply that yields neither, such as a login with no name, never satisfies it.
    bool waitForAnswer()
    {
        return QTest::qWaitFor([&] {
            // When the login screen is gone after a successful login, the loading view is searched
            // for in the whole window instead of a null parent.
            return ViewTags::viewWithTag(loginScreen() ? static_cast<QWidget*>(loginScreen()) : window(),
                                         LoadingView::kTag)
                == nullptr
                && (mainScreen() != nullptr || !alertMessages().isEmpty());
        }, 5000);
    }
};

// The screenshot is saved only after the checks, so it records the verified fresh state.
TEST_F(Login, aFreshScreenHasTheSwitchOnAndEmptyFields)
{
    EXPECT_TRUE(form()->isMemoriseThePassWord);
    EXPECT_TRUE(telTextField()->text().isEmpty());
    EXPECT_TRUE(passwordField()->text().isEmpty());
    EXPECT_EQ(passwordField()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(outlet("deleteBtn")->isVisible());
    EXPECT_TRUE(outlet("loginBtn")->isVisible());
    // The artwork's bottom edge, in its parent's coordinates, must lie below y 400.
    EXPECT_TRUE(outlet("bottomImageView")->geometry().bottom() > 400);
    saveScreenshot(QStringLiteral("login"));
}

// Each case must produce exactly one alert with its message. After all cases, neither a request
// nor the remember file may exist, so validation runs before both the send and the write.
TEST_F(Login, validationStopsBadInputBeforeAnythingIsWrittenOrSent)
{
    struct Case {
        QString tel;
        QString password;
        QString message;
    };
    // The checks run in this order: empty phone, then empty password, then phone format. The two
    // format cases carry a valid password, so only the phone can fail; both a ten-digit number and
    // an eleven-digit number starting with 2 are refused.
    const Case cases[] = {
        {QString(), QString(), QStringLiteral("请输入手机号！")},
        {kPhone, QString(), QStringLiteral("请输入密码！")},
        {QStringLiteral("1380000000"), QStringLiteral("abc123"), QStringLiteral("手机号码格式错误！请重新输入!")},
        {QStringLiteral("23800000000"), QStringLiteral("abc123"), QStringLiteral("手机号码格式错误！请重新输入!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        logIn(c.tel, c.password);
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        dismissAlerts();
    }
    // A short wait lets any stray asynchronous request be recorded before the count of zero is
    // checked.
    QTest::qWait(50);
    EXPECT_EQ(backend().requests().size(), 0);
    EXPECT_FALSE(rememberFile().has_value());
}

// The alert's 确认 lies over 登录: a double press on it closes the alert and
// presses nothing beneath.
TEST_F(Login, aDoublePressOnTheAlertsConfirmPressesNothingBeneathIt)
{
    // Gaps of 0, 100 and 300 ms between the two taps; each round raises a fresh alert first.
    for (qint64 gap : {0, 100, 300}) {
        SCOPED_TRACE(gap);
        logIn(kPhone, QString());
        ASSERT_EQ(alertMessages(), QStringList{QStringLiteral("请输入密码！")});
        QPushButton* confirm = child<QPushButton>(AlertView::lastAlert(), QStringLiteral("alertButton0"));
        // The point is taken before tapping because the confirm button disappears with its alert.
        // The later childAt check proves the login button lies beneath that same point.
        const QPoint at = confirm->mapTo(window(), confirm->rect().center());
        doubleTapThroughWindow(confirm, gap);
        advance(600);
        EXPECT_EQ(window()->childAt(at), outlet("loginBtn"));
        EXPECT_TRUE(alertMessages().isEmpty());
        // A stack of one login screen shows the second tap opened nothing and sent no login.
        EXPECT_EQ(rootStack().size(), 1);
        EXPECT_EQ(rootStack().value(0), loginScreen());
    }
}

TEST_F(Login, theFieldsRefuseAChangeBeyondTheirLengthWhole)
{
    // Twelve digits are typed and eleven are kept: the twelfth keystroke is refused.
    QTest::keyClicks(telTextField(), QStringLiteral("138000000001"));
    EXPECT_EQ(telTextField()->text(), kPhone);
    // The clear button appears once the phone field has text.
    EXPECT_TRUE(outlet("deleteBtn")->isVisible());
    // Seventeen characters are typed and sixteen are kept, so the password cap is 16.
    QTest::keyClicks(passwordField(), QStringLiteral("12345678901234567"));
    EXPECT_EQ(passwordField()->text(), QStringLiteral("1234567890123456"));
    // A paste that would overflow is refused whole.
    passwordField()->clear();
    QTest::keyClicks(passwordField(), QStringLiteral("abc"));
    // "abc" plus fourteen characters would make 17, over 16. The whole insert is refused and the
    // field keeps "abc" rather than a truncated 16 characters.
    passwordField()->insert(QStringLiteral("12345678901234"));
    EXPECT_EQ(passwordField()->text(), QStringLiteral("abc"));
    // Clearing the phone hides the clear button.
    QTest::mouseClick(outlet("deleteBtn"), Qt::LeftButton);
    EXPECT_TRUE(telTextField()->text().isEmpty());
    // The clear button empties the password field as well as the phone.
    EXPECT_TRUE(passwordField()->text().isEmpty());
    EXPECT_FALSE(outlet("deleteBtn")->isVisible());
}

TEST_F(Login, aSuccessfulLoginSendsTheEncryptedPasswordWritesTheSessionAndOpensTheMainScreen)
{
    // This selection file for id 1024 is written before login so the session can load it; after
    // login selectedUserIdArr must be ["9"].
    SaveFileManager::writeDictToLocalDocumentPath({{QStringLiteral("1024"), QStringList{QStringLiteral("9")}}},
                                                  QStringLiteral("USER_SELECT_LOW_USERS_PATH1024"));
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-1"), QStringLiteral("1024"),
                                                         QStringLiteral("张三"), 1, 2)));
    // Short passwords pass: the login has no password rule of its own.
    logIn(kPhone, QStringLiteral("a"));
    ASSERT_TRUE(waitForAnswer());

    const auto sent = backend().requestsTo(kLoginPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, QStringLiteral("GET"));
    EXPECT_EQ(sent[0].queryValue(QStringLiteral("phone")), kPhone);
    // Decrypting the pwd query value with the test keys must give back "a", so the password is
    // sent encrypted in a GET query.
    EXPECT_EQ(DevKeys::decrypt(sent[0].queryValue(QStringLiteral("pwd"))), QByteArray("a"));

    ASSERT_NE(mainScreen(), nullptr);
    EXPECT_EQ(AppScreens::mainScreenAs<AllControlViewController>(), mainScreen());
    // With the switch left on, the remember file holds "1" and the login marker below also holds
    // "1".
    EXPECT_EQ(rememberFile(), QStringLiteral("1"));
    EXPECT_EQ(defaultsValue(APP_LOGIN_USER_CURRENT_LOGIN_ID), QStringLiteral("1024"));
    EXPECT_EQ(defaultsValue(USER_LOGIN_TELNUMBER), kPhone);
    EXPECT_EQ(UserDefaults::standard().stringForKey(loginMarkerKey()), QStringLiteral("1"));
    const QString stored = Keychain::item(QString::fromLatin1(USER_LOGIN_PASSWORD));
    EXPECT_EQ(DevKeys::decrypt(stored), QByteArray("a"));
    // The keychain copy decrypts to the same plaintext but differs from the sent ciphertext, so it
    // is encrypted separately from the request's value.
    EXPECT_NE(stored, sent[0].queryValue(QStringLiteral("pwd")));
    EXPECT_EQ(Session::instance()->currentLoginID(), QStringLiteral("1024"));
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("1024"));
    EXPECT_EQ(Session::instance()->token(), QStringLiteral("tok-1"));
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), QStringList{QStringLiteral("9")});
    EXPECT_TRUE(Session::instance()->isHaveAdminister());
    EXPECT_TRUE(Session::instance()->isFamilyManager());
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("1024"));
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->user_name(), QStringLiteral("张三"));
    saveScreenshot(QStringLiteral("login_main_screen"));
}

TEST_F(Login, withTheSwitchOffTheNextStartShowsTheLoginScreenWithThePhoneFilledIn)
{
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-1"), QStringLiteral("1024"),
                                                         QStringLiteral("张三"), 0, 0)));
    // One click turns the switch off; the flag is checked before logging in.
    QTest::mouseClick(outlet("rememberBtn"), Qt::LeftButton);
    EXPECT_FALSE(form()->isMemoriseThePassWord);
    logIn(kPhone, QStringLiteral("abc123"));
    ASSERT_TRUE(waitForAnswer());
    ASSERT_NE(mainScreen(), nullptr);
    // With the switch off, both the marker and the remember file hold "0".
    EXPECT_EQ(UserDefaults::standard().stringForKey(loginMarkerKey()), QStringLiteral("0"));
    EXPECT_EQ(rememberFile(), QStringLiteral("0"));
    EXPECT_TRUE(Session::instance()->selectedUserIdArr().isEmpty());
    EXPECT_FALSE(Session::instance()->isFamilyManager());

    // A new login screen reads the stored choice: the switch stays off and the phone is refilled,
    // but the password is not.
    AppScreens::showLoginScreen();
    EXPECT_FALSE(form()->isMemoriseThePassWord);
    EXPECT_EQ(telTextField()->text(), kPhone);
    EXPECT_TRUE(passwordField()->text().isEmpty());
}

// Each reply that is not a well-formed status-0 login must end with exactly one alert and no
// stored session data.
TEST_F(Login, everyStatusButZeroIsAFailureThatStoresNothing)
{
    struct Case {
        StubReply reply;
        QString message;
    };
    const Case cases[] = {
        {StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("密码错误")), QStringLiteral("密码错误")},
        {StubReply::envelope(1), QStringLiteral("数据请求错误！请稍候再试！")},
        // A server failure is not a login (it used to open registration step 2).
        {StubReply::envelope(5, QJsonObject{{QStringLiteral("id"), QStringLiteral("1024")}}),
         QStringLiteral("数据请求错误！请稍候再试！")},
        // A success without an account record is bad data, not a login.
        {StubReply::envelope(0, QStringLiteral("ok")), QStringLiteral("数据请求错误！请稍候再试！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // clearScripts runs before each case so the previous case's reply cannot answer this
        // login.
        backend().clearScripts();
        backend().on(kLoginPath, c.reply);
        logIn(kPhone, QStringLiteral("abc123"));
        ASSERT_TRUE(waitForAnswer());
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        dismissAlerts();
        EXPECT_NE(loginScreen(), nullptr);
        // A refused login clears the password field, while a transport failure keeps it.
        EXPECT_TRUE(passwordField()->text().isEmpty());
        EXPECT_TRUE(defaultsValue(APP_LOGIN_USER_CURRENT_LOGIN_ID).isNull());
        EXPECT_TRUE(UserDefaults::standard().stringForKey(loginMarkerKey()).isNull());
        EXPECT_TRUE(Keychain::item(QString::fromLatin1(USER_LOGIN_PASSWORD)).isNull());
        EXPECT_TRUE(Session::instance()->token().isNull());
        EXPECT_FALSE(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("1024")).has_value());
        // The remember file still holds "1" after a failure. It is written before the reply
        // arrives, yet after validation, as the validation test shows.
        EXPECT_EQ(rememberFile(), QStringLiteral("1"));
    }
}

TEST_F(Login, anAccountWithoutANameStoresNothingAndGoesToRegistration)
{
    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-1"), QStringLiteral("1024"), QString())));
    logIn(kPhone, QStringLiteral("abc123"));
    // waitForAnswer cannot be used here because this reply brings neither the main screen nor a
    // checked alert. The test waits for the request instead, then 150 ms for the reply to be
    // handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend().countTo(kLoginPath) == 1; }, 5000));
    QTest::qWait(150);
    EXPECT_NE(loginScreen(), nullptr);
    EXPECT_TRUE(UserDefaults::standard().stringForKey(loginMarkerKey()).isNull());
    EXPECT_TRUE(Session::instance()->token().isNull());
    EXPECT_FALSE(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("1024")).has_value());
}

TEST_F(Login, aTransportFailureKeepsThePasswordAndSaysSo)
{
    // The stub drops the connection, so no HTTP reply arrives at all.
    backend().on(kLoginPath, StubReply::dropConnection());
    logIn(kPhone, QStringLiteral("abc123"));
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("网络请求失败，请检查您的网络设置！")});
    // The typed password is kept after a network failure so the user can retry.
    EXPECT_EQ(passwordField()->text(), QStringLiteral("abc123"));
}

TEST_F(Login, withoutAReadableKeyNothingIsSent)
{
    // The key path points at a file that does not exist under the data root.
    BackendSettings::setRsaPublicKeyPath(dataRoot() + QStringLiteral("/missing.pem"));
    logIn(kPhone, QStringLiteral("abc123"));
    // Exactly one alert appears; its text is not checked.
    EXPECT_EQ(alertMessages().size(), 1);
    QTest::qWait(50);
    EXPECT_EQ(backend().requests().size(), 0);
    EXPECT_EQ(ViewTags::viewWithTag(loginScreen(), LoadingView::kTag), nullptr);
    // No loading view is left and no remember file exists, so the key is read before the remember
    // file would be written.
    EXPECT_FALSE(rememberFile().has_value());
}

class LoginOnAShortScreen : public Login {
protected:
    void SetUp() override
    {
        // The height must change before Login::SetUp, because launch() builds the window at the
        // current height.
        ASSERT_TRUE(DeviceScreen::setHeight(DeviceScreen::kShortHeight));
        Login::SetUp();
    }
    void TearDown() override
    {
        Login::TearDown();
        // The tall height is restored after the base teardown so later tests start at the default
        // height.
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
};

TEST_F(LoginOnAShortScreen, editingLiftsTheFormUntilTheKeyboardCloses)
{
    EXPECT_EQ(window()->height(), DeviceScreen::kShortHeight);
    passwordField()->setFocus();
    advance(300);
    // Focusing the password field and letting 300 ms pass raises the form to kFormTopWhileEditing.
    EXPECT_EQ(form()->y(), LoginMainView::kFormTopWhileEditing);
    saveScreenshot(QStringLiteral("login_short_screen_editing"));
    // The return key of the phone field only closes the keyboard.
    telTextField()->setFocus();
    // Return in the phone field drops its focus and returns the form to kFormTop without sending
    // any request.
    QTest::keyClick(telTextField(), Qt::Key_Return);
    advance(300);
    EXPECT_EQ(form()->y(), LoginMainView::kFormTop);
    EXPECT_FALSE(telTextField()->hasFocus());
    EXPECT_EQ(backend().requests().size(), 0);
    saveScreenshot(QStringLiteral("login_short_screen"));
}

// The 4.7- and 5.5-inch screens: the login form, drawn for 320 points, is
// laid out to the window's width, centred, with the margins it has there.
class LoginOnAWideScreen : public AtScreenHeight<Login> {};

TEST_P(LoginOnAWideScreen, theFormSpansTheWidthWithItsMarginsAndTheArtworkIsCentred)
{
    // GetParam() is one of the two heights instantiated below, and the expected width follows from
    // it.
    const int width = DeviceScreen::widthForHeight(GetParam());
    ASSERT_EQ(window()->width(), width);
    for (const char* name : {"telTextField", "passwordField", "loginBtn", "registerBtn", "bottomImageView"}) {
        SCOPED_TRACE(name);
        const QRect frame = inWindow(outlet(name));
        EXPECT_GE(frame.left(), 0);
        // Each frame must lie within 0 to width minus 1.
        EXPECT_LE(frame.right(), width - 1);
        // As far from the right edge as from the left (the phone field
        // leaves room for its clear button).
        if (QLatin1String(name) != QLatin1String("telTextField")) {
            // Left margin and right margin, computed as width − 1 − right, may differ by at most
            // one pixel.
            EXPECT_NEAR(frame.left(), width - 1 - frame.right(), 1);
        }
        // Each control must be wider than half the window, so it spans the width rather than
        // keeping a fixed narrow size.
        EXPECT_GT(frame.width(), width / 2);
    }
    const QRect top = inWindow(outlet("topImageView"));
    EXPECT_NEAR(top.center().x(), width / 2, 1);
    // The clear button and the forgotten-password link keep the right margin.
    EXPECT_NEAR(width - 1 - inWindow(outlet("forgetPasswordBtn")).right(), 30, 1);
    EXPECT_NEAR(width - 1 - inWindow(outlet("deleteBtn")).right(), 30, 1);
    saveScreenshot(QStringLiteral("login_%1").arg(GetParam()));
}

// Each test name gets "h" plus the height as a suffix, so every run is named by its screen.
INSTANTIATE_TEST_SUITE_P(WideScreens, LoginOnAWideScreen,
                         ::testing::Values(int(DeviceScreen::kMediumHeight), int(DeviceScreen::kLargeHeight)),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });
