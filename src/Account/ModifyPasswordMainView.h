/*
 * Declares the change-password form and the delegate interface it reports to. The layout fills the
 * public outlets, the controller reads the three texts from them, and the form's only outgoing
 * call is saveToServer on its delegate.
 */
#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DelegatePointer.h"

class QLineEdit;
class QPushButton;

class ModifyPasswordMainViewDelegate {
public:
    virtual ~ModifyPasswordMainViewDelegate() = default;
    virtual void saveToServer(QObject* sender) = 0;
};

// "修改密码"'s form: old password, new password, new password again (at most
// 16 characters each) and the save button.
class ModifyPasswordMainView : public MyBaseMainView {
    Q_OBJECT
public:
    // Matches the controller's upper bound on password length.
    static constexpr int kPasswordMaxLength = 16;
    // How long, in milliseconds, PressHold waits before the save is forwarded.
    static constexpr qint64 kSaveDelayMs = 500;

    void setDelegate(ModifyPasswordMainViewDelegate* delegate) { m_delegate = delegate; }
    void initWithFrame() override;
    void hiddenTheKeyboard();
    void saveBtnClicked();

    // Outlets.
    QLineEdit* firstPasswordTf = nullptr;
    QLineEdit* secondPasswordTf = nullptr;
    QLineEdit* thirdPasswordTf = nullptr;
    QPushButton* saveBtn = nullptr;

protected:
    friend class MyBaseMainView;
    // Protected, so forms are created through MyBaseMainView, which is a friend; the controller
    // uses MyBaseMainView::create.
    explicit ModifyPasswordMainView(QWidget* parent = nullptr);

private:
    // Stays unset until setDelegate is called.
    DelegatePointer<ModifyPasswordMainViewDelegate> m_delegate;
};
