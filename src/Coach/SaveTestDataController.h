#pragma once

#include "PublicClasses/Widgets/ChangeUserAgePickerView.h"
#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/AlertView.h"
#include "platform/ViewController.h"

#include <QPointer>

class ImageView;
class PlatformTimer;
class QLineEdit;
class QPushButton;

// "注册", the last step of weighing a guest: the coach registers the guest
// (phone, SMS code, password twice, birthday) as an account that keeps the
// guest's measurement, or leaves the measurement unsaved. Name, sex, height
// and weight come from the stored guest profile "0". Either way the guest
// chain ends: on the client workspace, or, for a chain started from the
// client list after verification, on the screen below the guest data entry.
class SaveTestDataController : public ViewController,
                               public MyCustomNavBarDelegate,
                               public AlertViewDelegate,
                               public ChangeUserAgePickerViewDelegate {
    Q_OBJECT
public:
    static constexpr int kTelMaxLength = 11;
    static constexpr int kPasswordMaxLength = 16;
    static constexpr int kCountdownSeconds = 120;
    static constexpr qint64 kTickMs = 1000;
    static constexpr qint64 kDimTag = 102;
    // The class that starts a guest chain; found by name, as it lives beside
    // this one but is not needed otherwise.
    static constexpr const char* kGuestDataEntryClass = "VistorInfoViewController";

    explicit SaveTestDataController(QWidget* parent = nullptr);

    // The backend id of the guest's kept measurement; while unset, the main
    // screen's vistorMeasureID is sent.
    QString measureRecordId() const;
    void setMeasureRecordId(const QString& measureRecordId) { m_measureRecordId = measureRecordId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void leftBtnClicked(QObject* sender) override;

    void sendCaptcha(QObject* sender);
    void refreshTheCaptureBtnTitle();
    void regiserAndSaveThisTestData(QObject* sender);
    void dontSaveThisTestData(QObject* sender);
    void alertView(AlertView* alertView, int clickedButtonAtIndex) override;
    void serviceItems(QObject* sender);
    void privacyPolicy(QObject* sender);

    void showDatePicker();
    void dateConfirmBtnClicked(QObject* sender) override;
    void dateCancleBtnClicked(QObject* sender) override;
    void deleteTelNumBtnClicked(QObject* sender);
    void hiddenTheKeyBoard();
    void showCaptureKeyboard();

    void telNumberIsNull();
    void captchaCodeIsNull();
    void passwordIsNull();
    void alsoPasswordIsNull();
    void passwordIsNotLessSix();
    void passwordIsNotMoreSixteen();
    void twoTimePasswordIsNotSame();

    int captureTimeInterval() const { return m_captureTimeInterval; }
    bool isCountingDown() const;

    // Outlets of the layout. rePasswordField is the confirmation field
    // (alsoPasswordField): both visible password fields stop at 16.
    QLineEdit* telField = nullptr;
    QLineEdit* captureCodeField = nullptr;
    QPushButton* captchaBtn = nullptr;
    QLineEdit* passwordField = nullptr;
    QLineEdit* alsoPasswordField = nullptr;
    QLineEdit* rePasswordField = nullptr;
    QLineEdit* birthDayField = nullptr;
    QWidget* birthDayRow = nullptr;
    ImageView* deleteImgV = nullptr;
    QPushButton* deleteBtn = nullptr;
    QPushButton* registerBtn = nullptr;
    QPushButton* dontSaveBtn = nullptr;
    QPushButton* serviceItemsBtn = nullptr;
    QPushButton* privacyPolicyBtn = nullptr;
    ChangeUserAgePickerView* myDatePickerView = nullptr;
    float pickerViewHeight = 203;

private:
    void setCaptchaBtnEnabled(bool enabled);
    void closeDatePicker();
    // Pops the guest chain off the navigation.
    void leaveTheGuestChain();
    void sendTheRegistration();

    QWidget* m_content = nullptr;
    FormGuards::LengthGuard* m_telGuard = nullptr;
    PlatformTimer* captureTimer = nullptr;
    int m_captureTimeInterval = kCountdownSeconds;
    QString m_captchaTitle;
    // The button's title while off; null until the countdown first ticks.
    QString m_captchaDisabledTitle;
    QString m_measureRecordId;
};
