/*
 * Tests the registration form shown for a weighed guest: field limits, the order of local checks,
 * the code button's refusals and 120 s countdown, and the birthday sheet's range and notice for
 * minors. It also covers the request fields, double presses, outcome navigation, leaving unsaved
 * and the layout on several screen sizes. Requests go to a stub backend whose replies are replaced
 * per path and whose received requests are counted. The fixture fixes the test clock and stores a
 * guest profile and measure id, so the expected request values and ages come from SetUp.
 */
#include "CoachFixture.h"
#include "support/AtScreenHeight.h"

#include "Coach/CoachMainScreenEntries.h"
#include "Coach/SaveTestDataController.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/BottomSheet.h"
#include "platform/DatePicker.h"
#include "platform/DeviceInfo.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/PlatformClock.h"

#include <QRegularExpression>

#include <iostream>
#include <string>

namespace {

// Used wherever a valid phone is needed. kNetworkText is expected both for a dropped connection
// and for a refusal to send over plain http.
const QString kGuestPhone = QStringLiteral("13900000123");
const QString kNetworkText = QStringLiteral("网络请求失败，请检查您的网络设置！");
const QString kDoneText = QStringLiteral("访客注册并提交成功！");
// Appears after every confirm of a birthday under 18 years before the fixed clock's day.
const QString kYouthText = QStringLiteral("6-18岁儿童青少年处于生长发育期，体成分波动较大，测量数据仅作参考。");

// The coach 1024 on the workspace, a weighed guest "0" in the store (a woman
// of 165 cm and 55.5 kg, born 1990), today 1 March 2026.
class GuestRegistration : public CoachLaunch {
protected:
    void SetUp() override
    {
        CoachLaunch::SetUp();
        // The clock is put back to automatic before the fixed moment is set, so the manual time is
        // set afresh for every test.
        PlatformClock::instance().setManual(false);
        PlatformClock::instance().setManual(true, QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
        launchAs(true);
        UserInfoDetailModel guest;
        guest.setUser_id(QStringLiteral("0"));
        guest.setUser_name(QStringLiteral("访客甲"));
        guest.setUser_gender(QStringLiteral("2"));
        guest.setUser_stature(QStringLiteral("165"));
        guest.setUser_weight(QStringLiteral("55.5"));
        guest.setUser_birthDay(QStringLiteral("1990-01-01"));
        CoreDataManager::manager()->addIntoDataSource(guest);
        // The register request's measureRecordId carries this value unless the form is given
        // another.
        CoachMainScreenEntries::ofTheMainScreen()->setVistorMeasureID(QStringLiteral("9001"));
    }

    // Only the path is used, so stubs and counts keep matching when the base URL changes.
    static QString registerPath() { return NetworkURLManager::getVisitorRegisterURL().path(); }
    static QString codePath() { return NetworkURLManager::getCaptureURL().path(); }

    // The form as the estimate page pushes it, over the workspace unless
    // the test has put another chain in place.
    SaveTestDataController* openForm(bool overWorkspace = true)
    {
        // Passing false lets a test build its own chain of controllers below the form.
        if (overWorkspace)
            openWorkspace();
        auto* form = new SaveTestDataController;
        navigation()->pushViewController(form, true);
        // One second covers the animated push.
        advance(1000);
        return form;
    }
    static void tap(QWidget* widget)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
    }
    // The year row is the year minus the wheel's minimum year, so a year 10 above the minimum is
    // row 10. Month and day rows count from zero.
    static void pickBirthday(SaveTestDataController* form, const QDate& date)
    {
        tap(form->birthDayRow);
        DatePicker* wheel = form->myDatePickerView->myPickerView();
        wheel->pickRow(date.year() - wheel->minimumDate().year(), 0);
        wheel->pickRow(date.month() - 1, 1);
        wheel->pickRow(date.day() - 1, 2);
        QTest::mouseClick(form->myDatePickerView->confirmButton, Qt::LeftButton);
        advance(300);
    }
    // Setting text directly bypasses the typing limits tested below, so cases can hold over-long
    // values.
    static void fill(SaveTestDataController* form, const QString& tel, const QString& code, const QString& password,
                     const QString& again, const QString& birthday)
    {
        form->telField->setText(tel);
        form->captureCodeField->setText(code);
        form->passwordField->setText(password);
        form->alsoPasswordField->setText(again);
        form->birthDayField->setText(birthday);
    }
    static void fillValid(SaveTestDataController* form)
    {
        fill(form, kGuestPhone, QStringLiteral("123456"), QStringLiteral("abc123"), QStringLiteral("abc123"),
             QStringLiteral("1990-1-20"));
    }
    // Presses the register button twice at once, as a double click does,
    // and waits for the answer: one request goes.
    void submit(SaveTestDataController* form)
    {
        // Two register requests after two submits in a later test show that each double press
        // sends exactly one request.
        const int before = backend().countTo(registerPath());
        doubleTapThroughWindow(form->registerBtn);
        ASSERT_TRUE(backend().waitForRequestsTo(registerPath(), before + 1));
        settle();
    }
};

TEST_F(GuestRegistration, theFieldsStopAtTheirLengthsAndTheChecksStopAtTheFirstFailure)
{
    SaveTestDataController* form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(titleOf(form), QStringLiteral("注册"));
    // Both names refer to one widget, so a check on one also covers the other.
    EXPECT_EQ(form->rePasswordField, form->alsoPasswordField);
    EXPECT_FALSE(form->deleteBtn->isVisible());
    // Twelve digits are typed and only the first 11 stay; the 17-character passwords keep 16,
    // while the code field takes all 20 characters.
    QTest::keyClicks(form->telField, QStringLiteral("138000000012"));
    QTest::keyClicks(form->passwordField, QStringLiteral("abcdefghijklmnopq"));
    QTest::keyClicks(form->alsoPasswordField, QStringLiteral("abcdefghijklmnopq"));
    QTest::keyClicks(form->captureCodeField, QString(20, QLatin1Char('7')));
    EXPECT_EQ(form->telField->text(), QStringLiteral("13800000001"));
    EXPECT_EQ(form->passwordField->text(), QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(form->alsoPasswordField->text(), QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(form->captureCodeField->text().size(), 20);
    // The clear button appears only once the phone field has text, and clicking it empties the
    // field.
    EXPECT_TRUE(form->deleteBtn->isVisible());
    std::cout << saveScreenshot(QStringLiteral("guest_register")).toStdString() << '\n';
    QTest::mouseClick(form->deleteBtn, Qt::LeftButton);
    EXPECT_TRUE(form->telField->text().isEmpty());
    EXPECT_FALSE(form->deleteImgV->isVisible());

    struct Case {
        QString tel, code, password, again, birthday, message;
    };
    const QString six = QStringLiteral("abc123");
    const QString day = QStringLiteral("1990-1-20");
    // Checks run in order: phone, code, password, repeat, repeat shorter than 6, repeat longer
    // than 16, mismatch, birthday. One alert per case shows that checking stops at the first
    // failure.
    const Case cases[] = {
        {QString(), QString(), QString(), QString(), QString(), QStringLiteral("请输入手机号！")},
        {kGuestPhone, QString(), six, six, day, QStringLiteral("请输入验证码！")},
        {kGuestPhone, QStringLiteral("1"), QString(), six, day, QStringLiteral("请输入密码！")},
        {kGuestPhone, QStringLiteral("1"), six, QString(), day, QStringLiteral("请再次输入密码！")},
        // The two length checks read the second field.
        {kGuestPhone, QStringLiteral("1"), QStringLiteral("abcdefg"), QStringLiteral("abcde"), day,
         QStringLiteral("密码不能小于6位数！请重新输入！")},
        {kGuestPhone, QStringLiteral("1"), six, QString(17, QLatin1Char('a')), day, QStringLiteral("密码不能大于16位数！请重新输入！")},
        {kGuestPhone, QStringLiteral("1"), six, QStringLiteral("abc124"), day, QStringLiteral("两次输入的密码不一致！请重新输入！")},
        // The phone's form is not examined here.
        {QStringLiteral("2"), QStringLiteral("1"), six, six, QString(), QStringLiteral("请输入生日！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        fill(form, c.tel, c.code, c.password, c.again, c.birthday);
        QTest::mouseClick(form->registerBtn, Qt::LeftButton);
        EXPECT_EQ(alertMessages(), QStringList{c.message});
        dismissAlerts();
        // Failed checks leave every field as filled.
        EXPECT_EQ(form->alsoPasswordField->text(), c.again) << "the fields stay as typed";
    }
    EXPECT_EQ(backend().countTo(registerPath()), 0);
}

TEST_F(GuestRegistration, theCodeButtonIsUsableAgainAtOnceAfterAFailureAndAfter120sAfterACode)
{
    SaveTestDataController* form = openForm();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->captchaBtn, Qt::LeftButton);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("请输入手机号！")});
    // The code field has the keyboard again once the alert, which took it, is closed.
    dismissAlerts();
    // The alert takes the focus, and closing it hands the focus back to the code field.
    EXPECT_TRUE(form->captureCodeField->hasFocus());
    // Ten digits starting with 2 fail the format check before any request goes out.
    form->telField->setText(QStringLiteral("2390000012"));
    QTest::mouseClick(form->captchaBtn, Qt::LeftButton);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("手机号码格式错误！请重新输入!")});
    dismissAlerts();
    EXPECT_EQ(backend().countTo(codePath()), 0);

