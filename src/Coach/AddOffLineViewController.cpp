/*
 * Runs the add-client screen. viewDidLoad creates the form view and becomes its delegate, and the
 * right bar button opens the address book picker. A chosen contact's cleaned numbers are kept in
 * phonesArr and offered in an action sheet after a short delay. A chosen number is checked for
 * mobile format before it fills the field. Pressing add posts the field's number to the backend
 * and shows the answer.
 */
#include "Coach/AddOffLineViewController.h"

#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/PhoneApplication.h"
#include "platform/PhoneWindow.h"
#include "platform/PlatformClock.h"

#include <QPushButton>

AddOffLineViewController::AddOffLineViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("AddOffLineViewController"));
}

// Cancels any delayed sheet call registered against this object, so it cannot run after
// destruction.
AddOffLineViewController::~AddOffLineViewController()
{
    PlatformClock::instance().cancelCalls(this);
}

void AddOffLineViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("新增客户"));
    showRightBtn(QStringLiteral("通讯录"));
    mainView = MyBaseMainView::create<AddOffLineMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
}

void AddOffLineViewController::rightBtnClicked(QObject* sender)
{
    showAdressBookPicker(sender);
}

// --- Picking a number from the address book -----------------------------------------

void AddOffLineViewController::showAdressBookPicker(QObject*)
{
    auto* picker = new PeoplePicker(this);
    picker->present();
    PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::Default);
}

void AddOffLineViewController::peoplePickerDidCancel(PeoplePicker* picker)
{
    PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::LightContent);
    picker->dismiss();
}

void AddOffLineViewController::peoplePickerDidSelectPerson(PeoplePicker* picker, const AddressBookContact& person)
{
    displayPerson(person);
    picker->dismiss();
}

void AddOffLineViewController::displayPerson(const AddressBookContact& person)
{
    // Each pick replaces the list; actionSheet later indexes into it by button position.
    phonesArr.clear();
    for (const QString& number : person.phoneNumbers)
        phonesArr.append(Unity::cleanPhoneNumber(number));
    // After the picker has gone; the screen waits for it.
    auto hold = keepAlive();
    // The hold from keepAlive travels inside the lambda, so the screen stays for the delayed call.
    // No numbers give an alert, one to five give a sheet, and six or more give nothing.
    PlatformClock::instance().callAfter(kNumberSheetDelayMs, this, [this, hold] {
        if (phonesArr.isEmpty())
            Unity::showSystemAlertWithMessage(QStringLiteral("空号码"), this);
        else if (phonesArr.size() <= kMaxSheetNumbers)
            makeActionSheetWithPhoneNumbers();
    });
}

void AddOffLineViewController::makeActionSheetWithPhoneNumbers()
{
    // A single number gets its own title and the opaque sheet style.
    const bool one = phonesArr.size() == 1;
    auto* sheet = new ActionSheet(one ? QStringLiteral("请选择手机号码") : QStringLiteral("请问你要选择哪个号码？"), this,
                                  QStringLiteral("取消"), QString(), phonesArr);
    if (one)
        sheet->setActionSheetStyle(ActionSheet::Style::BlackOpaque);
    sheet->showInView(PhoneWindow::keyWindow());
}

void AddOffLineViewController::actionSheet(ActionSheet* actionSheet, int clickedButtonAtIndex)
{
    // Any index other than cancel is taken as a position in phonesArr, and indices outside the
    // list are dropped.
    if (clickedButtonAtIndex == actionSheet->cancelButtonIndex())
        return;
    if (clickedButtonAtIndex >= 0 && clickedButtonAtIndex < phonesArr.size())
        selectPhoneNumber(phonesArr.at(clickedButtonAtIndex));
}

void AddOffLineViewController::selectPhoneNumber(const QString& phoneNumber)
{
    // A number that fails telNumberIsRightType gets an alert and leaves the field as it was.
    if (!Unity::telNumberIsRightType(phoneNumber)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("手机号格式错误！"), this);
        return;
    }
    mainView->telTextField->setText(phoneNumber);
    // The add button is enabled directly once the field holds a number that passed the check.
    mainView->sendInviteBtn->setEnabled(true);
}

// --- Adding ---------------------------------------------------------------------------

void AddOffLineViewController::sendInvite_AddOffLine(QObject*)
{
    const QString phone = mainView->getTelNumber();
    // Only an empty field is stopped here. Any other text is sent as it stands, and the backend
    // words the answer.
    if (phone.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入手机号！"), this);
        return;
    }
    // No overlay: the coach may go on typing.
    ScreenRequest::post(
        this, NetworkURLManager::getCoachAddNewUserURL().toString(), {{QStringLiteral("phone"), phone}},
        [](const QJsonObject& answer) { Unity::showTheSuccessMessageWhenNetworkSuccess(answer); },
        // The repeat reads the field again.
        {.again = [this] { sendInvite_AddOffLine(nullptr); },
         .failed = ScreenRequest::logUnreadable});
}
