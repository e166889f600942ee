#pragma once

#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "platform/DelegatePointer.h"
#include "platform/TableView.h"

#include <QList>
#include <QWidget>

class QPushButton;

class UserAccountManageMainViewDelegate {
public:
    virtual ~UserAccountManageMainViewDelegate() = default;
    virtual void addNewUserAccount(QObject* sender) = 0;
    virtual void confirmUserAccount(QObject* sender) = 0;
    virtual void gotoTheUserDetail(const UserInfoDetailModel& user) = 0;
    virtual void helpRegister(QObject* sender) = 0;
};

// The client list shown right after a verification: one row per client with
// a check box that picks the client for the home pager, and the buttons for
// adding a client, weighing a guest and registering a client. Its layout
// depends on the screen's height ("UserAccountManageMainView" above 500
// points, "UserAccountManageMainView-3.5" below).
class UserAccountManageMainView : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kTallLayoutMinHeight = 500;

    explicit UserAccountManageMainView(QWidget* parent = nullptr);

    void setDelegate(UserAccountManageMainViewDelegate* delegate) { m_delegate = delegate; }
    static QString layoutName();

    // The shown list's ticks from the app's home selection, one per client.
    void refreshTheHighLight();
    void refreshTheData(QObject* sender);
    void selectBtnClicked(QPushButton* checkButton);
    void addNewUserBtnClicked(QObject* sender);
    void confirmBtnClicked(QObject* sender);
    void helpRegisterBtnClicked(QObject* sender);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    QList<UserInfoDetailModel> userDataArr;
    // 1: the row's client is on the home pager; as many as there are rows.
    QList<int> userSelected;

    // Outlets.
    TableView* myTableView = nullptr;
    QPushButton* leftBtn = nullptr;
    QPushButton* rightBtn = nullptr;
    QPushButton* helpRegisterBtn = nullptr;

private:
    DelegatePointer<UserAccountManageMainViewDelegate> m_delegate;
};