    form->telField->setText(kGuestPhone);
    struct Refusal {
        StubReply reply;
        QString message;
    };
    // An error 1011 reply has its own fixed text; other status-1 replies show the server's
    // message, or a generic text when there is none. A dropped connection shows the network text.
    const Refusal refusals[] = {
        {StubReply::json({{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1011}, {QStringLiteral("error_message"), QStringLiteral("已注册")}}),
         QStringLiteral("手机号已注册！")},
        {StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("发送太频繁")), QStringLiteral("发送太频繁")},
        {StubReply::envelope(1), QStringLiteral("数据请求错误！请稍候再试！")},
        {StubReply::dropConnection(), kNetworkText},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.message.toStdString());
        backend().replace(codePath(), refusal.reply);
        QTest::mouseClick(form->captchaBtn, Qt::LeftButton);
        // The button is disabled while the request is in flight. After a refusal it is enabled
        // again at once and no countdown starts.
        EXPECT_FALSE(form->captchaBtn->isEnabled());
        ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
        EXPECT_EQ(alertMessages(), QStringList{refusal.message});
        EXPECT_TRUE(form->captchaBtn->isEnabled());
        EXPECT_FALSE(form->isCountingDown());
        dismissAlerts();
    }

    // A status-0 reply sends the code. The single request carries the phone and type=1 as query
    // values.
    backend().replace(codePath(), StubReply::envelope(0));
    backend().clearRequests();
    QTest::mouseClick(form->captchaBtn, Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("验证码已成功发送到您的手机！请查收！")});
    const auto sent = backend().requestsTo(codePath());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].queryValue(QStringLiteral("Phone")), kGuestPhone);
    EXPECT_EQ(sent[0].queryValue(QStringLiteral("type")), QStringLiteral("1"));
    EXPECT_FALSE(form->captchaBtn->isEnabled());
    // The countdown shows 119s after one second and 1s after 119 seconds; at 120 s the button is
    // enabled again with its plain label.
    advance(1000);
    EXPECT_EQ(form->captchaBtn->text(), QStringLiteral("重新获取(119s)"));
    advance(118000);
    EXPECT_EQ(form->captchaBtn->text(), QStringLiteral("重新获取(1s)"));
    EXPECT_FALSE(form->captchaBtn->isEnabled());
    advance(1000);
    EXPECT_TRUE(form->captchaBtn->isEnabled());
    EXPECT_EQ(form->captchaBtn->text(), QStringLiteral("获取验证码"));
    EXPECT_FALSE(form->isCountingDown());
    EXPECT_EQ(form->captureTimeInterval(), 120);
}

