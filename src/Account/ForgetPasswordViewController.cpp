/*
 * Drives the password-reset screen: it builds a ForgetPasswordMainView, becomes its delegate and
 * answers the view's callbacks. The view asks for an SMS code through sendCaptcha, which hands the
 * request and the shared CaptchaCountdown to PhoneCodeRequest. It submits through nextStep, which
 * checks the phone number, encrypts the new password and posts the phone number, code and
 * password. The back button, a right swipe and a successful change each stop the countdown before
 * popping the controller. Each form-check callback turns into an alert keyed by that callback's
 * own name.
 */
#include "Account/ForgetPasswordViewController.h"

#include "Account/CaptchaCountdown.h"
#include "Account/PhoneCodeRequest.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/NavigationController.h"

ForgetPasswordViewController::ForgetPasswordViewController(QWidget* parent)
    : ViewController(parent)
{
    // The object name is also the page name sent to analytics on appear and disappear, so renaming
    // it renames the page.
    setObjectName(QStringLiteral("ForgetPasswordViewController"));
}

void ForgetPasswordViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Unity::addNavigationBar(this, QStringLiteral("找回密码"), false);
    mainView = MyBaseMainView::create<ForgetPasswordMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    QPointer<ForgetPasswordViewController> self(this);
    // The swipe handler holds a QPointer, so a swipe that fires after the controller is destroyed
    // does nothing.
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->leftBtnClicked(nullptr);
    });
    // The countdown drives the view's captchaBtn and is created here, so it already exists when
    // the view later calls sendCaptcha, which takes it by pointer.
    m_countdown = new CaptchaCountdown(mainView->captchaBtn, 0, this);
}

void ForgetPasswordViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void ForgetPasswordViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

void ForgetPasswordViewController::leftBtnClicked(QObject*)
{
    // Stopping first keeps the countdown from ticking on captchaBtn after the screen has left.
    if (m_countdown)
        m_countdown->stop();
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void ForgetPasswordViewController::sendCaptcha(QObject*)
{
    PhoneCodeRequest::sendCaptcha(this, mainView, m_countdown, QStringLiteral("2"), false);
}

void ForgetPasswordViewController::nextStep(QObject*)
{
    changeThePasswordThroughTheServer();
}

void ForgetPasswordViewController::changeThePasswordThroughTheServer()
{
    const QString tel = mainView->telNumber;
    // The number is checked before encryption, so a malformed number never reaches the password
    // encryption or the network.
    if (!Unity::telNumberIsRightType(tel)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("手机号码格式错误！请重新输入！"), this);
        return;
    }
    const auto pwd = FormGuards::encryptedPasswordOrAlert(
        mainView->passwordNum, QStringLiteral("密码加密失败，无法提交！请稍候再试！"), this);
    // An empty result means encryption failed; nothing is sent.
    if (!pwd)
        return;
    // The captcha code goes out as the view holds it, with no local check; the server decides
    // whether it matches.
    ScreenRequest::post(
        this, NetworkURLManager::getChangeUserPasswordURL().toString(),
        {{QStringLiteral("Phone"), tel}, {QStringLiteral("code"), mainView->captchaCode}, {QStringLiteral("pwd"), *pwd}},
        [this](const QJsonObject&) {
            // On success the countdown is stopped and the screen popped, and then the alert
            // announces the change.
            if (m_countdown)
                m_countdown->stop();
            if (NavigationController* navigation = navigationController())
                navigation->popViewControllerAnimated(true);
            Unity::showSystemAlertWithMessage(QStringLiteral("修改密码成功！请使用新密码登录！"), this);
        },
        {.loading = QStringLiteral("正在提交，请稍候..."),
         .reLogin = false,
         .refusal = ScreenRequest::Refusal::RequestErrorText});
}

// Each check callback passes its own name, verbatim, as the key to showCheckAlert.
void ForgetPasswordViewController::twoTimePasswordIsNotSame() { PhoneCodeRequest::showCheckAlert("twoTimePasswordIsNotSame", this); }
void ForgetPasswordViewController::telNumberIsNull() { PhoneCodeRequest::showCheckAlert("telNumberIsNull", this); }
void ForgetPasswordViewController::captchaCodeIsNull() { PhoneCodeRequest::showCheckAlert("captchaCodeIsNull", this); }
void ForgetPasswordViewController::passwordIsNull() { PhoneCodeRequest::showCheckAlert("passwordIsNull", this); }
void ForgetPasswordViewController::alsoPasswordIsNull() { PhoneCodeRequest::showCheckAlert("alsoPasswordIsNull", this); }
void ForgetPasswordViewController::passwordIsNotLessSix() { PhoneCodeRequest::showCheckAlert("passwordIsNotLessSix", this); }
void ForgetPasswordViewController::passwordIsNotMoreSixteen() { PhoneCodeRequest::showCheckAlert("passwordIsNotMoreSixteen", this); }
