#pragma once

#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DelegatePointer.h"

#include <QHash>

#include <functional>

class ImageView;
class QLineEdit;
class QPushButton;

class LoginMainViewDelegate {
public:
    virtual ~LoginMainViewDelegate() = default;
    virtual void deleteTelNumBtnClicked(QObject* sender) = 0;
    virtual void forgetPasswordBtnClcked(QObject* sender) = 0;
    virtual void beginLogin(QObject* sender) = 0;
    virtual void gotoRegister(QObject* sender) = 0;
};

// The login form: phone number, password, the remember-password switch and
// the login, registration and forgotten-password buttons.
class LoginMainView : public MyBaseMainView {
    Q_OBJECT
public:
    static constexpr int kTelMaxLength = 11;
    static constexpr int kPasswordMaxLength = 16;
    static constexpr qint64 kLoginDelayMs = 500;
    // The form's top in the controller's view, and while a field is edited
    // on a short screen.
    static constexpr int kFormTop = 20;
    static constexpr int kFormTopWhileEditing = -120;

    void initWithFrame() override;

    void setDelegate(LoginMainViewDelegate* delegate) { m_delegate = delegate; }

    // Outlets.
    QLineEdit* telTextField = nullptr;
    QLineEdit* passwordField = nullptr;
    ImageView* deleteImgV = nullptr;
    QPushButton* deleteBtn = nullptr;
    ImageView* isSelectedImgV = nullptr;
    QWidget* bgView = nullptr;
    QPushButton* loginBtn = nullptr;
    QPushButton* registerBtn = nullptr;
    ImageView* topImageView = nullptr;
    ImageView* bottomImageView = nullptr;
    QPushButton* forgetPasswordBtn = nullptr;
    QPushButton* rememberBtn = nullptr;

    // Copied from the fields when login is tapped.
    QString telNumber;
    QString password;
    bool isMemoriseThePassWord = true;

    // Actions.
    void deleteTelClicked();
    void loginClicked();
    void registerClicked();
    void forgetPasswordClicked();
    void selectIsMemoriseThePassword();

    void changeTheRememberType(int type);
    void changeTheTelAndPasswordText(const QString& tel, const QString& password);
    void cleanThePasswordTextfield();
    void hideTheKeyboard(QObject* sender = nullptr);
    void showTheDeleteBtn();
    void hiddenTheDeleteBtn();

    // Where the controller puts the form's top (20, or -120 while editing on
    // a short screen); moves the form over 0.2 s.
    int formTop() const { return m_formTop; }
    void setFormTop(int top);

    // The entrance animation's vertical offset of one of the four moving
    // views (login, register, top and bottom artwork), over its place.
    void setEntranceOffset(QWidget* view, qreal dy);
    // Lays a view out by its frame in the form (plus its entrance offset).
    void placeView(QWidget* view, std::function<QRect(const QRect&)> frame);

protected:
    friend class MyBaseMainView;
    explicit LoginMainView(QWidget* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void telChanged(const QString& before);

    DelegatePointer<LoginMainViewDelegate> m_delegate;
    FormGuards::LengthGuard* m_telGuard = nullptr;
    FormGuards::LengthGuard* m_passwordGuard = nullptr;
    int m_formTop = kFormTop;
    QHash<QWidget*, std::function<QRect(const QRect&)>> m_frames;
};
