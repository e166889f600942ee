/*
 * Shows a registration form that saves the guest's test data. build lays the form out for a
 * 320-point width and fills the controller's outlets, and viewDidLoad wires guards, buttons,
 * gestures and the birthday sheet to them. The code button sends an SMS request and starts a
 * countdown that keeps the button disabled and retitles it on each tick. Register runs a chain of
 * checks, then posts the form with the stored profile of guest "0". On success it pops back out of
 * the guest screens. The countdown counter, timer and button titles are shared between
 * sendCaptcha, the tick handler and setCaptchaBtnEnabled.
 */
#include "Coach/SaveTestDataController.h"

#include "Coach/CoachMainScreenEntries.h"
#include "Coach/CoashManageViewController.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/BottomSheet.h"
#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/DatePicker.h"
#include "platform/DeviceInfo.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
namespace save_test_data {

// Each field is 40 high with a 1-pixel rule below it. The rule is always 260 wide, so the narrower
// phone (226) and code (160) fields still share one line length.
QLineEdit* makeField(QWidget* parent, const char* name, const QString& placeholder, int y, int width = 260)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    edit->setFrame(false);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setFont(Unity::getCurrentFont(15));
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #3d3d3d; }"));
    edit->setGeometry(30, y, width, 40);
    auto* line = new QWidget(parent);
    ViewStyle::setBackgroundColor(line, QColor(0xdd, 0xdd, 0xdd));
    line->setGeometry(30, y + 40, 260, 1);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const QString& title, const char* name, const QString& style)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    return button;
}

QPushButton* makeLink(QWidget* parent, const QString& title, const char* name, int x)
{
    QPushButton* link = makeButton(parent, title, name,
                                   QStringLiteral("QPushButton { color: #75b826; background: transparent; border: none; }"));
    link->setFont(Unity::getCurrentFont(12));
    // The links run on after the note, at the left, whatever the width.
    ViewStyle::pin(link, [x](const QRect&) { return QRect(x, 388, 84, 24); });
    return link;
}

