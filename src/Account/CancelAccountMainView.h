/*
 * Declares the cancel-account form and the delegate that receives its two requests. The view
 * itself does no network work; that belongs to whoever is set through setDelegate.
 */
#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DelegatePointer.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The form calls both methods with a null sender.
class CancelAccountMainViewDelegate {
public:
    virtual ~CancelAccountMainViewDelegate() = default;
    virtual void cancelAccount_CancelAccount(QObject* sender) = 0;
    virtual void sendCaptch_CancelAccount(QObject* sender) = 0;
};

// "注销账号"'s form: the notice, the SMS code (at most 8 characters), the
// code button and the cancel-account button.
class CancelAccountMainView : public MyBaseMainView {
    Q_OBJECT
public:
    static constexpr int kCodeMaxLength = 8;

    void setDelegate(CancelAccountMainViewDelegate* delegate) { m_delegate = delegate; }
    void initWithFrame() override;

    void disabledTheCaptchaBtn();
    void enabledTheCaptchaBtn();

    // Actions.
    void captchBtnClicked();
    void cancelBtnClicked();
    void bgClicked();

    // Outlets.
    QLabel* titleLabel = nullptr;
    QLineEdit* captchTextField = nullptr;
    QPushButton* captchaBtn = nullptr;
    QPushButton* cancelBtn = nullptr;

protected:
    friend class MyBaseMainView;
    // Construction is protected, with MyBaseMainView as a friend, so forms are made through
    // MyBaseMainView::create, as the controller does.
    explicit CancelAccountMainView(QWidget* parent = nullptr);

private:
    DelegatePointer<CancelAccountMainViewDelegate> m_delegate;
};
