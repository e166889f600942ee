/*
 * Step 1 of registration: a phone-code form whose delegate also receives taps on the
 * privacy-policy and service-agreement links. Construction goes through MyBaseMainView, and
 * formDelegate hands the base form this same delegate.
 */
#pragma once

#include "Account/PhoneCodeFormView.h"
#include "platform/DelegatePointer.h"

class RegisterMainViewDelegate : public PhoneCodeFormDelegate {
public:
    virtual void privacyPolicy(QObject* sender) = 0;
    virtual void serviceItems(QObject* sender) = 0;
};

// Registration step 1: the shared form with the two agreement links.
class RegisterMainView : public PhoneCodeFormView {
    Q_OBJECT
public:
    void setDelegate(RegisterMainViewDelegate* delegate) { m_delegate = delegate; }
    void initWithFrame() override;

    void nextStepBtnClicked() override;
    void privacyPolicyBtnClicked();
    void serviceItemsBtnClicked();

    QPushButton* privacyPolicyBtn = nullptr;
    QPushButton* serviceItemsBtn = nullptr;

protected:
    friend class MyBaseMainView;
    explicit RegisterMainView(QWidget* parent = nullptr);
    PhoneCodeFormDelegate* formDelegate() const override { return m_delegate.get(); }

private:
    DelegatePointer<RegisterMainViewDelegate> m_delegate;
};
