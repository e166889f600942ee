/*
 * Drives the login screen's registration, its second step and the password reset end to end,
 * against scripted backend replies on a manual clock. Registration launches to the login screen.
 * Its helpers find fields by tags 10 to 13 under the top screen's mainView, fill them with key
 * clicks, and reach step two by passing step one with a successful code check. The tests cover the
 * form checks and length caps, the code button's countdown, how each request's failure answers
 * become alerts while the screen stays put, the success paths to the main screen or back to login,
 * double presses, swipes, and layout on short and wide screens.
 */
#include "support/AtScreenHeight.h"
#include "support/DevKeys.h"
#include "support/LaunchTestCase.h"

#include "Account/CaptchaCountdown.h"
#include "Account/ForgetPasswordViewController.h"
#include "Account/LoginViewController.h"
#include "Account/NextRegisterViewController.h"
#include "Account/RegisterViewController.h"
#include "Account/ForgetPasswordMainView.h"
#include "Account/RegisterMainView.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/BottomSheet.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AlertView.h"
#include "platform/DatePicker.h"
#include "platform/DeviceScreen.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <iostream>
#include <string>

namespace {

// The phone used throughout: eleven digits beginning with 1, which passes the phone rule.
const QString kPhone = QStringLiteral("13800000000");
// Paths of the four requests these screens send: code, check, account creation and reset.
const QString kCodePath = QStringLiteral("/User/GetVerifyCode");
const QString kCheckPath = QStringLiteral("/User/CheckVerifyCodeExt");
const QString kAddPath = QStringLiteral("/User/Add");
const QString kResetPath = QStringLiteral("/User/ForgotPasswordExt");
// The alert expected whenever the connection drops or the body is not JSON.
const QString kNetworkText = QStringLiteral("网络请求失败，请检查您的网络设置！");

} // namespace

// Fixes the clock, sets the first-use defaults before launch and requires the login screen. No
// login happens here, unlike the profile fixture.
class Registration : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        PlatformClock::instance().setManual(true, QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
        setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        launch();
        ASSERT_NE(loginScreen(), nullptr);
    }
    // The last controller on the root stack, or null when the stack is empty.
    ViewController* top() const { return rootStack().isEmpty() ? nullptr : rootStack().last(); }
    // Finds a child with the given object name under the top controller and returns it as T.
    template <typename T = QWidget>
    T* outlet(const char* name) const
    {
        return child<T>(top(), QLatin1String(name));
    }
    // The line edit whose view tag is tag inside the top screen's mainView. It is null when that
    // view is missing or is not a QLineEdit.
    QLineEdit* fieldOf(qint64 tag) const
    {
        return qobject_cast<QLineEdit*>(ViewTags::viewWithTag(child<QWidget>(top(), QStringLiteral("mainView")), tag));
    }
    RegisterViewController* openRegistration()
    {
        QTest::mouseClick(child<QPushButton>(loginScreen(), QStringLiteral("registerBtn")), Qt::LeftButton);
        advance(1000);
        return qobject_cast<RegisterViewController*>(top());
    }
    // Clears and types into tags 10 to 13 in order. texts[tag - 10] picks the text, so tag 10 gets
    // tel, 11 code, 12 password and 13 confirm.
    void fillForm(const QString& tel, const QString& code, const QString& password, const QString& confirm)
    {
        const QString texts[] = {tel, code, password, confirm};
        for (qint64 tag = 10; tag <= 13; ++tag) {
            // Cleared first, because a case may follow one that left text in the field.
            fieldOf(tag)->clear();
            QTest::keyClicks(fieldOf(tag), texts[tag - 10]);
        }
    }
    bool waitFor(std::function<bool()> condition) { return QTest::qWaitFor(condition, 5000); }
    // Step 1 done against the stub: the code checked, step 2 on top.
    NextRegisterViewController* reachStepTwo(bool isNotLogin = false)
    {
        // Starts from the login screen's register button, so callers must have the login screen on
        // top.
        RegisterViewController* step1 = openRegistration();
        // Set on step one before the check, so step two inherits the assisted road when a test
        // passes true.
        step1->setIsNotLogin(isNotLogin);
        // A status 0 check answer is what lets step one push step two.
        backend().on(kCheckPath, StubReply::envelope(0));
        fillForm(kPhone, QStringLiteral("1234"), QStringLiteral("abc123"), QStringLiteral("abc123"));
        // The tap makes the form judge the texts again and enable the next button. Key clicks
        // alone leave the last keystroke unjudged.
        tap(child<QWidget>(top(), QStringLiteral("mainView")));
        QTest::mouseClick(outlet("nextBtn"), Qt::LeftButton);
        // Waits up to five seconds and returns null if step two never appears, which callers
        // ASSERT_NE against.
        waitFor([&] { return qobject_cast<NextRegisterViewController*>(top()) != nullptr; });
        advance(1000);
        return qobject_cast<NextRegisterViewController*>(top());
    }
    // Taps the view carrying rowTag anywhere under the top controller.
    void tapRow(qint64 rowTag) { tap(ViewTags::viewWithTag(top(), rowTag)); }
    // Presses and releases at (5,5) inside the widget. Unlike the profile fixture's tap, it
    // processes no events afterwards.
    static void tap(QWidget* widget)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5));
    }
};

