/*
 * Declares the password-reset form on top of PhoneCodeFormView. It adds a colour band and its own
 * delegate type, which the shared form reaches through formDelegate.
 */
#pragma once

#include "Account/PhoneCodeFormView.h"
#include "platform/DelegatePointer.h"

// Adds nothing to PhoneCodeFormDelegate; the separate type means only a reset handler can be set
// on this form.
class ForgetPasswordMainViewDelegate : public PhoneCodeFormDelegate {
};

// The password reset's form: the shared form under a band in the main colour.
class ForgetPasswordMainView : public PhoneCodeFormView {
    Q_OBJECT
public:
    // The delay, in milliseconds, before a valid press of 确定 reaches the delegate's nextStep.
    static constexpr qint64 kNextDelayMs = 500;

    void setDelegate(ForgetPasswordMainViewDelegate* delegate) { m_delegate = delegate; }
    void initWithFrame() override;
    void nextStepBtnClicked() override;

    QWidget* topBgView = nullptr;

protected:
    friend class MyBaseMainView;
    explicit ForgetPasswordMainView(QWidget* parent = nullptr);
    PhoneCodeFormDelegate* formDelegate() const override { return m_delegate.get(); }

private:
    DelegatePointer<ForgetPasswordMainViewDelegate> m_delegate;
};