// The form: phone with its clear button, code with the code button, the
// password twice, the birthday row, the two buttons and the two links.
QWidget* build(QWidget* owner)
{
    // A null result still builds the widgets but fills no outlets.
    auto* screen = qobject_cast<SaveTestDataController*>(owner);
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("saveTestDataContent"));
    ViewStyle::setBackgroundColor(content, Qt::white);
    auto* hint = new QLabel(QStringLiteral("为访客注册账号，保存本次测量数据"), content);
    hint->setFont(Unity::getCurrentFont(13));
    hint->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
    hint->setGeometry(30, 8, 260, 22);

    QLineEdit* tel = makeField(content, "telField", QStringLiteral("请输入访客手机号"), 34, 226);
    auto* deleteImgV = new ImageView(content);
    deleteImgV->setObjectName(QStringLiteral("deleteImgV"));
    deleteImgV->setImage(ImageResources::named(QStringLiteral("btn_delete_tel")));
    // The 16-point image is centred in the 40-point button: 260 + 12 = 272 and 34 + 12 = 46.
    deleteImgV->setGeometry(272, 46, 16, 16);
    QPushButton* deleteBtn =
        makeButton(content, QString(), "deleteBtn", QStringLiteral("QPushButton { background: transparent; border: none; }"));
    deleteBtn->setGeometry(260, 34, 40, 40);

    QLineEdit* code = makeField(content, "captureCodeField", QStringLiteral("请输入验证码"), 82, 160);
    QPushButton* captcha = makeButton(content, QStringLiteral("获取验证码"), "captchaBtn",
                                      QStringLiteral("QPushButton { color: white; background: #75b826; border-radius: 4px; }"
                                                     " QPushButton:disabled { background: #b5b5b5; }"));
    captcha->setFont(Unity::getCurrentFont(13));
    captcha->setGeometry(196, 88, 94, 30);

    QLineEdit* password = makeField(content, "passwordField", QStringLiteral("请输入6-16位密码"), 130);
    password->setEchoMode(QLineEdit::Password);
    QLineEdit* again = makeField(content, "alsoPasswordField", QStringLiteral("请再次输入密码"), 178);
    again->setEchoMode(QLineEdit::Password);

    QLineEdit* birthday = makeField(content, "birthDayField", QStringLiteral("请选择访客生日"), 226);
    // Read-only, so the birthday changes only through the date sheet.
    birthday->setReadOnly(true);
    // The whole row takes the tap, not the field.
    auto* row = new QWidget(content);
    row->setObjectName(QStringLiteral("birthDayRow"));
    // The row spans the whole 320 width over the field. With no system background the field shows
    // through it.
    row->setGeometry(0, 226, 320, 40);
    row->setAttribute(Qt::WA_NoSystemBackground);

    QPushButton* save = makeButton(content, QStringLiteral("注册并保存"), "registerBtn",
                                   QStringLiteral("QPushButton { color: white; background: #75b826; border-radius: 5px; }"));
    save->setFont(Unity::getCurrentFont(18));
    save->setGeometry(30, 284, 260, 42);
    QPushButton* dontSave = makeButton(content, QStringLiteral("不保存"), "dontSaveBtn",
                                       QStringLiteral("QPushButton { color: #75b826; background: white;"
                                                      " border: 1px solid #75b826; border-radius: 5px; }"));
    dontSave->setFont(Unity::getCurrentFont(18));
    dontSave->setGeometry(30, 336, 260, 42);

    auto* note = new QLabel(QStringLiteral("注册即表示同意"), content);
    note->setFont(Unity::getCurrentFont(12));
    note->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
    note->setGeometry(30, 388, 86, 24);
    QPushButton* service = makeLink(content, QStringLiteral("《服务协议》"), "serviceItemsBtn", 112);
    QPushButton* privacy = makeLink(content, QStringLiteral("《隐私政策》"), "privacyPolicyBtn", 196);

    if (screen) {
        screen->telField = tel;
        screen->deleteImgV = deleteImgV;
        screen->deleteBtn = deleteBtn;
        screen->captureCodeField = code;
        screen->captchaBtn = captcha;
        screen->passwordField = password;
        screen->alsoPasswordField = again;
        // Both outlets point to the same confirm field, so the length guard on rePasswordField
        // limits that field.
        screen->rePasswordField = again;
        screen->birthDayField = birthday;
        screen->birthDayRow = row;
        screen->registerBtn = save;
        screen->dontSaveBtn = dontSave;
        screen->serviceItemsBtn = service;
        screen->privacyPolicyBtn = privacy;
    }
    // Drawn for the 320-point screen; wider ones stretch the form.
    ViewStyle::followWidth(content, DeviceScreen::kWidth);
    return content;
}

// Registered at static initialisation; the constructor's Q_UNUSED keeps the flag referenced.
const bool kRegistered = LayoutLoader::registerLayout(QStringLiteral("SaveTestDataController"), build);

QString profileText(const std::optional<UserInfoDetailModel>& guest,
                    const QString& (UserInfoDetailModel::*field)() const)
{
    // Calls the given getter on the stored profile, or gives an empty string when no profile is
    // stored.
    return guest ? (*guest.*field)() : QString();
}

} // namespace save_test_data
} // namespace

SaveTestDataController::SaveTestDataController(QWidget* parent)
    : ViewController(parent)
{
    Q_UNUSED(save_test_data::kRegistered);
    setObjectName(QStringLiteral("SaveTestDataController"));
}

QString SaveTestDataController::measureRecordId() const
{
    // Only a null (never set) id falls back to the main screen's id; a set empty string is
    // returned as it is.
    if (!m_measureRecordId.isNull())
        return m_measureRecordId;
    const CoachMainScreenEntries* coach = CoachMainScreenEntries::ofTheMainScreen();
    return coach ? coach->vistorMeasureID() : QString();
}