// Each case fills the form and runs the next step's checks directly, then expects exactly one
// alert. The last part shows the letters rule for phones and the length caps.
TEST_F(Registration, theFormsChecksStopAtTheFirstFailureAndTheConfirmationsLengthCounts)
{
    ASSERT_NE(openRegistration(), nullptr);
    saveScreenshot(QStringLiteral("register"));
    struct Case {
        QString tel, code, password, confirm, message;
    };
    const Case cases[] = {
        {QString(), QString(), QString(), QString(), QStringLiteral("请输入手机号！")},
        {kPhone, QString(), QStringLiteral("abc123"), QStringLiteral("abc123"), QStringLiteral("请输入验证码！")},
        {kPhone, QStringLiteral("1"), QString(), QStringLiteral("abc123"), QStringLiteral("请输入密码！")},
        {kPhone, QStringLiteral("1"), QStringLiteral("abc123"), QString(), QStringLiteral("请再次输入密码！")},
        {kPhone, QStringLiteral("1"), QStringLiteral("abcdefg"), QStringLiteral("abcde"),
         QStringLiteral("密码不能小于6位数！请重新输入！")},
        // Five against seven: the confirmation is long enough, so they differ.
        {kPhone, QStringLiteral("1"), QStringLiteral("abcde"), QStringLiteral("abcdefg"),
         QStringLiteral("两次输入的密码不一致！请重新输入！")},
        {QStringLiteral("2380000000a"), QStringLiteral("1"), QStringLiteral("abc123"), QStringLiteral("abc123"),
         QStringLiteral("手机号码格式错误！请重新输入！")},
        {kPhone, QStringLiteral("1"), QStringLiteral("abc 1234567890ab"), QStringLiteral("abc 1234567890ab"),
         QStringLiteral("密码格式错误！请重新输入！")},
    };
    // The button stays off until every field holds text; the checks are its action.
    EXPECT_FALSE(outlet("nextBtn")->isEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        fillForm(c.tel, c.code, c.password, c.confirm);
        // Called on the main view directly, since the button stays disabled while a field is
        // empty.
        child<RegisterMainView>(top(), QStringLiteral("mainView"))->nextStepBtnClicked();
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        dismissAlerts();
    }
    // Letters in an 11-character number beginning with "1" pass the phone rule.
    backend().on(kCheckPath, StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("验证码错误")));
    fillForm(QStringLiteral("1380000000a"), QStringLiteral("1"), QStringLiteral("abc123"), QStringLiteral("abc123"));
    // The last keystroke is judged on the texts before it; a tap on the form turns the button on.
    tap(child<QWidget>(top(), QStringLiteral("mainView")));
    // Checked before the click, so a click on a disabled button cannot pass unnoticed.
    ASSERT_TRUE(outlet("nextBtn")->isEnabled());
    QTest::mouseClick(outlet("nextBtn"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("验证码错误")});
    EXPECT_EQ(backend().requestsTo(kCheckPath).size(), 1);
    // The caps: 11 for the phone, 16 for the passwords, none for the code.
    fillForm(QStringLiteral("138000000001"), QString(40, QLatin1Char('7')), QString(17, QLatin1Char('a')),
             QString(17, QLatin1Char('b')));
    // The twelfth digit is dropped, leaving exactly kPhone.
    EXPECT_EQ(fieldOf(10)->text(), kPhone);
    EXPECT_EQ(fieldOf(11)->text().size(), 40);
    EXPECT_EQ(fieldOf(12)->text().size(), 16);
    EXPECT_EQ(fieldOf(13)->text().size(), 16);
}

// The code button, through an empty phone, a 1011 refusal, a sent code followed to the end of its
// countdown, and a back press during a second countdown.
TEST_F(Registration, theCodeButtonCountsDownFrom119AndComesBackAfter120Ticks)
{
    RegisterViewController* screen = openRegistration();
    auto* button = outlet<QPushButton>("captchaBtn");
    // An empty phone: the alert, yet the code field already has the keyboard.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("请输入手机号！")});
    dismissAlerts();

    // Error 1011 must give a fixed already-registered alert, not the answer's own error_message.
    backend().on(kCodePath, StubReply::json(QJsonObject{{QStringLiteral("status"), 1},
                                                        {QStringLiteral("error"), 1011},
                                                        {QStringLiteral("error_message"), QStringLiteral("已注册")}}));
    QTest::keyClicks(fieldOf(10), kPhone);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("手机号已注册！")});
    // After a refusal the button stays enabled and no countdown runs, so the user can ask again.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(screen->countdown()->isRunning());
    dismissAlerts();

    // clearScripts removes the 1011 reply before the success script is added.
    backend().clearScripts();
    backend().on(kCodePath, StubReply::envelope(0));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("验证码已成功发送到您的手机！请查收！")});
    const auto sent = backend().requestsTo(kCodePath);
    // The type 1 and Phone values travel in the code request's query, not in a form body.
    EXPECT_EQ(sent.last().queryValue(QStringLiteral("type")), QStringLiteral("1"));
    EXPECT_EQ(sent.last().queryValue(QStringLiteral("Phone")), kPhone);
    EXPECT_FALSE(button->isEnabled());
    // One second after the press the text counts 119. Another 118 seconds reach 1, with the button
    // still off, and the next second ends it: 120 ticks in all.
    advance(1000);
    EXPECT_EQ(button->text(), QStringLiteral("重新获取(119s)"));
    advance(118000);
    EXPECT_EQ(button->text(), QStringLiteral("重新获取(1s)"));
    EXPECT_FALSE(button->isEnabled());
    advance(1000);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(screen->countdown()->isRunning());
    // The interval is back at 120 once the countdown stops, ready for the next one.
    EXPECT_EQ(screen->countdown()->captureTimeInterval(), 120);

    // Back during a countdown stops it.
    dismissAlerts();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen->countdown()->isRunning(); }));
    // QPointer because the popped screen may be deleted. The check accepts either a deleted screen
    // or a stopped countdown.
    QPointer<RegisterViewController> left(screen);
    screen->leftBtnClicked(nullptr);
    advance(1000);
    EXPECT_TRUE(!left || !left->countdown()->isRunning());
    EXPECT_EQ(top(), loginScreen());
}

// The code field has the keyboard when the code is asked for; the alert
// that it was sent takes it: keys typed while the alert is up reach no field
// behind it, and once it is closed typing goes on in the code field.
TEST_F(Registration, anOpenAlertTakesTheKeyboardAndGivesItBackWhenClosed)
{
    ASSERT_NE(openRegistration(), nullptr);
    // Sends each character as a key click to the window handle, so the key goes wherever focus is,
    // as real typing would. Then it processes events.
    const auto type = [this](const char* keys) {
        for (const char* key = keys; *key; ++key)
            QTest::keyClick(window()->windowHandle(), *key);
        QCoreApplication::processEvents();
    };
    // tapThroughWindow clicks at the field's position in the window, so the focus change is the
    // window's own.
    tapThroughWindow(fieldOf(10));
    type("13800000000");
    ASSERT_EQ(fieldOf(10)->text(), kPhone);
    // A status 0 code answer, so the sent-code alert appears after the button tap.
    backend().on(kCodePath, StubReply::envelope(0));
    tapThroughWindow(outlet("captchaBtn"));
    ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("验证码已成功发送到您的手机！请查收！")});
    // Typed while the alert is up. The checks below show that neither the code field nor the phone
    // field changed.
    type("1234");
    EXPECT_TRUE(fieldOf(11)->text().isEmpty());
    EXPECT_EQ(fieldOf(10)->text(), kPhone);
    // The alert's first button closes it. After that, the keys go to the code field.
    tapThroughWindow(child(AlertView::lastAlert(), QStringLiteral("alertButton0")));
    EXPECT_TRUE(alertMessages().isEmpty());
    type("5678");
    EXPECT_EQ(fieldOf(11)->text(), QStringLiteral("5678"));
    EXPECT_EQ(fieldOf(10)->text(), kPhone);
}

