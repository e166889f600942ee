#pragma once

#include "platform/AddressBook.h"
#include "platform/DelegatePointer.h"
#include "platform/TableView.h"

#include <QWidget>

class PeoplePicker;
class QLabel;

// Told what the person did in the picker; the picker stays until dismissed.
class PeoplePickerDelegate {
public:
    virtual ~PeoplePickerDelegate() = default;
    virtual void peoplePickerDidCancel(PeoplePicker* picker) { Q_UNUSED(picker); }
    virtual void peoplePickerDidSelectPerson(PeoplePicker* picker, const AddressBookContact& person)
    {
        Q_UNUSED(picker);
        Q_UNUSED(person);
    }
};

// The address book's people as a full-window list over the app: a bar with
// "取消" and one row per person. Tapping a row hands that person (name and
// numbers in the card's order) to the delegate. No permission is asked. An
// empty book says which file it reads, so a desktop user knows where to put
// a vCard export.
class PeoplePicker : public QWidget, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit PeoplePicker(PeoplePickerDelegate* delegate);
    ~PeoplePicker() override;

    // Reads the book and covers the key window.
    void present();
    // Closes the picker; it is destroyed soon after.
    void dismiss();

    QList<AddressBookContact> people() const { return m_people; }

    // Open pickers, oldest first.
    static QList<PeoplePicker*> visiblePickers();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    DelegatePointer<PeoplePickerDelegate> m_delegate;
    QList<AddressBookContact> m_people;
    QWidget* m_bar = nullptr;
    TableView* m_table = nullptr;
    QLabel* m_emptyLabel = nullptr;
    bool m_dismissed = false;
};
