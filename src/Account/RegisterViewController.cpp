/*
 * Drives registration step 1. It shows the register form under a 注册 navigation bar and sends
 * captchas through PhoneCodeRequest, with a countdown on the form's captcha button. On 下一步 it
 * checks the phone number and password format, encrypts the password and posts phone, code and
 * encrypted password for a captcha check. A passing check pushes NextRegisterViewController with
 * the phone number and the unencrypted password. The agreement links open the privacy protocol
 * screen, and each form validation failure shows a PhoneCodeRequest alert named after that check.
 */
#include "Account/RegisterViewController.h"

#include "Account/CaptchaCountdown.h"
#include "Account/NextRegisterViewController.h"
#include "Account/PhoneCodeRequest.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"

#include <QPushButton>

RegisterViewController::RegisterViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("RegisterViewController"));
}

void RegisterViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Unity::addNavigationBar(this, QStringLiteral("注册"), false);
    mainView = MyBaseMainView::create<RegisterMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    // The swipe handler holds a guarded pointer, so a swipe after the controller is gone does
    // nothing; otherwise it acts like the back button.
    QPointer<RegisterViewController> self(this);
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->leftBtnClicked(nullptr);
    });
    m_countdown = new CaptchaCountdown(mainView->captchaBtn, 0, this);
}

void RegisterViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Page-view logging opens here and closes in viewWillDisappear under the same object name.
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void RegisterViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

void RegisterViewController::leftBtnClicked(QObject*)
{
    // The captcha countdown is stopped before the screen is popped.
    if (m_countdown)
        m_countdown->stop();
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void RegisterViewController::sendCaptcha(QObject*)
{
    PhoneCodeRequest::sendCaptcha(this, mainView, m_countdown, QStringLiteral("1"), true);
}

void RegisterViewController::nextStep(QObject*)
{
    // These values were set by RegisterMainView::nextStepBtnClicked just before it called this.
    const QString tel = mainView->telNumber;
    const QString code = mainView->captchaCode;
    const QString password = mainView->passwordNum;
    if (!Unity::telNumberIsRightType(tel)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("手机号码格式错误！请重新输入！"), this);
        return;
    }
    if (!Unity::passwordIsRightType(password)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("密码格式错误！请重新输入！"), this);
        return;
    }
    const auto pwd =
        FormGuards::encryptedPasswordOrAlert(password, QStringLiteral("密码加密失败，无法提交！请稍候再试！"), this);
    // When encryption fails, the helper has already shown the alert, so the step just stops.
    if (!pwd)
        return;
    ScreenRequest::post(
        this, NetworkURLManager::getCheckTheCaptureURL().toString(),
        {{QStringLiteral("phone"), tel}, {QStringLiteral("code"), code}, {QStringLiteral("pwd"), *pwd}},
        [this, tel, password](const QJsonObject& answer) {
            // A reply carrying a statue key counts as failure, and only the network alert is
            // shown.
            if (answer.contains(QStringLiteral("statue"))) {
                Unity::showTheErrorWhenNetworkConnetFailed();
                return;
            }
            auto* next = new NextRegisterViewController;
            next->setTelNumber(tel);
            // The next step gets the password as typed, not the encrypted form sent above.
            next->setPasswordNum(password);
            next->setIsNotLogin(m_isNotLogin);
            // Without a navigation controller nothing owns the new screen, so it is deleted.
            if (NavigationController* navigation = navigationController())
                navigation->pushViewController(next, true);
            else
                delete next;
        },
        {.loading = QStringLiteral("正在注册，请稍候..."),
         .reLogin = false,
         .refusal = ScreenRequest::Refusal::RequestErrorText});
}

void RegisterViewController::privacyPolicy(QObject*)
{
    // The privacy policy link opens type 0 and the service agreement link opens type 1.
    openPrivacyProtocol(0);
}

void RegisterViewController::serviceItems(QObject*)
{
    openPrivacyProtocol(1);
}

void RegisterViewController::openPrivacyProtocol(int privacyType)
{
    SocialScreens* social = ScreenSeams::social();
    // When no social screens are registered, push is handed a null controller.
    ScreenSeams::push(this, social ? social->makePrivacyProtocolViewController(privacyType) : nullptr,
                      "PrivacyProtocolViewController");
}

void RegisterViewController::twoTimePasswordIsNotSame() { PhoneCodeRequest::showCheckAlert("twoTimePasswordIsNotSame", this); }
void RegisterViewController::telNumberIsNull() { PhoneCodeRequest::showCheckAlert("telNumberIsNull", this); }
void RegisterViewController::captchaCodeIsNull() { PhoneCodeRequest::showCheckAlert("captchaCodeIsNull", this); }
void RegisterViewController::passwordIsNull() { PhoneCodeRequest::showCheckAlert("passwordIsNull", this); }
void RegisterViewController::alsoPasswordIsNull() { PhoneCodeRequest::showCheckAlert("alsoPasswordIsNull", this); }
void RegisterViewController::passwordIsNotLessSix() { PhoneCodeRequest::showCheckAlert("passwordIsNotLessSix", this); }
void RegisterViewController::passwordIsNotMoreSixteen() { PhoneCodeRequest::showCheckAlert("passwordIsNotMoreSixteen", this); }