TEST_F(Registration, ownRegistrationLogsTheNewAccountInAboveTheRegistrationScreens)
{
    // The full road: step one checked, the form's name checks, all three sheets, creation, the
    // stored login, and the log-out back to the same login screen.
    NextRegisterViewController* step2 = reachStepTwo();
    ASSERT_NE(step2, nullptr);
    const auto checked = backend().requestsTo(kCheckPath);
    ASSERT_EQ(checked.size(), 1);
    EXPECT_EQ(checked[0].formValue(QStringLiteral("phone")), kPhone);
    // The check request's pwd form value is encrypted. DevKeys::decrypt returns the password that
    // was typed.
    EXPECT_EQ(DevKeys::decrypt(checked[0].formValue(QStringLiteral("pwd"))), QByteArray("abc123"));

    // The form's checks.
    QTest::mouseClick(outlet("completeBtn"), Qt::LeftButton);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("请输入姓名！")});
    dismissAlerts();
    // A space in the name breaks the name rule, so the second press gets the format alert.
    fieldOf(10)->insert(QStringLiteral("张 三"));
    QTest::mouseClick(outlet("completeBtn"), Qt::LeftButton);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("姓名格式错误，请输入中英文、数字或下划线！")});
    dismissAlerts();
    fieldOf(10)->clear();
    fieldOf(10)->insert(QStringLiteral("张三"));

    // Birthday 5 March 2001, female, 170 cm.
    tapRow(NextRegisterMainView::kBirthdayRowTag);
    auto* wheel = child<DatePicker>(step2->getMainView()->myDatePickerView, QStringLiteral("myPickerView"));
    // The year row counts from the wheel's first year. The month and day rows are zero-based,
    // which the Birthdate form value checked below bears out.
    wheel->pickRow(2001 - 1926, 0);
    wheel->pickRow(2, 1);
    wheel->pickRow(4, 2);
    QTest::mouseClick(child<QPushButton>(step2->getMainView()->myDatePickerView, QStringLiteral("confirmBtn")),
                      Qt::LeftButton);
    EXPECT_TRUE(alertMessages().isEmpty());
    tapRow(NextRegisterMainView::kSexRowTag);
    // Row 1 of the sex sheet. The form value below expects Gender 2 for it, and the confirm brings
    // up the notice that the sex cannot be changed after registration.
    step2->getMainView()->myShowPickerView->myPickerView()->pickRow(1, 0);
    QTest::mouseClick(child<QPushButton>(step2->getMainView()->myShowPickerView, QStringLiteral("confirmBtn")),
                      Qt::LeftButton);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("您当前选择的性别为女，注册后，资料中的性别将不能修改！")});
    dismissAlerts();
    tapRow(NextRegisterMainView::kStatureRowTag);
    // Confirmed without picking, the height sheet gives its opening row, shown as 170 cm.
    QTest::mouseClick(child<QPushButton>(step2->getMainView()->myShowPickerView, QStringLiteral("confirmBtn")),
                      Qt::LeftButton);
    EXPECT_EQ(fieldOf(13)->text(), QStringLiteral("170 cm"));

    // The creation answer has the shape of a login answer, with token tok-new and id 2048, so
    // success logs the new account in.
    QJsonObject answer = loginAnswer(QStringLiteral("tok-new"), QStringLiteral("2048"), QStringLiteral("张三"));
    backend().on(kAddPath, StubReply::json(answer));
    QTest::mouseClick(outlet("completeBtn"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<AllControlViewController*>(top()) != nullptr; }));
    const auto added = backend().requestsTo(kAddPath);
    ASSERT_EQ(added.size(), 1);
    // Birthdate without zero padding, Gender 2, QQ and WeChat empty, and Source 1.
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("UserName"), QStringLiteral("张三")}, {QStringLiteral("Phone"), kPhone},
        {QStringLiteral("Birthdate"), QStringLiteral("2001-3-5")}, {QStringLiteral("Gender"), QStringLiteral("2")},
        {QStringLiteral("Height"), QStringLiteral("170")}, {QStringLiteral("QQ"), QString()},
        {QStringLiteral("WeChat"), QString()}, {QStringLiteral("Source"), QStringLiteral("1")},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(added[0].formValue(key), value) << key.toStdString();
    // DeviceNumber must be sent, but its value is not checked.
    EXPECT_FALSE(added[0].formValue(QStringLiteral("DeviceNumber")).isEmpty());
    // No pwd field goes with creation. The password was sent with step one.
    EXPECT_TRUE(added[0].formValues(QStringLiteral("pwd")).isEmpty());

    advance(1000);
    const QList<ViewController*> stack = rootStack();
    // Four controllers: the login screen first and the main screen last, with the two registration
    // screens staying between them.
    ASSERT_EQ(stack.size(), 4);
    EXPECT_EQ(stack[0], loginScreen());
    EXPECT_EQ(stack.last(), AppScreens::mainScreenAs<AllControlViewController>());
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("2048"));
    EXPECT_EQ(Session::instance()->token(), QStringLiteral("tok-new"));
    // The typed password is stored encrypted in the keychain for the next login.
    EXPECT_EQ(DevKeys::decrypt(Keychain::item(QString::fromLatin1(USER_LOGIN_PASSWORD))), QByteArray("abc123"));
    EXPECT_EQ(defaultsValue(USER_LOGIN_TELNUMBER), kPhone);
    // The login marker key stays unset after registering, unlike the 0 it reads after a log-out
    // below.
    EXPECT_TRUE(UserDefaults::standard().stringForKey(loginMarkerKey()).isNull());
    EXPECT_TRUE(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("2048")).has_value());

    // A log-out pops back to this login screen.
    QPointer<LoginViewController> login(loginScreen());
    // backToLogin must pop to the original login screen. The QPointer shows it was never deleted.
    AppScreens::mainScreenAs<AllControlViewController>()->backToLogin();
    advance(1000);
    EXPECT_EQ(rootStack(), QList<ViewController*>{login.data()});
}