void SaveTestDataController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The countdown starts full each time the view loads.
    m_captureTimeInterval = kCountdownSeconds;
    pickerViewHeight = BottomSheet::kHeight;
    Unity::addNavigationBar(this, QStringLiteral("注册"), false);
    m_content = LayoutLoader::load(QStringLiteral("SaveTestDataController"), this);
    Unity::UIViewControllerAddMainView(this, m_content);
    QPointer<SaveTestDataController> self(this);
    GestureRecognizer::addRightSwipe(view(), [self] {
        if (self)
            self->leftBtnClicked(nullptr);
    });
    GestureRecognizer::addTap(view(), [self] {
        if (self)
            self->hiddenTheKeyBoard();
    });

    // Typing limits: a change that would make the field too long is refused whole.
    m_telGuard = FormGuards::LengthGuard::attach(telField, kTelMaxLength, [self](const QString& before) {
        if (!self)
            return;
        const bool hide = FormGuards::clearButtonHidesAfter(before, self->telField->text(), self->telField->cursorPosition());
        self->deleteBtn->setVisible(!hide);
        self->deleteImgV->setVisible(!hide);
    });
    FormGuards::LengthGuard::attach(passwordField, kPasswordMaxLength);
    FormGuards::LengthGuard::attach(rePasswordField, kPasswordMaxLength);
    // Return only drops focus; it never submits.
    for (QLineEdit* field : {telField, captureCodeField, passwordField, alsoPasswordField})
        connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
    // Both start hidden until the guard's callback decides after the first edit.
    deleteBtn->hide();
    deleteImgV->hide();

    // Remembered so setCaptchaBtnEnabled can restore it once the countdown ends.
    m_captchaTitle = captchaBtn->text();
    connect(captchaBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->sendCaptcha(self->captchaBtn);
    });
    connect(deleteBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->deleteTelNumBtnClicked(self->deleteBtn);
    });
    connect(registerBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->regiserAndSaveThisTestData(self->registerBtn);
    });
    connect(dontSaveBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->dontSaveThisTestData(self->dontSaveBtn);
    });
    connect(serviceItemsBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->serviceItems(self->serviceItemsBtn);
    });
    connect(privacyPolicyBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->privacyPolicy(self->privacyPolicyBtn);
    });

    myDatePickerView = new ChangeUserAgePickerView;
    myDatePickerView->setDelegate(this);
    myDatePickerView->setTitleLable(QStringLiteral("生日"));
    // Birthdays can be picked from a fixed earliest date up to today's date as read at load time.
    myDatePickerView->configureBirthdayRange(Unity::getDateFromString(QStringLiteral("1990-01-20")).date(),
                                             PlatformClock::instance().now().date());
    // The sheet is placed inside the form and stays there; it is only opened and closed later.
    BottomSheet::place(m_content, myDatePickerView);
    GestureRecognizer::addTap(birthDayRow, [self] {
        if (self)
            self->showDatePicker();
    });
}

void SaveTestDataController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void SaveTestDataController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

void SaveTestDataController::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// --- The SMS code -------------------------------------------------------------------

bool SaveTestDataController::isCountingDown() const
{
    // False before the first code request, while the timer does not yet exist.
    return captureTimer && captureTimer->isActive();
}

void SaveTestDataController::setCaptchaBtnEnabled(bool enabled)
{
    captchaBtn->setEnabled(enabled);
    // A disabled button shows the countdown title once one exists. Before the first tick the title
    // is null, so the button's own title stays.
    captchaBtn->setText(enabled || m_captchaDisabledTitle.isNull() ? m_captchaTitle : m_captchaDisabledTitle);
}