TEST_F(GuestRegistration, theBirthdaySheetKeepsItsRangeWritesTheDayWithoutZerosAndWarnsForMinors)
{
    SaveTestDataController* form = openForm();
    ASSERT_NE(form, nullptr);
    ChangeUserAgePickerView* sheet = form->myDatePickerView;
    DatePicker* wheel = sheet->myPickerView();
    // Before any tap the wheel already holds a date and its bounds, and the sheet sits fully out
    // of view.
    EXPECT_EQ(wheel->date(), QDate(1990, 1, 20));
    EXPECT_EQ(wheel->minimumDate(), QDate(1926, 1, 1));
    EXPECT_EQ(wheel->maximumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(sheet->titleLabel->text(), QStringLiteral("生日"));
    EXPECT_EQ(BottomSheet::bottomOffset(sheet), BottomSheet::kHeight);

    tap(form->birthDayRow);
    advance(300);
    EXPECT_EQ(BottomSheet::bottomOffset(sheet), 0);
    // A dim tagged kDimTag appears while the sheet is up.
    QWidget* dim = ViewTags::viewWithTag(form, SaveTestDataController::kDimTag);
    ASSERT_NE(dim, nullptr);
    saveScreenshot(QStringLiteral("guest_register_birthday"));
    // A tap on the dimming closes the sheet as cancel does: the field keeps its text.
    tap(dim);
    advance(300);
    EXPECT_EQ(BottomSheet::bottomOffset(sheet), BottomSheet::kHeight);
    // The dim is deleted later, so pending deletes are flushed before checking that it has gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ViewTags::viewWithTag(form, SaveTestDataController::kDimTag), nullptr);
    EXPECT_TRUE(form->birthDayField->text().isEmpty());
    tap(form->birthDayRow);
    QTest::mouseClick(sheet->cancelButton, Qt::LeftButton);
    advance(300);
    EXPECT_TRUE(form->birthDayField->text().isEmpty());
    EXPECT_TRUE(alertMessages().isEmpty());

    // Beyond the last day the wheel stops at 1 January six years back.
    tap(form->birthDayRow);
    // The last year row with December would pass the maximum date, so the wheel clamps to it.
    wheel->pickRow(wheel->numberOfRowsInComponent(0) - 1, 0);
    wheel->pickRow(11, 1);
    EXPECT_EQ(wheel->date(), QDate(2020, 1, 1));
    QTest::mouseClick(sheet->cancelButton, Qt::LeftButton);

    struct Pick {
        QDate date;
        QString shown;
        bool notice;
    };
    // Month and day are written without leading zeros. The notice appears for an age under 18, on
    // every confirm of the same pick, and not on the 18th birthday itself.
    const Pick picks[] = {
        {QDate(2015, 3, 5), QStringLiteral("2015-3-5"), true},
        {QDate(2008, 3, 2), QStringLiteral("2008-3-2"), true}, // 17 until tomorrow
        {QDate(2008, 3, 2), QStringLiteral("2008-3-2"), true}, // every confirm
        {QDate(2008, 3, 1), QStringLiteral("2008-3-1"), false}, // 18 today
        {QDate(1926, 1, 1), QStringLiteral("1926-1-1"), false},
    };
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.shown.toStdString());
        pickBirthday(form, pick.date);
        EXPECT_EQ(form->birthDayField->text(), pick.shown);
        EXPECT_EQ(alertMessages(), pick.notice ? QStringList{kYouthText} : QStringList());
        dismissAlerts();
    }
}

