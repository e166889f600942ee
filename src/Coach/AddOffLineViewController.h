#pragma once

#include "Coach/AddOffLineMainView.h"
#include "PublicClasses/Widgets/MyBaseViewController.h"
#include "platform/ActionSheet.h"
#include "platform/PeoplePicker.h"

#include <QStringList>

// "新增客户": the coach adds a client by a mobile number, typed or picked
// from the address book. The backend decides what adding means for the
// number and words the answer; the screen shows it and stays.
class AddOffLineViewController : public MyBaseViewController,
                                 public PeoplePickerDelegate,
                                 public ActionSheetDelegate,
                                 public AddOffLineMainViewDelegate {
    Q_OBJECT
public:
    // A contact with more numbers than this gets no sheet.
    static constexpr int kMaxSheetNumbers = 5;
    static constexpr qint64 kNumberSheetDelayMs = 500;

    explicit AddOffLineViewController(QWidget* parent = nullptr);
    ~AddOffLineViewController() override;

    void viewDidLoad() override;
    void rightBtnClicked(QObject* sender) override;

    // The address book.
    void showAdressBookPicker(QObject* sender);
    void peoplePickerDidCancel(PeoplePicker* picker) override;
    void peoplePickerDidSelectPerson(PeoplePicker* picker, const AddressBookContact& person) override;
    // The picked person's numbers, cleaned; 0.5 s later a sheet of them.
    void displayPerson(const AddressBookContact& person);
    void actionSheet(ActionSheet* actionSheet, int clickedButtonAtIndex) override;
    void selectPhoneNumber(const QString& phoneNumber);

    // The add request; also what the silent re-login repeats.
    void sendInvite_AddOffLine(QObject* sender) override;

    AddOffLineMainView* getMainView() const { return mainView; }
    const QStringList& phones() const { return phonesArr; }

private:
    void makeActionSheetWithPhoneNumbers();

    AddOffLineMainView* mainView = nullptr;
    QStringList phonesArr;
};
