#pragma once

#include "platform/DelegatePointer.h"

#include <QColor>
#include <QWidget>

class ImageView;
class QLabel;
class QPushButton;

// What the settings rows ask of the main screen, one operation per row.
class SetingMainViewDelegate {
public:
    virtual ~SetingMainViewDelegate() = default;
    virtual void logoutTheAccount(QObject* sender) = 0;
    virtual void changeTheUserInfo(QObject* sender) = 0;
    virtual void managerTheUser(QObject* sender) = 0;
    virtual void weightingRemind(QObject* sender) = 0;
    virtual void aboutUs(QObject* sender) = 0;
    // The reminder switch, already flipped.
    virtual void weightRemindSwitchBtnClicked(QObject* sender) = 0;
    virtual void modifyThePassword(QObject* sender) = 0;
    virtual void connectCustomerService_version_2_5(QObject* sender) = 0;
    virtual void notificationCenter_version_2_5(QObject* sender) = 0;
    virtual void usingHelp_version_2_5(QObject* sender) = 0;
    virtual void cancelTheAccount_version_2_5(QObject* sender) = 0;
    virtual void testHistory_version_2_5(QObject* sender) = 0;
    virtual void gotoTheFamilyMember_version_2_5(QObject* sender) = 0;
    virtual void feedBack_version_2_5_1(QObject* sender) = 0;
};

// The settings content of page 4: rows to the account, family or client,
// history, reminder, message, help, feedback and about screens, the weekly
// reminder's switch, the customer-service hotline and the log-out button.
// Two layouts: "SetingMainView-New" (701 high) for accounts with family
// features, "SetingMainView" (688 high) for coaches. Each row's tap becomes
// one call of the delegate. The hotline is fetched once, when the view is made.
class SetingMainView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFamilyContentHeight = 701;
    static constexpr int kCoachContentHeight = 688;
    // The reminder texts while the switch is on, and off.
    static inline const QColor kRemindOnColor = QColor(41, 182, 155);
    static inline const QColor kRemindOffColor = QColor(153, 153, 153);

    static QString layoutName(bool isFamilyMember);
    static int contentHeight(bool isFamilyMember);

    SetingMainView(QWidget* parent, bool isFamilyMember);

    bool isFamilyMember() const { return m_isFamilyMember; }
    void setDelegate(SetingMainViewDelegate* delegate) { m_delegate = delegate; }

    // Fetches the hotline into phoneLabel: the backend's, or the default
    // number when the backend names none.
    void getPhoneNumber();

    // The switch and the reminder texts' colour as the reminders stand.
    void showRemindSwitchOn(bool on);

    // Row actions.
    void logoutBtnClicked();
    void changeUserInfoBtnClicked();
    void weightRemindBtnClicked();
    void aboutUsBtnClicked();
    void manageUsersBtnClicked();
    // The tap has flipped the switch already.
    void openOrCloseBtnClicked();
    void modifyPasswordBtnClicked();
    void connectCustomerServiceBtnClicked();
    void notificationCenterBtnClicked();
    void usingHelpBtnClicked();
    void cancelTheAccountBtnClicked();
    void testHistoryClicked();
    void gotoFamilyMember();
    void feedBackClicked();

    // Outlets.
    ImageView* weightRemindImageV = nullptr;
    QLabel* timeLabel = nullptr;
    QLabel* weekLabel = nullptr;
    // Checked: the reminders are on.
    QPushButton* remindBtn = nullptr;
    QLabel* phoneLabel = nullptr;
    QPushButton* notificationBtn = nullptr;

    // The other rows' buttons (a layout without the row leaves it null).
    QPushButton* logoutBtn = nullptr;
    QPushButton* changeUserInfoBtn = nullptr;
    QPushButton* manageUsersBtn = nullptr;
    QPushButton* gotoFamilyMemberBtn = nullptr;
    QPushButton* testHistoryBtn = nullptr;
    QPushButton* weightRemindBtn = nullptr;
    QPushButton* usingHelpBtn = nullptr;
    QPushButton* feedBackBtn = nullptr;
    QPushButton* aboutUsBtn = nullptr;
    QPushButton* connectCustomerServiceBtn = nullptr;
    QPushButton* modifyPasswordBtn = nullptr;
    QPushButton* cancelTheAccountBtn = nullptr;

private:
    void showThePhoneNumber(const QString& number);

    bool m_isFamilyMember = false;
    DelegatePointer<SetingMainViewDelegate> m_delegate;
};
