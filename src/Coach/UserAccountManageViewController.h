#pragma once

#include "Coach/UserAccountManageMainView.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

#include <QList>

class QPushButton;

// "客户管理" right after a verification: the new coach's clients, ticked for
// the home pager straight away, each opening its page, and the coach's
// three tasks. Back from a client's page the list is fetched again once.
class UserAccountManageViewController : public ViewController,
                                       public MyCustomNavBarDelegate,
                                       public UserAccountManageMainViewDelegate {
    Q_OBJECT
public:
    explicit UserAccountManageViewController(QWidget* parent = nullptr);

    void setUserArr(const QList<UserInfoDetailModel>& userArr) { m_userArr = userArr; }
    const QList<UserInfoDetailModel>& userArr() const { return m_userArr; }
    bool isFromAddBack() const { return m_isFromAddBack; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void refeshTheTableData();
    void getTwoItemsUserTestData(const QString& userId);
    void navConfirmBtnClicked(QObject* sender);
    void leftBtnClicked(QObject* sender) override;
    void swipeGtr(QObject* sender);

    void addNewUserAccount(QObject* sender) override;
    void confirmUserAccount(QObject* sender) override;
    void gotoTheUserDetail(const UserInfoDetailModel& user) override;
    void helpRegister(QObject* sender) override;

    UserAccountManageMainView* getMainView() const { return mainView; }
    QPushButton* getNavConfirmBtn() const { return navConfirmBtn; }

private:
    // The clients fetched again, while isFromAddBack says so.
    void refreshTheClients();

    QList<UserInfoDetailModel> m_userArr;
    bool m_isFromAddBack = false;
    UserAccountManageMainView* mainView = nullptr;
    QPushButton* navConfirmBtn = nullptr;
};
