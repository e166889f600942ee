#pragma once

#include <QString>

class CaptchaCountdown;
class PhoneCodeFormView;
class ViewController;

// What registration step 1 and the password reset do alike.
namespace PhoneCodeRequest {

// The code button: GET /User/GetVerifyCode for the form's phone with `type`
// ("1" registration, "2" reset); the countdown runs after a sent code.
// `registeredIsRefused`: error 1011 answers "手机号已注册！".
void sendCaptcha(ViewController* screen, PhoneCodeFormView* form, CaptchaCountdown* countdown, const QString& type,
                 bool registeredIsRefused);

// The alert of one of the form's seven check callbacks.
void showCheckAlert(const char* callback, ViewController* screen);

} // namespace PhoneCodeRequest
