#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/PeoplePicker.h"
#include "platform/TableView.h"

#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QStringList>

class QPushButton;

// "家庭成员": the account's family group. It lists the members, picks which
// of them the home pager shows (at most ten), invites a number from the
// address book, joins a group by code, quits or dissolves it, lets the
// manager remove members and opens a member's profile page. The group lives
// on the backend; the list is loaded again on every appearance.
class MyFamiliesController : public MyBaseViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public PeoplePickerDelegate,
                             public ActionSheetDelegate,
                             public AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxHomeUsers = 10;
    // A contact with more numbers than this gets no sheet.
    static constexpr int kMaxSheetNumbers = 5;
    static constexpr qint64 kNumberSheetDelayMs = 500;
    static constexpr qint64 kQuitAlertTag = 4101;

    explicit MyFamiliesController(QWidget* parent = nullptr);
    ~MyFamiliesController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The member list; its reply decides the rows, the marker and the buttons.
    void httpRequestFamilyData();
    // Each row's check flag from the confirmed home selection.
    void refreshTheHighLight();

    // The check button of a row (it carries the row as its "row" property).
    void selectBtnClicked(QObject* sender);
    // "确认": the pending selection becomes the confirmed one, stored, and back.
    void rightBtnClicked(QObject* sender) override;

    // The invite button: the address book's people.
    void addFamily();
    void showPicker(QObject* sender);
    // The picked person's numbers, cleaned; a sheet of them 0.5 s later.
    void displayPerson(const AddressBookContact& person);
    void httpRequestForInviteSomeone(const QString& phoneNumber);

    // The lower button in each state.
    void applyToJoinFamily(QObject* sender);
    void quitFamily();
    void httpQuitFamily();
    void httpThrownOutMemFamily(const QString& memberId);

    // The reads before a member's profile page, then the page.
    void getTwoItemsUserTestData(QObject* sender, const QString& userId);

    TableView* myFamilyTable = nullptr;
    QPushButton* applyJoinBtn = nullptr;
    QPushButton* addFamilyMemberBtn = nullptr;

    const QList<QJsonObject>& familyMemberArr() const { return m_familyMemberArr; }
    const QStringList& selectedFamilyUserIdsArr() const { return m_selectedFamilyUserIdsArr; }
    const QStringList& phones() const { return m_phones; }

    // TableViewDataSource / TableViewDelegate.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void commitEditingStyle(TableView* tableView, EditingStyle editingStyle, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    // PeoplePickerDelegate.
    void peoplePickerDidCancel(PeoplePicker* picker) override;
    void peoplePickerDidSelectPerson(PeoplePicker* picker, const AddressBookContact& person) override;
    // ActionSheetDelegate: a number chosen.
    void actionSheet(ActionSheet* actionSheet, int clickedButtonAtIndex) override;
    // AlertViewDelegate: the quit confirmation.
    void alertView(AlertView* alertView, int clickedButtonAtIndex) override;

private:
    enum class GroupState { NoGroup, Member, Manager };

    void answerTheFamilyData(const QJsonObject& answer);
    void applyTheMarkerRule();
    void refreshTheButtons();
    GroupState groupState() const;
    // The number sheet for the numbers picked last (one to five of them).
    void makeActionSheetWithPhoneNumbers();
    bool isManagerRecord(int row) const;
    QString memberIdAt(int row) const;

    QList<QJsonObject> m_familyMemberArr;
    // One check flag per row, rebuilt with every load and kept in step with the rows.
    QList<int> m_userSelected;
    QStringList m_selectedFamilyUserIdsArr;
    QStringList m_phones;
    QMetaObject::Connection m_applyJoinAction;
};
