#pragma once

#include "Account/NextRegisterMainView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

// Registration step 2: the profile that creates the account. On one's own
// registration the new account is logged in and the main screen is pushed
// over the registration screens; a coach's assisted registration goes back
// to the coach's page.
class NextRegisterViewController : public ViewController,
                                   public MyCustomNavBarDelegate,
                                   public NextRegisterMainViewDelegate {
    Q_OBJECT
public:
    explicit NextRegisterViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool isNotLogin() const { return m_isNotLogin; }
    void setIsNotLogin(bool value) { m_isNotLogin = value; }
    const QString& telNumber() const { return m_telNumber; }
    void setTelNumber(const QString& value) { m_telNumber = value; }
    void setPasswordNum(const QString& value) { m_passwordNum = value; }

    void leftBtnClicked(QObject* sender) override;
    void completeTheRegister(QObject* sender) override;
    void showTheBlackBg(QObject* sender) override;
    void hiddenTheBlackBg(QObject* sender) override;

    NextRegisterMainView* getMainView() const { return mainView; }

private:
    void registered(const QJsonObject& answer, const QString& encryptedPassword);
    // The coach's client page, else the screen below registration step 1.
    void popToTheAssistingScreen();

    NextRegisterMainView* mainView = nullptr;
    bool m_isNotLogin = false;
    QString m_telNumber;
    QString m_passwordNum;
};