// 完成 pressed twice quickly: the second press comes as the new main screen's
// first-use overlay rises, and leaves it for a press of its own.
TEST_F(Registration, aDoublePressOnCompleteLeavesTheFirstUseOverlayInPlace)
{
    NextRegisterViewController* step2 = reachStepTwo();
    ASSERT_NE(step2, nullptr);
    fieldOf(10)->insert(QStringLiteral("张三"));
    NextRegisterMainView* form = step2->getMainView();
    // Taps a row, confirms the sheet's default choice and dismisses any notice, so the form is
    // filled with defaults only.
    const auto choose = [&](qint64 rowTag, QWidget* sheet) {
        tapRow(rowTag);
        QTest::mouseClick(child<QPushButton>(sheet, QStringLiteral("confirmBtn")), Qt::LeftButton);
        dismissAlerts();
    };
    choose(NextRegisterMainView::kBirthdayRowTag, form->myDatePickerView);
    choose(NextRegisterMainView::kSexRowTag, form->myShowPickerView);
    choose(NextRegisterMainView::kStatureRowTag, form->myShowPickerView);
    ASSERT_FALSE(fieldOf(13)->text().isEmpty());
    // An empty first-use mask, so the new main screen shows its first-use overlay.
    setDefault(USER_FIRST_USING_APP_MASK, QString());
    backend().on(kAddPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"), QStringLiteral("2048"))));
    // Animations run in real time, so the overlay is still rising when the second press arrives.
    PlatformClock::instance().setAnimationsInstant(false);

    QWidget* complete = outlet("completeBtn");
    // The complete button's centre in window coordinates. Both presses land there, and the
    // overlay's button is checked at the same point.
    const QPoint at = complete->mapTo(window(), complete->rect().center());
    // 0.2 s after the main screen came, the overlay's rising 我知道了 passes there.
    doubleTapThroughWindow(complete, 200, [&] {
        ASSERT_TRUE(waitFor([&] { return qobject_cast<AllControlViewController*>(top()) != nullptr; }));
    });
    QWidget* overlay = ViewTags::viewWithTag(window(), AllControlViewController::kInstructionsTag);
    ASSERT_NE(overlay, nullptr);
    // At the press point, the widget on top is now the overlay's acknowledge button.
    EXPECT_EQ(window()->childAt(at), child<QPushButton>(overlay, QStringLiteral("instructionsKnownBtn")));
    advance(1000);
    waitUntilAnswered();
    EXPECT_TRUE(overlay->isVisible());
    // The mask is still empty, so the second press was not taken as acknowledging the overlay.
    EXPECT_TRUE(UserDefaults::standard().stringForKey(QString::fromLatin1(USER_FIRST_USING_APP_MASK)).isEmpty());
    tapThroughWindow(child<QPushButton>(overlay, QStringLiteral("instructionsKnownBtn")));
    advance(1000);
    EXPECT_EQ(ViewTags::viewWithTag(window(), AllControlViewController::kInstructionsTag), nullptr);
}

// Covers the birthday sheet's range and default, a cancel that keeps the wheel where it was, the
// age notice at the boundary, the height list's fixed opening row, and the notice shown on leaving
// step two.
TEST_F(Registration, theBirthdaySheetKeepsItsRangeAndWhereItWasLeft)
{
    NextRegisterViewController* step2 = reachStepTwo();
    ASSERT_NE(step2, nullptr);
    ChangeUserAgePickerView* sheet = step2->getMainView()->myDatePickerView;
    auto* wheel = sheet->myPickerView();
    // The year wheel runs from 1926 to 2020, and the wheel's date starts at 1990.
    EXPECT_EQ(wheel->minimumDate(), QDate(1926, 1, 1));
    EXPECT_EQ(wheel->maximumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(wheel->date(), QDate(1990, 1, 20));
    // Before it opens, the sheet sits a full sheet height below the screen.
    EXPECT_EQ(BottomSheet::bottomOffset(sheet), BottomSheet::kHeight);

    tapRow(NextRegisterMainView::kBirthdayRowTag);
    advance(300);
    EXPECT_EQ(BottomSheet::bottomOffset(sheet), 0);
    // The view tagged 102 is present while the sheet is up and gone after cancel.
    EXPECT_NE(ViewTags::viewWithTag(step2, 102), nullptr);
    saveScreenshot(QStringLiteral("register_step2_birthday"));
    // Past the last day the wheel stops at 1 January 2020.
    wheel->pickRow(wheel->numberOfRowsInComponent(0) - 1, 0);
    wheel->pickRow(11, 1);
    EXPECT_EQ(wheel->date(), QDate(2020, 1, 1));
    // The year row for 2009 is picked and then cancelled.
    wheel->pickRow(2009 - 1926, 0);
    QTest::mouseClick(sheet->cancelButton, Qt::LeftButton);
    advance(300);
    // Cancel writes nothing into the birthday field, tag 11.
    EXPECT_TRUE(fieldOf(11)->text().isEmpty());
    EXPECT_EQ(ViewTags::viewWithTag(step2, 102), nullptr);
    tapRow(NextRegisterMainView::kBirthdayRowTag);
    // Reopened, the wheel is still on 2009, where the cancel left it.
    EXPECT_EQ(wheel->date().year(), 2009);

    // 17 years back shows the notice, 18 do not.
    QTest::mouseClick(sheet->confirmButton, Qt::LeftButton);
    EXPECT_EQ(alertMessages(),
              QStringList{QStringLiteral("6-18岁儿童青少年处于生长发育期，体成分波动较大，测量数据仅作参考。")});
    dismissAlerts();
    tapRow(NextRegisterMainView::kBirthdayRowTag);
    // One year earlier is eighteen years back from the clock, so confirming shows no notice.
    wheel->pickRow(2008 - 1926, 0);
    QTest::mouseClick(sheet->confirmButton, Qt::LeftButton);
    EXPECT_TRUE(alertMessages().isEmpty());

    // The height list opens at 170 even after 180 was chosen.
    PickerView* list = step2->getMainView()->myShowPickerView->myPickerView();
    tapRow(NextRegisterMainView::kStatureRowTag);
    // Row 130 of the height list gives 180 cm.
    list->pickRow(130, 0);
    QTest::mouseClick(step2->getMainView()->myShowPickerView->confirmButton, Qt::LeftButton);
    EXPECT_EQ(fieldOf(13)->text(), QStringLiteral("180 cm"));
    tapRow(NextRegisterMainView::kStatureRowTag);
    // After 180 was confirmed, the list still reopens on the 170 row.
    EXPECT_EQ(list->selectedRowInComponent(0), NextRegisterMainView::kStatureRowOf170);
    saveScreenshot(QStringLiteral("register_step2_height"));

    // Back: the notice and the login screen.
    QTest::mouseClick(step2->getMainView()->myShowPickerView->cancelButton, Qt::LeftButton);
    // Leaving step two before the account exists brings the notice to complete the profile next
    // time, and returns to login.
    step2->leftBtnClicked(nullptr);
    advance(1000);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("该账号没有完善资料，请在下次登录的时候完善！")});
    EXPECT_EQ(top(), loginScreen());
}

// With isNotLogin set and no coach page, back from step two must land on the login screen, below
// step one.
TEST_F(Registration, theAssistedRoadWithoutACoachPageReturnsBelowStepOne)
{
    NextRegisterViewController* step2 = reachStepTwo(true);
    ASSERT_NE(step2, nullptr);
    step2->leftBtnClicked(nullptr);
    advance(1000);
    EXPECT_EQ(top(), loginScreen());
}