void SaveTestDataController::sendCaptcha(QObject*)
{
    // Focus moves to the code field even when the phone check below fails.
    showCaptureKeyboard();
    const QString tel = telField->text();
    if (tel.isEmpty()) {
        telNumberIsNull();
        return;
    }
    if (!Unity::telNumberIsRightType(tel)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("手机号码格式错误！请重新输入!"), this);
        return;
    }
    // Disabled before sending so a second tap cannot send again while waiting. Every failure path
    // below enables it again.
    setCaptchaBtnEnabled(false);
    // Every status is read here: 1011 is refused before the rest, and status 3 gets no re-login.
    ScreenRequest::get(
        this, NetworkURLManager::getCaptureURL().toString(),
        {{QStringLiteral("Phone"), tel}, {QStringLiteral("type"), QStringLiteral("1")}},
        [this](const QJsonObject& answer) {
            // Checked before networkIsError, so an already registered phone gets its own message.
            if (ReplyEnvelope::error(answer) == 1011) {
                Unity::showSystemAlertWithMessage(QStringLiteral("手机号已注册！"), this);
                setCaptchaBtnEnabled(true);
                return;
            }
            if (Unity::networkIsError(answer, this)) {
                setCaptchaBtnEnabled(true);
                return;
            }
            Unity::showSystemAlertWithMessage(QStringLiteral("验证码已成功发送到您的手机！请查收！"), this);
            // The timer is made once and reused by later requests.
            if (!captureTimer) {
                captureTimer = new PlatformTimer(this);
                connect(captureTimer, &PlatformTimer::timeout, this, &SaveTestDataController::refreshTheCaptureBtnTitle);
            }
            // Only this success path starts the countdown; the button stays disabled until it runs
            // out.
            captureTimer->start(kTickMs, true);
        },
        {.reLogin = false,
         .refusal = ScreenRequest::Refusal::Caller,
         .failed = [this](const RequestError&) { setCaptchaBtnEnabled(true); }});
}

void SaveTestDataController::refreshTheCaptureBtnTitle()
{
    // Each tick counts down one second and retitles the button but keeps its enabled state. For
    // example, from 60 the first tick shows 59s.
    --m_captureTimeInterval;
    m_captchaDisabledTitle = QStringLiteral("重新获取(%1s)").arg(m_captureTimeInterval);
    setCaptchaBtnEnabled(captchaBtn->isEnabled());
    // At zero the timer stops, the count refills for the next request, and the button is enabled
    // again with its own title.
    if (m_captureTimeInterval <= 0) {
        captureTimer->stop();
        m_captureTimeInterval = kCountdownSeconds;
        // The next request shows the button's own title while it waits.
        m_captchaDisabledTitle.clear();
        setCaptchaBtnEnabled(true);
    }
}

// --- The form -----------------------------------------------------------------------

void SaveTestDataController::hiddenTheKeyBoard()
{
    // The two confirm outlets are one field, so it is simply cleared twice.
    for (QLineEdit* field : {telField, captureCodeField, passwordField, alsoPasswordField, rePasswordField}) {
        if (field)
            field->clearFocus();
    }
}

void SaveTestDataController::showCaptureKeyboard()
{
    // The code field takes focus so the code can be typed at once.
    captureCodeField->setFocus(Qt::OtherFocusReason);
}

void SaveTestDataController::deleteTelNumBtnClicked(QObject*)
{
    telField->clear();
    m_telGuard->reset();
    deleteBtn->hide();
    deleteImgV->hide();
}

void SaveTestDataController::telNumberIsNull() { Unity::showSystemAlertWithMessage(QStringLiteral("请输入手机号！"), this); }
void SaveTestDataController::captchaCodeIsNull() { Unity::showSystemAlertWithMessage(QStringLiteral("请输入验证码！"), this); }
void SaveTestDataController::passwordIsNull() { Unity::showSystemAlertWithMessage(QStringLiteral("请输入密码！"), this); }
void SaveTestDataController::alsoPasswordIsNull() { Unity::showSystemAlertWithMessage(QStringLiteral("请再次输入密码！"), this); }
void SaveTestDataController::passwordIsNotLessSix()
{
    Unity::showSystemAlertWithMessage(QStringLiteral("密码不能小于6位数！请重新输入！"), this);
}
void SaveTestDataController::passwordIsNotMoreSixteen()
{
    Unity::showSystemAlertWithMessage(QStringLiteral("密码不能大于16位数！请重新输入！"), this);
}
void SaveTestDataController::twoTimePasswordIsNotSame()
{
    Unity::showSystemAlertWithMessage(QStringLiteral("两次输入的密码不一致！请重新输入！"), this);
}