TEST_F(GuestRegistration, theRequestCarriesTheGuestProfileThePasswordAsTypedAndOneDeviceNumber)
{
    SaveTestDataController* form = openForm();
    ASSERT_NE(form, nullptr);
    backend().replace(registerPath(), StubReply::envelope(0, QJsonObject{{QStringLiteral("status"), 1}}));
    // The password holds a space and must be sent exactly as typed. The birthday is left empty so
    // that the pick below sets it.
    fill(form, kGuestPhone, QStringLiteral("654321"), QStringLiteral("Ab 1234"), QStringLiteral("Ab 1234"), QString());
    pickBirthday(form, QDate(2015, 3, 5));
    // Closes the notice for minors that the picked birthday raises.
    dismissAlerts();
    submit(form);
    submit(form);
    const auto sent = backend().requestsTo(registerPath());
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].method, QStringLiteral("POST"));
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("UserName"), QStringLiteral("访客甲")}, {QStringLiteral("Phone"), kGuestPhone},
        {QStringLiteral("Birthdate"), QStringLiteral("2015-3-5")}, {QStringLiteral("Gender"), QStringLiteral("2")},
        {QStringLiteral("Height"), QStringLiteral("165")}, {QStringLiteral("Source"), QStringLiteral("1")},
        {QStringLiteral("code"), QStringLiteral("654321")}, {QStringLiteral("pwd"), QStringLiteral("Ab 1234")},
        {QStringLiteral("weight"), QStringLiteral("55.5")}, {QStringLiteral("measureRecordId"), QStringLiteral("9001")},
        {QStringLiteral("ut"), Session::instance()->token()},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(sent[0].formValue(key), value) << key.toStdString();
    const QString device = sent[0].formValue(QStringLiteral("DeviceNumber"));
    // The device number must be an uppercase UUID, the same on every request, and equal to the
    // vendor identifier.
    static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"));
    EXPECT_TRUE(uuid.match(device).hasMatch()) << device.toStdString();
    EXPECT_EQ(sent[1].formValue(QStringLiteral("DeviceNumber")), device);
    EXPECT_EQ(DeviceInfo::identifierForVendor(), device);
    // The guest profile itself is not changed by the birthday picked here.
    EXPECT_EQ(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("0"))->user_birthDay(), QStringLiteral("1990-01-01"));
    // The estimate page may name the record itself.
    form->setMeasureRecordId(QStringLiteral("9002"));
    submit(form);
    EXPECT_EQ(backend().requestsTo(registerPath()).last().formValue(QStringLiteral("measureRecordId")), QStringLiteral("9002"));
}