TEST_F(Registration, withoutAReadableKeyStepOneSendsNothing)
{
    // The RSA key path points at a file that does not exist, set before the screen opens.
    BackendSettings::setRsaPublicKeyPath(dataRoot() + QStringLiteral("/missing.pem"));
    ASSERT_NE(openRegistration(), nullptr);
    fillForm(kPhone, QStringLiteral("1234"), QStringLiteral("abc123"), QStringLiteral("abc123"));
    tap(child<QWidget>(top(), QStringLiteral("mainView")));
    QTest::mouseClick(outlet("nextBtn"), Qt::LeftButton);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("密码加密失败，无法提交！请稍候再试！")});
    QTest::qWait(50);
    // No request at all: the failed encryption stopped step one before anything was sent.
    EXPECT_EQ(backend().requests().size(), 0);
}

TEST_F(Registration, aResetReturnsToTheLoginScreenAndServerTextsAreShown)
{
    QTest::mouseClick(child<QPushButton>(loginScreen(), QStringLiteral("forgetPasswordBtn")), Qt::LeftButton);
    advance(1000);
    ASSERT_NE(qobject_cast<ForgetPasswordViewController*>(top()), nullptr);
    saveScreenshot(QStringLiteral("forget_password"));
    // A failed check keeps the keyboard.
    fillForm(kPhone, QStringLiteral("1234"), QStringLiteral("abcde"), QStringLiteral("abcdefg"));
    fieldOf(13)->setFocus();
    child<ForgetPasswordMainView>(top(), QStringLiteral("mainView"))->nextStepBtnClicked();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("两次输入的密码不一致！请重新输入！")});
    dismissAlerts();

    struct Case {
        StubReply reply;
        QString message;
    };
    // Status 3 and other statuses show the server's own message. A dropped connection and
    // unparsable JSON show the network alert. Status 0 shows the success text and leads back to
    // login.
    const Case cases[] = {
        {StubReply::envelope(3, QJsonValue::Undefined, QStringLiteral("验证码错误")), QStringLiteral("验证码错误")},
        {StubReply::dropConnection(), kNetworkText},
        {StubReply::raw(200, "application/json", "{not json"), kNetworkText},
        {StubReply::envelope(0), QStringLiteral("修改密码成功！请使用新密码登录！")},
    };
    // Valid texts with a space inside the password. The decrypted pwd check at the end shows the
    // space is sent as typed.
    fillForm(kPhone, QStringLiteral("1234"), QStringLiteral("new 1234"), QStringLiteral("new 1234"));
    tap(child<QWidget>(top(), QStringLiteral("mainView")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        backend().clearScripts();
        backend().on(kResetPath, c.reply);
        // Counted before the press, so the check after 400 ms shows the reset waits before
        // sending.
        const int before = backend().requestsTo(kResetPath).size();
        QTest::mouseClick(outlet("nextBtn"), Qt::LeftButton);
        // 400 ms in, no new request. The next 100 ms lets it go out, so the wait lies between 400
        // and 500 ms.
        advance(400);
        EXPECT_EQ(backend().requestsTo(kResetPath).size(), before);
        advance(100);
        ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        dismissAlerts();
    }
    const auto sent = backend().requestsTo(kResetPath);
    EXPECT_EQ(DevKeys::decrypt(sent.last().formValue(QStringLiteral("pwd"))), QByteArray("new 1234"));
    EXPECT_EQ(sent.last().formValue(QStringLiteral("Phone")), kPhone);
    advance(1000);
    EXPECT_EQ(top(), loginScreen());
    // The saved phone is cleared once the reset succeeds.
    EXPECT_TRUE(defaultsValue(USER_LOGIN_TELNUMBER).isNull());
}

// The reset's green bar is the navigation bar alone, as high as the
// registration's: no band of the form runs on under it.
TEST_F(Registration, theResetsGreenBarIsAsHighAsEveryOtherScreens)
{
    // Counts rows from the top at x = 2 while the colour stays within a summed channel difference
    // of 6 from the main style colour. For example, a pixel 3 off in red and 4 off in blue (7)
    // ends the run.
    const auto greenRows = [this] {
        const QImage picture = window()->grab().toImage();
        const qreal scale = picture.width() / qreal(window()->width());
        const QColor green = Unity::getMainStyleColor();
        int rows = 0;
        while (rows < window()->height()) {
            const QColor seen = picture.pixelColor(QPoint(2, rows) * scale);
            if (std::abs(seen.red() - green.red()) + std::abs(seen.green() - green.green())
                    + std::abs(seen.blue() - green.blue()) > 6)
                break;
            ++rows;
        }
        return rows;
    };
    ASSERT_NE(openRegistration(), nullptr);
    // 64 rows on the registration screen. The reset screen must show the same.
    EXPECT_EQ(greenRows(), 64);
    top()->navigationController()->popViewControllerAnimated(false);
    advance(1000);
    QTest::mouseClick(child<QPushButton>(loginScreen(), QStringLiteral("forgetPasswordBtn")), Qt::LeftButton);
    advance(1000);
    ASSERT_NE(qobject_cast<ForgetPasswordViewController*>(top()), nullptr);
    EXPECT_EQ(greenRows(), 64);
}

// A log-out while a GET is held for 300 ms. Neither callback may run, no new login may go out, and
// the marker must read 0.
TEST_F(Registration, anAnswerToARequestOfAnEndedSessionChangesNothing)
{
    backend().on(QStringLiteral("/User/LoginExt"), StubReply::json(loginAnswer(QStringLiteral("tok-1"))));
    logIn(kPhone, QStringLiteral("abc123"));
    ASSERT_TRUE(waitFor([&] { return mainScreen() != nullptr; }));
    dismissAlerts();
    // The login count is taken after logging in, so any extra login caused by the late answer
    // would show up below.
    const int logins = backend().countTo(QStringLiteral("/User/LoginExt"));
    // A request held by the backend, answered with status 3 after a log-out.
    backend().on(QStringLiteral("/User/GetById"), StubReply::envelope(3).after(300));
    bool ran = false;
    // Both the success and the failure callbacks set ran, so any answer at all would be caught.
    RequestManager::GET(QStringLiteral("%1/User/GetById").arg(BackendSettings::baseURL()), {},
                        [&](RequestTask*, const QJsonObject&) { ran = true; },
                        [&](RequestTask*, const RequestError&) { ran = true; });
    mainScreen()->convertToTheLogin();
    // A real 600 ms wait covers the 300 ms delay.
    QTest::qWait(600);
    EXPECT_FALSE(ran);
    EXPECT_EQ(backend().countTo(QStringLiteral("/User/LoginExt")), logins);
    EXPECT_EQ(UserDefaults::standard().stringForKey(loginMarkerKey()), QStringLiteral("0"));
    // A new login still works.
    advance(1000);
    logIn(kPhone, QStringLiteral("abc123"));
    ASSERT_TRUE(waitFor([&] { return mainScreen() != nullptr; }));
}

