#pragma once

#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/MyBaseMainView.h"

#include <QHash>

class ImageView;
class QLineEdit;
class QPushButton;

// What the phone, SMS-code and password form tells its screen.
class PhoneCodeFormDelegate {
public:
    virtual ~PhoneCodeFormDelegate() = default;
    virtual void sendCaptcha(QObject* sender) = 0;
    virtual void nextStep(QObject* sender) = 0;
    virtual void twoTimePasswordIsNotSame() = 0;
    virtual void telNumberIsNull() = 0;
    virtual void captchaCodeIsNull() = 0;
    virtual void passwordIsNull() = 0;
    virtual void alsoPasswordIsNull() = 0;
    virtual void passwordIsNotLessSix() = 0;
    virtual void passwordIsNotMoreSixteen() = 0;
};

// The form that registration step 1 and the password reset share: phone
// (tag 10, at most 11), SMS code (11), password (12) and confirmation (13, at
// most 16 each), the code button (tag 59), the next button and the
// clear-phone button.
class PhoneCodeFormView : public MyBaseMainView {
    Q_OBJECT
public:
    static constexpr qint64 kTelTag = 10;
    static constexpr qint64 kCaptchaTag = 11;
    static constexpr qint64 kPasswordTag = 12;
    static constexpr qint64 kConfirmTag = 13;
    static constexpr qint64 kCaptchaBtnTag = 59;
    static constexpr int kTelMaxLength = 11;
    static constexpr int kPasswordMaxLength = 16;

    void initWithFrame() override;

    void showCaptureKeyboard();
    void disabledTheCaptchaBtn();
    void enabledTheCaptchaBtn();
    bool checkTheInputIsValid() const;
    void hideTheKeyboard(QObject* sender = nullptr);

    // Actions.
    void sendCaptchaBtnClicked();
    virtual void nextStepBtnClicked() = 0;
    void deleteTelNumBtnClicked();

    QLineEdit* field(qint64 tag) const;
    // Builds the common form into a new content view (for the layouts); the
    // links or the top band are the subclass's.
    static QWidget* buildForm(PhoneCodeFormView* form, const QString& nextTitle);

    // Outlets.
    QPushButton* captchaBtn = nullptr;
    QPushButton* nextBtn = nullptr;
    QPushButton* deleteBtn = nullptr;
    ImageView* deleteImgV = nullptr;

    // The texts taken when a button is pressed.
    QString telNumber;
    QString captchaCode;
    QString passwordNum;

protected:
    explicit PhoneCodeFormView(QWidget* parent = nullptr);
    // The form's own delegate.
    virtual PhoneCodeFormDelegate* formDelegate() const = 0;
    // The checks of the confirm button, in their order; true when all pass.
    // Each failure calls its callback.
    bool checkTheForm();

private:
    void updateNextButton(bool valid);

    FormGuards::LengthGuard* m_telGuard = nullptr;
    QHash<QLineEdit*, QString> m_lastTexts;
};
