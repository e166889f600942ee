#pragma once

#include "Account/LoginMainView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

class RequestTask;

// The login screen: the root of the app while no login is remembered, and
// where every log-out returns. A successful login stores the account, fills
// the app-wide state and makes a new main screen the window's root.
class LoginViewController : public ViewController, public MyCustomNavBarDelegate, public LoginMainViewDelegate {
    Q_OBJECT
public:
    explicit LoginViewController(QWidget* parent = nullptr);
    ~LoginViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The buttons and pictures move in from a little above or below.
    void beginAnimations();

    void deleteTelNumBtnClicked(QObject* sender) override;
    void forgetPasswordBtnClcked(QObject* sender) override;
    void beginLogin(QObject* sender) override;
    void gotoRegister(QObject* sender) override;
    void swipeGtr();
    void leftBtnClicked(QObject* sender) override;

    LoginMainView* getMainView() const { return mainView; }

    // The single ways into registration and the password reset.
    void openRegistration();
    void openPasswordReset();
    // An account without a name finishes its registration (step 2).
    void openRegistrationStepTwo(const QString& telNumber, const QString& passwordNum);

private:
    void loginAnswered(const QJsonObject& answer, const QString& telNumber, const QString& password,
                       const QString& sentPassword, bool remember);

    LoginMainView* mainView = nullptr;
};