namespace {

const QString kLoginPath = QStringLiteral("/User/LoginExt");

// One failure case: a trace name, the scripted reply and the alert text expected for it.
struct Answer {
    const char* name;
    StubReply reply;
    QString message;
};

// The given status together with a statue key set to 1.
QJsonObject withStatue(int status)
{
    return QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("statue"), 1}};
}

} // namespace

// Every failure answer to the code request shows its alert and leaves the button enabled, the
// countdown stopped and step one on top. Then a success starts the countdown.
TEST_F(Registration, theCodeRequestOfStepOneAnswers)
{
    RegisterViewController* screen = openRegistration();
    ASSERT_NE(screen, nullptr);
    auto* button = outlet<QPushButton>("captchaBtn");
    QTest::keyClicks(fieldOf(10), kPhone);
    const Answer failures[] = {
        {"1011", StubReply::json(QJsonObject{{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1011}}),
         QStringLiteral("手机号已注册！")},
        {"3", StubReply::envelope(3, QJsonValue::Undefined, QStringLiteral("登录已过期")), QStringLiteral("登录已过期")},
        {"other status", StubReply::envelope(7, QJsonValue::Undefined, QStringLiteral("发送过于频繁")),
         QStringLiteral("发送过于频繁")},
        {"transport", StubReply::dropConnection(), kNetworkText},
        {"not JSON", StubReply::html("<html>busy</html>"), kNetworkText},
    };
    for (const Answer& c : failures) {
        SCOPED_TRACE(c.name);
        backend().clearScripts();
        backend().on(kCodePath, c.reply);
        // Counted before each press, so ASSERT_GT proves that this press sent a new request.
        const qsizetype before = backend().requestsTo(kCodePath).size();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        const auto requests = backend().requestsTo(kCodePath);
        ASSERT_GT(requests.size(), before);
        EXPECT_EQ(requests.last().queryValue(QStringLiteral("Phone")), kPhone);
        EXPECT_EQ(requests.last().queryValue(QStringLiteral("type")), QStringLiteral("1"));
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(screen->countdown()->isRunning());
        EXPECT_EQ(top(), screen);
        // No failure may set off a login request.
        EXPECT_EQ(backend().countTo(kLoginPath), 0);
        dismissAlerts();
    }
    // Status 0 sends the code even beside a `statue` key: that key is step one's check answer only.
    backend().clearScripts();
    backend().on(kCodePath, StubReply::json(withStatue(0)));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("验证码已成功发送到您的手机！请查收！")});
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(screen->countdown()->isRunning());
    EXPECT_EQ(top(), screen);
}

// Every failure answer to step one's check must keep step one on top with the code still typed. A
// plain status 0 then pushes step two.
TEST_F(Registration, theCodeCheckOfStepOneAnswers)
{
    RegisterViewController* screen = openRegistration();
    ASSERT_NE(screen, nullptr);
    fillForm(kPhone, QStringLiteral("1234"), QStringLiteral("abc123"), QStringLiteral("abc123"));
    tap(child<QWidget>(top(), QStringLiteral("mainView")));
    const Answer failures[] = {
        {"3", StubReply::envelope(3, QJsonValue::Undefined, QStringLiteral("验证码已过期")),
         QStringLiteral("验证码已过期")},
        {"other status", StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("验证码错误")),
         QStringLiteral("验证码错误")},
        {"statue", StubReply::json(withStatue(0)), kNetworkText},
        {"transport", StubReply::dropConnection(), kNetworkText},
        {"malformed JSON", StubReply::raw(200, "application/json", "{\"status\":0,"), kNetworkText},
    };
    for (const Answer& c : failures) {
        SCOPED_TRACE(c.name);
        backend().clearScripts();
        backend().on(kCheckPath, c.reply);
        const qsizetype before = backend().requestsTo(kCheckPath).size();
        QTest::mouseClick(outlet("nextBtn"), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        const auto requests = backend().requestsTo(kCheckPath);
        ASSERT_GT(requests.size(), before);
        EXPECT_EQ(requests.last().formValue(QStringLiteral("phone")), kPhone);
        EXPECT_EQ(requests.last().formValue(QStringLiteral("code")), QStringLiteral("1234"));
        EXPECT_EQ(DevKeys::decrypt(requests.last().formValue(QStringLiteral("pwd"))), QByteArray("abc123"));
        // A second later step one is still on top and the code is kept, so the user can press
        // again.
        advance(1000);
        EXPECT_EQ(top(), screen);
        EXPECT_EQ(fieldOf(11)->text(), QStringLiteral("1234"));
        EXPECT_EQ(backend().countTo(kLoginPath), 0);
        dismissAlerts();
    }
    backend().clearScripts();
    backend().on(kCheckPath, StubReply::envelope(0));
    QTest::mouseClick(outlet("nextBtn"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<NextRegisterViewController*>(top()) != nullptr; }));
    EXPECT_TRUE(alertMessages().isEmpty());
}