// The sheet's 确定 lies over 注册并保存: a double press on it, the second
// press while the sheet slides away or once it is gone, registers nobody.
TEST_F(GuestRegistration, aDoublePressOnTheBirthdaySheetsConfirmRegistersNobody)
{
    SaveTestDataController* form = openForm();
    ASSERT_NE(form, nullptr);
    fillValid(form);
    // The stub would accept a registration, so any press that got through would show up as a
    // request.
    backend().replace(registerPath(), StubReply::envelope(0, QJsonObject{{QStringLiteral("status"), 0}}));
    PlatformClock::instance().setAnimationsInstant(false);
    QPushButton* confirm = form->myDatePickerView->confirmButton;
    for (qint64 gap : {0, 100, 300}) {
        SCOPED_TRACE(gap);
        tapThroughWindow(form->birthDayRow);
        advance(BottomSheet::kSlideMs);
        // The confirm's position is taken while the sheet is up; the register button is then found
        // under it, so the second press did land there.
        const QPoint at = confirm->mapTo(window(), confirm->rect().center());
        doubleTapThroughWindow(confirm, gap);
        advance(1000);
        EXPECT_EQ(BottomSheet::bottomOffset(form->myDatePickerView), BottomSheet::kHeight);
        QWidget* under = window()->childAt(at);
        EXPECT_TRUE(under == form->registerBtn || form->registerBtn->isAncestorOf(under));
        // Confirming the wheel's unchanged date leaves the filled text as it was.
        EXPECT_EQ(form->birthDayField->text(), QStringLiteral("1990-1-20"));
        EXPECT_EQ(backend().countTo(registerPath()), 0);
        EXPECT_TRUE(alertMessages().isEmpty());
        EXPECT_EQ(top(), form);
    }
    // A press of its own on 注册并保存 registers.
    submit(form);
    EXPECT_EQ(alertMessages(), QStringList{kDoneText});
}

