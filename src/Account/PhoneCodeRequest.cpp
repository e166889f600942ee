/*
 * Holds two steps shared by registration step 1 and the password reset: requesting an SMS code for
 * the form's phone, and turning a check callback's name into its alert. sendCaptcha checks the
 * phone and disables the countdown's button while the request runs. It then either starts the
 * countdown or re-enables the button, depending on the reply.
 */
#include "Account/PhoneCodeRequest.h"

#include "Account/CaptchaCountdown.h"
#include "Account/PhoneCodeFormView.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ViewController.h"

#include <QPointer>
#include <cstring>

namespace PhoneCodeRequest {

void sendCaptcha(ViewController* screen, PhoneCodeFormView* form, CaptchaCountdown* countdown, const QString& type,
                 bool registeredIsRefused)
{
    // Focus moves to the code field before validation, even when the phone is then rejected.
    form->showCaptureKeyboard();
    const QString tel = form->telNumber;
    if (tel.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入手机号！"), screen);
        return;
    }
    if (!Unity::telNumberIsRightType(tel)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("手机号码格式错误！请重新输入!"), screen);
        return;
    }
    // Disabled before the request so a second press cannot send twice; each failure path below
    // re-enables the button.
    countdown->setButtonEnabled(false);
    QPointer<CaptchaCountdown> timer(countdown);
    // Every status is read here: 1011 may be refused before the rest, and status 3 gets no re-login.
    ScreenRequest::get(
        screen, NetworkURLManager::getCaptureURL().toString(), {{QStringLiteral("Phone"), tel}, {QStringLiteral("type"), type}},
        [screen, timer, registeredIsRefused](const QJsonObject& answer) {
            // The countdown may already be destroyed when the reply arrives; then nothing is shown
            // and nothing is started.
            if (!timer)
                return;
            if (registeredIsRefused && ReplyEnvelope::error(answer) == 1011) {
                Unity::showSystemAlertWithMessage(QStringLiteral("手机号已注册！"), screen);
                timer->setButtonEnabled(true);
                return;
            }
            if (Unity::networkIsError(answer, screen)) {
                timer->setButtonEnabled(true);
                return;
            }
            Unity::showSystemAlertWithMessage(QStringLiteral("验证码已成功发送到您的手机！请查收！"), screen);
            timer->start();
        },
        {.reLogin = false,
         .refusal = ScreenRequest::Refusal::Caller,
         .failed =
             [timer](const RequestError&) {
                 if (timer)
                     timer->setButtonEnabled(true);
             }});
}

void showCheckAlert(const char* callback, ViewController* screen)
{
    struct Text {
        const char* callback;
        const char* message;
    };
    static const Text texts[] = {
        {"telNumberIsNull", "请输入手机号！"},
        {"captchaCodeIsNull", "请输入验证码！"},
        {"passwordIsNull", "请输入密码！"},
        {"alsoPasswordIsNull", "请再次输入密码！"},
        {"passwordIsNotLessSix", "密码不能小于6位数！请重新输入！"},
        {"passwordIsNotMoreSixteen", "密码不能大于16位数！请重新输入！"},
        {"twoTimePasswordIsNotSame", "两次输入的密码不一致！请重新输入！"},
    };
    // Linear search by name; an unknown callback name shows no alert.
    for (const Text& text : texts) {
        if (std::strcmp(text.callback, callback) == 0) {
            Unity::showSystemAlertWithMessage(QString::fromUtf8(text.message), screen);
            return;
        }
    }
}

} // namespace PhoneCodeRequest
