/*
 * Declares the reset-password controller. It is a ViewController, the delegate of the custom
 * navigation bar (for the back button) and the delegate of ForgetPasswordMainView (for the
 * captcha, submit and form-check callbacks).
 */
#pragma once

#include "Account/ForgetPasswordMainView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

class CaptchaCountdown;

// "找回密码": a new password for the account of a phone, proven by an SMS code.
class ForgetPasswordViewController : public ViewController,
                                     public MyCustomNavBarDelegate,
                                     public ForgetPasswordMainViewDelegate {
    Q_OBJECT
public:
    explicit ForgetPasswordViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void leftBtnClicked(QObject* sender) override;
    // Checks and submits the reset; nextStep only forwards here.
    void changeThePasswordThroughTheServer();

    void sendCaptcha(QObject* sender) override;
    void nextStep(QObject* sender) override;
    void twoTimePasswordIsNotSame() override;
    void telNumberIsNull() override;
    void captchaCodeIsNull() override;
    void passwordIsNull() override;
    void alsoPasswordIsNull() override;
    void passwordIsNotLessSix() override;
    void passwordIsNotMoreSixteen() override;

    // Both accessors return null until viewDidLoad has created the main view and the countdown.
    ForgetPasswordMainView* getMainView() const { return mainView; }
    CaptchaCountdown* countdown() const { return m_countdown; }

private:
    ForgetPasswordMainView* mainView = nullptr;
    CaptchaCountdown* m_countdown = nullptr;
};
