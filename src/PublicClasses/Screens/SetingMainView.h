#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class QPushButton;

class SetingMainViewDelegate {
public:
    virtual ~SetingMainViewDelegate() = default;
    virtual void logoutTheAccount(QObject* sender) = 0;
    virtual void changeTheUserInfo(QObject* sender) = 0;
    virtual void modifyThePassword(QObject* sender) = 0;
    virtual void cancelTheAccount_version_2_5(QObject* sender) = 0;
};

// The settings content of page 4. So far the password and cancellation rows
// and the log-out button; the other rows (profile, history, family,
// reminders, notices, help...) come with the settings page.
class SetingMainView : public QWidget {
    Q_OBJECT
public:
    explicit SetingMainView(QWidget* parent = nullptr);

    void setDelegate(SetingMainViewDelegate* delegate) { m_delegate = delegate; }
    void logoutBtnClicked();
    void modifyPasswordBtnClicked();
    void cancelTheAccountBtnClicked();

    QPushButton* logoutBtn = nullptr;
    QPushButton* modifyPasswordBtn = nullptr;
    QPushButton* cancelTheAccountBtn = nullptr;

private:
    DelegatePointer<SetingMainViewDelegate> m_delegate;
};