TEST_F(GuestRegistration, refusalsKeepTheFormAndARegistrationPopsToTheWorkspace)
{
    SaveTestDataController* form = openForm();
    ASSERT_NE(form, nullptr);
    // The workspace sits at index 1 of the stack; a success must pop back to it.
    ViewController* workspace = navigation()->viewControllers().value(1);
    ASSERT_NE(qobject_cast<CoashManageViewController*>(workspace), nullptr);
    fillValid(form);
    struct Reply {
        StubReply reply;
        QStringList alerts;
    };
    // A status-0 reply whose data has status 1, or empty data, keeps the form without an alert.
    // Error envelopes show the server's message, and a dropped connection shows the network text.
    const Reply replies[] = {
        {StubReply::envelope(0, QJsonObject{{QStringLiteral("status"), 1}}), {}},
        {StubReply::envelope(0, QJsonObject{}), {}},
        {StubReply::envelope(3, QJsonValue::Undefined, QStringLiteral("登录已过期")), {QStringLiteral("登录已过期")}},
        {StubReply::envelope(5, QJsonValue::Undefined, QStringLiteral("验证码错误")), {QStringLiteral("验证码错误")}},
        {StubReply::dropConnection(), {kNetworkText}},
    };
    for (const Reply& reply : replies) {
        SCOPED_TRACE(reply.alerts.join(u'|').toStdString());
        backend().replace(registerPath(), reply.reply);
        submit(form);
        EXPECT_EQ(alertMessages(), reply.alerts);
        EXPECT_EQ(top(), form);
        // The loading view is removed after every outcome, and the password stays filled for a
        // retry.
        EXPECT_EQ(ViewTags::viewWithTag(form, LoadingView::kTag), nullptr);
        EXPECT_EQ(form->passwordField->text(), QStringLiteral("abc123"));
        dismissAlerts();
    }
    EXPECT_EQ(backend().countTo(loginPath()), 0) << "no silent re-login here";

    backend().replace(registerPath(), StubReply::envelope(0, QJsonObject{{QStringLiteral("status"), 0}}));
    submit(form);
    EXPECT_EQ(alertMessages(), QStringList{kDoneText});
    EXPECT_EQ(top(), workspace);
    // Only the main screen and the workspace remain after a success.
    EXPECT_EQ(navigation()->viewControllers().size(), 2);
}

TEST_F(GuestRegistration, aChainFromTheClientListReturnsBelowTheGuestDataEntry)
{
    // Main screen, client list, guest data entry, estimate, this form.
    auto* clientList = new ViewController;
    clientList->setObjectName(QStringLiteral("UserAccountManageViewController"));
    navigation()->pushViewController(clientList, false);
    auto* entry = new ViewController;
    // The pop target is found by this object name: a success returns to the controller below it,
    // here the client list.
    entry->setObjectName(QString::fromLatin1(SaveTestDataController::kGuestDataEntryClass));
    navigation()->pushViewController(entry, false);
    navigation()->pushViewController(new ViewController, false);
    SaveTestDataController* form = openForm(false);
    ASSERT_NE(form, nullptr);
    backend().replace(registerPath(), StubReply::envelope(0, QJsonObject{{QStringLiteral("status"), 0}}));
    fillValid(form);
    submit(form);
    EXPECT_EQ(alertMessages(), QStringList{kDoneText});
    EXPECT_EQ(top(), clientList);
}