void SaveTestDataController::regiserAndSaveThisTestData(QObject*)
{
    hiddenTheKeyBoard();
    const QString again = alsoPasswordField->text();
    // The first failing check shows its alert and stops the chain. Length is checked on the
    // confirm field: 5 characters is too short, 17 is too long and 6 to 16 pass. Since the two
    // passwords must then be equal, the first one falls in the same range.
    if (telField->text().isEmpty())
        telNumberIsNull();
    else if (captureCodeField->text().isEmpty())
        captchaCodeIsNull();
    else if (passwordField->text().isEmpty())
        passwordIsNull();
    else if (again.isEmpty())
        alsoPasswordIsNull();
    else if (again.size() <= 5)
        passwordIsNotLessSix();
    else if (again.size() >= 17)
        passwordIsNotMoreSixteen();
    else if (passwordField->text() != again)
        twoTimePasswordIsNotSame();
    else if (birthDayField->text().isEmpty())
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入生日！"), this);
    else
        sendTheRegistration();
}

void SaveTestDataController::sendTheRegistration()
{
    using save_test_data::profileText;
    // The password travels as typed: never in the clear over the network.
    const QString url = NetworkURLManager::getVisitorRegisterURL().toString();
    // The password is never sent unless the settings allow secrets for this URL; a warning is
    // logged and the network error is shown instead.
    if (!BackendSettings::maySendSecretsTo(url)) {
        qCWarning(lcBackend) << "the guest registration is not sent: the backend is not reached by https";
        Unity::showTheErrorWhenNetworkConnetFailed();
        return;
    }
    // The guest's name, gender, height and weight come from the stored profile of "0", and are
    // empty when none is stored.
    const std::optional<UserInfoDetailModel> guest = CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("0"));
    const ScreenRequest::Parameters fields{
        {QStringLiteral("UserName"), profileText(guest, &UserInfoDetailModel::user_name)},
        {QStringLiteral("Phone"), telField->text()},
        {QStringLiteral("Birthdate"), birthDayField->text()},
        {QStringLiteral("Gender"), profileText(guest, &UserInfoDetailModel::user_gender)},
        {QStringLiteral("Height"), profileText(guest, &UserInfoDetailModel::user_stature)},
        {QStringLiteral("DeviceNumber"), DeviceInfo::identifierForVendor()},
        {QStringLiteral("Source"), QStringLiteral("1")},
        {QStringLiteral("code"), captureCodeField->text()},
        {QStringLiteral("pwd"), passwordField->text()},
        {QStringLiteral("weight"), profileText(guest, &UserInfoDetailModel::user_weight)},
        {QStringLiteral("measureRecordId"), measureRecordId()},
    };
    ScreenRequest::post(
        this, url, fields,
        [this](const QJsonObject& answer) {
            // Only a data status that says 0 is a registration.
            const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
            // Any answer without a data status of 0 leaves the form as it is.
            if (!data.contains(QStringLiteral("status")) || ReplyEnvelope::status(data) != 0)
                return;
            // The screens are left first, then the success alert is shown.
            leaveTheGuestChain();
            Unity::showSystemAlertWithMessage(QStringLiteral("访客注册并提交成功！"), this);
        },
        // Status 3 too is a plain refusal here: no silent re-login.
        {.loading = QStringLiteral("正在提交，请稍候..."),
         .token = true,
         .reLogin = false,
         .refusal = ScreenRequest::Refusal::RequestErrorText});
}

