#pragma once

#include "Account/RegisterMainView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

class CaptchaCountdown;

// Registration step 1: phone, SMS code and password, checked by the backend
// before step 2. A coach's assisted registration (isNotLogin) looks and
// checks the same; only step 2 reads the flag.
class RegisterViewController : public ViewController, public MyCustomNavBarDelegate, public RegisterMainViewDelegate {
    Q_OBJECT
public:
    explicit RegisterViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool isNotLogin() const { return m_isNotLogin; }
    void setIsNotLogin(bool value) { m_isNotLogin = value; }

    void leftBtnClicked(QObject* sender) override;

    void sendCaptcha(QObject* sender) override;
    void nextStep(QObject* sender) override;
    void privacyPolicy(QObject* sender) override;
    void serviceItems(QObject* sender) override;
    void twoTimePasswordIsNotSame() override;
    void telNumberIsNull() override;
    void captchaCodeIsNull() override;
    void passwordIsNull() override;
    void alsoPasswordIsNull() override;
    void passwordIsNotLessSix() override;
    void passwordIsNotMoreSixteen() override;

    // The service agreement (1) or the privacy policy (0); their screen
    // comes with the service texts.
    void openPrivacyProtocol(int privacyType);

    RegisterMainView* getMainView() const { return mainView; }
    CaptchaCountdown* countdown() const { return m_countdown; }

private:
    RegisterMainView* mainView = nullptr;
    CaptchaCountdown* m_countdown = nullptr;
    bool m_isNotLogin = false;
};