// Every failure answer to account creation keeps step two and its name, leaves the session id
// alone and stores no password. A login-shaped answer then opens the main screen.
TEST_F(Registration, theAccountCreationOfStepTwoAnswers)
{
    NextRegisterViewController* step2 = reachStepTwo();
    ASSERT_NE(step2, nullptr);
    fieldOf(10)->insert(QStringLiteral("张三"));
    tapRow(NextRegisterMainView::kBirthdayRowTag);
    // Confirming the birthday sheet without picking takes its default date.
    QTest::mouseClick(step2->getMainView()->myDatePickerView->confirmButton, Qt::LeftButton);
    // 男, the first row, confirmed as the sheet opens.
    tapRow(NextRegisterMainView::kSexRowTag);
    QTest::mouseClick(step2->getMainView()->myShowPickerView->confirmButton, Qt::LeftButton);
    dismissAlerts();
    tapRow(NextRegisterMainView::kStatureRowTag);
    QTest::mouseClick(step2->getMainView()->myShowPickerView->confirmButton, Qt::LeftButton);
    ASSERT_TRUE(alertMessages().isEmpty());
    const QString idBefore = Session::instance()->currentID();

    const Answer failures[] = {
        {"3", StubReply::envelope(3, QJsonValue::Undefined, QStringLiteral("登录已过期")), QStringLiteral("登录已过期")},
        {"other status", StubReply::envelope(1012, QJsonValue::Undefined, QStringLiteral("用户已存在")),
         QStringLiteral("用户已存在")},
        {"transport", StubReply::dropConnection(), kNetworkText},
        {"malformed JSON", StubReply::raw(200, "application/json", "[1,"), kNetworkText},
    };
    for (const Answer& c : failures) {
        SCOPED_TRACE(c.name);
        backend().clearScripts();
        backend().on(kAddPath, c.reply);
        const qsizetype before = backend().requestsTo(kAddPath).size();
        QTest::mouseClick(outlet("completeBtn"), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        const auto requests = backend().requestsTo(kAddPath);
        ASSERT_GT(requests.size(), before);
        EXPECT_EQ(requests.last().formValue(QStringLiteral("Phone")), kPhone);
        EXPECT_EQ(requests.last().formValue(QStringLiteral("UserName")), QStringLiteral("张三"));
        EXPECT_EQ(requests.last().formValue(QStringLiteral("Gender")), QStringLiteral("1"));
        advance(1000);
        EXPECT_EQ(top(), step2);
        EXPECT_EQ(fieldOf(10)->text(), QStringLiteral("张三"));
        // The session id matches its value from before the failures, and the keychain holds no
        // password.
        EXPECT_EQ(Session::instance()->currentID(), idBefore);
        EXPECT_TRUE(Keychain::item(QString::fromLatin1(USER_LOGIN_PASSWORD)).isEmpty());
        EXPECT_EQ(backend().countTo(kLoginPath), 0);
        dismissAlerts();
    }
    backend().clearScripts();
    backend().on(kAddPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"), QStringLiteral("2048"))));
    QTest::mouseClick(outlet("completeBtn"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<AllControlViewController*>(top()) != nullptr; }));
    EXPECT_EQ(Session::instance()->currentID(), QStringLiteral("2048"));
}

// Every failure answer to the reset keeps the reset screen with its texts. Success shows its text
// and returns to login.
TEST_F(Registration, theResetRequestAnswers)
{
    QTest::mouseClick(child<QPushButton>(loginScreen(), QStringLiteral("forgetPasswordBtn")), Qt::LeftButton);
    advance(1000);
    auto* screen = qobject_cast<ForgetPasswordViewController*>(top());
    ASSERT_NE(screen, nullptr);
    fillForm(kPhone, QStringLiteral("4321"), QStringLiteral("new 1234"), QStringLiteral("new 1234"));
    tap(child<QWidget>(top(), QStringLiteral("mainView")));
    const Answer failures[] = {
        {"3", StubReply::envelope(3, QJsonValue::Undefined, QStringLiteral("登录已过期")), QStringLiteral("登录已过期")},
        {"other status", StubReply::envelope(2, QJsonValue::Undefined, QStringLiteral("验证码错误")),
         QStringLiteral("验证码错误")},
        {"transport", StubReply::dropConnection(), kNetworkText},
        {"malformed JSON", StubReply::raw(200, "application/json", "{\"status\""), kNetworkText},
    };
    for (const Answer& c : failures) {
        SCOPED_TRACE(c.name);
        backend().clearScripts();
        backend().on(kResetPath, c.reply);
        const qsizetype before = backend().requestsTo(kResetPath).size();
        QTest::mouseClick(outlet("nextBtn"), Qt::LeftButton);
        // 500 ms covers the wait before the reset is sent.
        advance(500);
        ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        const auto requests = backend().requestsTo(kResetPath);
        ASSERT_GT(requests.size(), before);
        EXPECT_EQ(requests.last().formValue(QStringLiteral("Phone")), kPhone);
        EXPECT_EQ(requests.last().formValue(QStringLiteral("code")), QStringLiteral("4321"));
        EXPECT_EQ(DevKeys::decrypt(requests.last().formValue(QStringLiteral("pwd"))), QByteArray("new 1234"));
        advance(1000);
        EXPECT_EQ(top(), screen);
        // The new password field, tag 12, keeps its text after each failure.
        EXPECT_EQ(fieldOf(12)->text(), QStringLiteral("new 1234"));
        EXPECT_EQ(backend().countTo(kLoginPath), 0);
        dismissAlerts();
    }
    backend().clearScripts();
    backend().on(kResetPath, StubReply::envelope(0));
    QTest::mouseClick(outlet("nextBtn"), Qt::LeftButton);
    advance(500);
    ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("修改密码成功！请使用新密码登录！")});
    advance(1000);
    EXPECT_EQ(top(), loginScreen());
}

// A quick double press on 确定, the second while the form waits to send:
// the reset goes out once, though the backend answers at once and the
// screen is still sliding out when the second press's wait ends. A second
// reset would find the code used.
TEST_F(Registration, aQuickDoublePressOnTheResetsConfirmSendsItOnce)
{
    QTest::mouseClick(child<QPushButton>(loginScreen(), QStringLiteral("forgetPasswordBtn")), Qt::LeftButton);
    advance(1000);
    ASSERT_NE(qobject_cast<ForgetPasswordViewController*>(top()), nullptr);
    fillForm(kPhone, QStringLiteral("4321"), QStringLiteral("new 1234"), QStringLiteral("new 1234"));
    tap(child<QWidget>(top(), QStringLiteral("mainView")));
    // Two scripts, a first success and then a failure with a code-used message. Only the first may
    // be used up.
    backend().on(kResetPath, StubReply::envelope(0));
    backend().on(kResetPath, StubReply::envelope(2, QJsonValue::Undefined, QStringLiteral("验证码错误或已过期！")));
    PlatformClock::instance().setAnimationsInstant(false);
    auto* nextBtn = outlet<QPushButton>("nextBtn");
    ASSERT_TRUE(nextBtn->isEnabled());
    // The second tap comes 250 ms after the first, within the wait before sending.
    tapThroughWindow(nextBtn);
    advance(250);
    tapThroughWindow(nextBtn);
    advance(250);
    ASSERT_TRUE(backend().waitForRequestsTo(kResetPath, 1));
    ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
    // Ten steps of 100 ms let the screen's slide-out finish.
    for (int step = 0; step < 10; ++step)
        advance(100);
    QTest::qWait(100);
    // Exactly one reset request, and only the success alert.
    EXPECT_EQ(backend().countTo(kResetPath), 1);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("修改密码成功！请使用新密码登录！")});
    EXPECT_EQ(top(), loginScreen());
}