void SaveTestDataController::leaveTheGuestChain()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const QList<ViewController*> stack = navigation->viewControllers();
    // Searches from the top for the nearest management screen and pops back to it.
    for (qsizetype i = stack.size() - 1; i >= 0; --i) {
        if (qobject_cast<CoashManageViewController*>(stack[i])) {
            navigation->popToViewController(stack[i], true);
            return;
        }
    }
    // A chain started from the client list after verification has no
    // workspace below it: back to where the guest data entry was opened.
    for (qsizetype i = stack.size() - 1; i > 0; --i) {
        if (qstrcmp(stack[i]->metaObject()->className(), kGuestDataEntryClass) == 0
            || stack[i]->objectName() == QLatin1String(kGuestDataEntryClass)) {
            navigation->popToViewController(stack[i - 1], true);
            return;
        }
    }
    // Never stay on the form.
    navigation->popToRootViewControllerAnimated(true);
}

void SaveTestDataController::dontSaveThisTestData(QObject*)
{
    auto* question = new AlertView(QStringLiteral("提示"), QStringLiteral("确认放弃此次测量记录？"), this, QStringLiteral("是"),
                                   {QStringLiteral("否")});
    // Index 1 is the "否" button.
    question->setSafeButtonIndex(1);
    question->show();
}

void SaveTestDataController::alertView(AlertView*, int clickedButtonAtIndex)
{
    // Only index 0, the "是" button, gives up the data and leaves the guest screens.
    if (clickedButtonAtIndex == 0)
        leaveTheGuestChain();
}

void SaveTestDataController::serviceItems(QObject*)
{
    SocialScreens* social = ScreenSeams::social();
    // Argument 1 opens the service agreement and 0 the privacy policy; a null screen is passed
    // through when no social screens exist.
    ScreenSeams::push(this, social ? social->makePrivacyProtocolViewController(1) : nullptr, "PrivacyProtocolViewController");
}

void SaveTestDataController::privacyPolicy(QObject*)
{
    SocialScreens* social = ScreenSeams::social();
    ScreenSeams::push(this, social ? social->makePrivacyProtocolViewController(0) : nullptr, "PrivacyProtocolViewController");
}

// --- The birthday sheet -------------------------------------------------------------

void SaveTestDataController::showDatePicker()
{
    hiddenTheKeyBoard();
    BottomSheet::open(myDatePickerView);
    // A tap on the dim view cancels like the cancel button.
    QWidget* dim = Unity::addBlackBgView(m_content, myDatePickerView);
    QPointer<SaveTestDataController> self(this);
    GestureRecognizer::addTap(dim, [self] {
        if (self)
            self->dateCancleBtnClicked(nullptr);
    });
}

void SaveTestDataController::closeDatePicker()
{
    // The tag is cleared before deleteLater, because the view still exists until the event loop
    // runs; otherwise viewWithTag would keep finding it and the loop would never end.
    while (QWidget* dim = ViewTags::viewWithTag(m_content, kDimTag)) {
        ViewTags::setTag(dim, 0);
        dim->hide();
        dim->deleteLater();
    }
    BottomSheet::close(myDatePickerView);
}

void SaveTestDataController::dateConfirmBtnClicked(QObject*)
{
    closeDatePicker();
    const QDate date = myDatePickerView->myPickerView()->date();
    // The fields are not zero-padded, so the seventh of March in year Y becomes "Y-3-7".
    birthDayField->setText(QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day()));
    const QDate today = PlatformClock::instance().now().date();
    int age = today.year() - date.year();
    // One year is subtracted when the birthday has not yet come this year. Someone born in June of
    // year Y is 17 in May of year Y + 18.
    if (today.month() < date.month() || (today.month() == date.month() && today.day() < date.day()))
        --age;
    // Ages of 17 or less get the warning, including ages under 6.
    if (age <= 17)
        Unity::showSystemAlertWithMessage(QStringLiteral("6-18岁儿童青少年处于生长发育期，体成分波动较大，测量数据仅作参考。"), this);
}

void SaveTestDataController::dateCancleBtnClicked(QObject*)
{
    closeDatePicker();
}