TEST_F(GuestRegistration, leavingUnsavedAsksFirstAndSendsNothing)
{
    SaveTestDataController* form = openForm();
    ASSERT_NE(form, nullptr);
    ViewController* workspace = navigation()->viewControllers().value(1);
    QTest::mouseClick(form->dontSaveBtn, Qt::LeftButton);
    ASSERT_NE(AlertView::lastAlert(), nullptr);
    EXPECT_EQ(AlertView::lastAlert()->title(), QStringLiteral("提示"));
    EXPECT_EQ(AlertView::lastAlert()->message(), QStringLiteral("确认放弃此次测量记录？"));
    EXPECT_EQ(AlertView::lastAlert()->buttonTitles(), (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
    // Index 1 keeps the form, and index 0 pops to the workspace without a request and keeps the
    // guest profile.
    AlertView::lastAlert()->clickButtonAtIndex(1);
    advance(1000);
    EXPECT_EQ(top(), form);
    QTest::mouseClick(form->dontSaveBtn, Qt::LeftButton);
    AlertView::lastAlert()->clickButtonAtIndex(0);
    advance(1000);
    EXPECT_EQ(top(), workspace);
    EXPECT_EQ(backend().countTo(registerPath()), 0);
    EXPECT_TRUE(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("0")).has_value());
}

TEST_F(GuestRegistration, thePasswordGoesNowhereButToHttpsOrThisMachine)
{
    SaveTestDataController* form = openForm();
    ASSERT_NE(form, nullptr);
    fillValid(form);
    // The plain http base URL is set only for this click and restored at once, so the stub still
    // serves any later request.
    BackendSettings::setBaseURL(QStringLiteral("http://backend.example.com"));
    QTest::mouseClick(form->registerBtn, Qt::LeftButton);
    BackendSettings::setBaseURL(backend().baseURL());
    EXPECT_EQ(alertMessages(), QStringList{kNetworkText});
    EXPECT_EQ(ViewTags::viewWithTag(form, LoadingView::kTag), nullptr);
    // The extra second gives a late request time to appear before the count is checked.
    advance(1000);
    EXPECT_EQ(backend().countTo(registerPath()), 0);
}

// The form and its sheet on the 480-point screen.
class ShortGuestRegistration : public GuestRegistration {
protected:
    void SetUp() override
    {
        // The height is set before the base SetUp so the launch lays out at the short height.
        ASSERT_TRUE(DeviceScreen::setHeight(DeviceScreen::kShortHeight));
        GuestRegistration::SetUp();
    }
    void TearDown() override
    {
        GuestRegistration::TearDown();
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
};

TEST_F(ShortGuestRegistration, theFormAndTheSheetFit)
{
    SaveTestDataController* form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(window()->height(), DeviceScreen::kShortHeight);
    // The bottom edge of the privacy policy button must lie within the form.
    EXPECT_LE(form->privacyPolicyBtn->mapTo(form, QPoint(0, form->privacyPolicyBtn->height())).y(), form->height());
    std::cout << saveScreenshot(QStringLiteral("guest_register_480")).toStdString() << '\n';
    tap(form->birthDayRow);
    advance(300);
    std::cout << saveScreenshot(QStringLiteral("guest_register_birthday_480")).toStdString() << '\n';
}

// The 4.7- and 5.5-inch screens: the form, drawn for 320 points, spans the
// window with the margins it has there; the code button keeps to the right.
class GuestRegistrationOnAWideScreen : public AtScreenHeight<GuestRegistration> {};

TEST_P(GuestRegistrationOnAWideScreen, theFormSpansTheWidth)
{
    SaveTestDataController* form = openForm();
    ASSERT_NE(form, nullptr);
    // The window width follows from the screen height used for each run.
    const int width = DeviceScreen::widthForHeight(GetParam());
    ASSERT_EQ(window()->width(), width);
    for (const char* name : {"registerBtn", "dontSaveBtn"}) {
        SCOPED_TRACE(name);
        const QRect frame = inWindow(child<QWidget>(form, QLatin1String(name)));
        // Both buttons keep a 30-pixel margin on each side, within 1 pixel.
        EXPECT_NEAR(frame.left(), 30, 1);
        EXPECT_NEAR(width - 1 - frame.right(), 30, 1);
    }
    EXPECT_NEAR(width - 1 - inWindow(child<QWidget>(form, QStringLiteral("captchaBtn"))).right(), 30, 1);
    EXPECT_NEAR(width - 1 - inWindow(child<QWidget>(form, QStringLiteral("birthDayField"))).right(), 30, 1);
    // The whole birthday row still takes the tap.
    EXPECT_EQ(inWindow(form->birthDayRow).right(), width - 1);
    saveScreenshot(QStringLiteral("guest_register_%1").arg(GetParam()));
}

// Runs the width checks at the medium and large heights, naming each run h followed by its height.
INSTANTIATE_TEST_SUITE_P(WideScreens, GuestRegistrationOnAWideScreen,
                         ::testing::Values(int(DeviceScreen::kMediumHeight), int(DeviceScreen::kLargeHeight)),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });

} // namespace