// 找回密码's swipe: not under the loading view while the reset is out; during
// the short wait before it sends, back to the login screen.
TEST_F(Registration, theResetsSwipeLeavesDuringTheWaitButNotUnderTheLoadingView)
{
    QTest::mouseClick(child<QPushButton>(loginScreen(), QStringLiteral("forgetPasswordBtn")), Qt::LeftButton);
    advance(1000);
    auto* screen = qobject_cast<ForgetPasswordViewController*>(top());
    ASSERT_NE(screen, nullptr);
    fillForm(kPhone, QStringLiteral("4321"), QStringLiteral("new 1234"), QStringLiteral("new 1234"));
    tap(child<QWidget>(top(), QStringLiteral("mainView")));
    // A failure answer held back 300 ms, so the loading view is up when the first swipe comes.
    backend().on(kResetPath, StubReply::envelope(2, QJsonValue::Undefined, QStringLiteral("验证码错误")).after(300));
    // The back drag used twice below, once under the loading view and once during the wait.
    const auto swipe = [&] { dragThroughWindow(screen, QPoint(150, 0), QPoint(20, screen->height() / 2)); };
    tapThroughWindow(outlet("nextBtn"));
    advance(500);
    // The loading view, found by its tag, is on the screen when the swipe starts.
    ASSERT_NE(ViewTags::viewWithTag(screen, LoadingView::kTag), nullptr);
    swipe();
    advance(1000);
    ASSERT_EQ(top(), screen);
    ASSERT_TRUE(waitFor([&] { return !alertMessages().isEmpty(); }));
    dismissAlerts();
    EXPECT_EQ(top(), screen);

    tapThroughWindow(outlet("nextBtn"));
    // 200 ms after the press, inside the wait before sending, the swipe takes the screen back to
    // login.
    advance(200);
    swipe();
    advance(1000);
    EXPECT_EQ(top(), loginScreen());
}

// The same screens on the 480-point screen.
class ShortRegistration : public Registration {
protected:
    // The height is set before the base SetUp, so launch builds every screen for the short height.
    void SetUp() override
    {
        ASSERT_TRUE(DeviceScreen::setHeight(DeviceScreen::kShortHeight));
        Registration::SetUp();
    }
    void TearDown() override
    {
        // Restored after the base TearDown, so later suites get the tall height again.
        Registration::TearDown();
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
};

TEST_F(ShortRegistration, theScreensFitOnTheShortScreen)
{
    ASSERT_NE(openRegistration(), nullptr);
    EXPECT_EQ(window()->height(), DeviceScreen::kShortHeight);
    // Each screenshot's path is printed to standard output.
    std::cout << saveScreenshot(QStringLiteral("register_480")).toStdString() << '\n';
    top()->navigationController()->popViewControllerAnimated(false);
    advance(1000);

    NextRegisterViewController* step2 = reachStepTwo();
    ASSERT_NE(step2, nullptr);
    tapRow(NextRegisterMainView::kBirthdayRowTag);
    advance(300);
    EXPECT_EQ(BottomSheet::bottomOffset(step2->getMainView()->myDatePickerView), 0);
    std::cout << saveScreenshot(QStringLiteral("register_step2_birthday_480")).toStdString() << '\n';
    QTest::mouseClick(step2->getMainView()->myDatePickerView->cancelButton, Qt::LeftButton);
    step2->leftBtnClicked(nullptr);
    advance(1000);
    dismissAlerts();
    ASSERT_EQ(top(), loginScreen());

    QTest::mouseClick(child<QPushButton>(loginScreen(), QStringLiteral("forgetPasswordBtn")), Qt::LeftButton);
    advance(1000);
    ASSERT_NE(qobject_cast<ForgetPasswordViewController*>(top()), nullptr);
    std::cout << saveScreenshot(QStringLiteral("forget_password_480")).toStdString() << '\n';
}

TEST_F(Registration, theTwoLinksOpenTheServiceTextsAndComeBack)
{
    RegisterViewController* registration = openRegistration();
    ASSERT_NE(registration, nullptr);
    // Pairs of a link button's object name and the title its page must show.
    const std::pair<const char*, const char*> links[] = {{"serviceItemsBtn", "服务协议"}, {"privacyPolicyBtn", "隐私政策"}};
    for (const auto& [button, title] : links) {
        SCOPED_TRACE(button);
        QTest::mouseClick(outlet<QPushButton>(button), Qt::LeftButton);
        advance(1000);
        // ASSERT_STREQ compares class names as C strings. A wrong page ends the case there.
        ASSERT_STREQ(top()->metaObject()->className(), "PrivacyProtocolViewController");
        auto* bar = top()->findChild<MyCustomNavBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getTitleLabel()->text(), QString::fromUtf8(title));
        QTest::mouseClick(bar->leftBtn, Qt::LeftButton);
        advance(1000);
        EXPECT_EQ(top(), registration);
    }
}

// The 4.7- and 5.5-inch screens: both registration steps and the password
// reset, drawn for 320 points, span the window with the margins they have there.
class RegistrationOnAWideScreen : public AtScreenHeight<Registration> {};

TEST_P(RegistrationOnAWideScreen, theStepsAndTheResetSpanTheWidth)
{
    // The window width follows the parameter's height, as DeviceScreen::widthForHeight gives it.
    ASSERT_EQ(window()->width(), DeviceScreen::widthForHeight(GetParam()));
    ASSERT_NE(openRegistration(), nullptr);
    // The next button must span the width with the 30 argument given to the helper.
    expectSpansTheWidth(outlet("nextBtn"), 30);
    top()->navigationController()->popViewControllerAnimated(false);
    advance(1000);

    NextRegisterViewController* step2 = reachStepTwo();
    ASSERT_NE(step2, nullptr);
    expectSpansTheWidth(outlet("completeBtn"), 30);
    {
        SCOPED_TRACE("stature row");
        const QWidget* row = ViewTags::viewWithTag(top(), NextRegisterMainView::kStatureRowTag);
        ASSERT_NE(row, nullptr);
        // The stature row's right edge must come within 21 of the window's right edge.
        EXPECT_GE(row->mapTo(window(), QPoint(row->width(), 0)).x(), window()->width() - 21);
    }
    saveScreenshot(QStringLiteral("register_step2_%1").arg(GetParam()));
    tapRow(NextRegisterMainView::kBirthdayRowTag);
    advance(300);
    saveScreenshot(QStringLiteral("register_step2_birthday_%1").arg(GetParam()));
    QTest::mouseClick(step2->getMainView()->myDatePickerView->cancelButton, Qt::LeftButton);
    step2->leftBtnClicked(nullptr);
    advance(1000);
    dismissAlerts();
    ASSERT_EQ(top(), loginScreen());

    QTest::mouseClick(child<QPushButton>(loginScreen(), QStringLiteral("forgetPasswordBtn")), Qt::LeftButton);
    advance(1000);
    ASSERT_NE(qobject_cast<ForgetPasswordViewController*>(top()), nullptr);
    expectSpansTheWidth(outlet("nextBtn"), 30);
    saveScreenshot(QStringLiteral("forget_password_%1").arg(GetParam()));
}

// Runs the suite at the medium and large heights. Each test name gets h and the height appended,
// for example h667 for a height of 667.
INSTANTIATE_TEST_SUITE_P(WideScreens, RegistrationOnAWideScreen,
                         ::testing::Values(int(DeviceScreen::kMediumHeight), int(DeviceScreen::kLargeHeight)),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });
