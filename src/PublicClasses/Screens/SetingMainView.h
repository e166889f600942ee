#pragma once

#include "platform/DelegatePointer.h"

#include <QWidget>

class QPushButton;

class SetingMainViewDelegate {
public:
    virtual ~SetingMainViewDelegate() = default;
    virtual void logoutTheAccount(QObject* sender) = 0;
    virtual void changeTheUserInfo(QObject* sender) = 0;
};

// The settings content of page 4. So far only the log-out button; the rows
// (profile, history, family, reminders, notices, help...) come with the
// settings page.
class SetingMainView : public QWidget {
    Q_OBJECT
public:
    explicit SetingMainView(QWidget* parent = nullptr);

    void setDelegate(SetingMainViewDelegate* delegate) { m_delegate = delegate; }
    void logoutBtnClicked();

    QPushButton* logoutBtn = nullptr;

private:
    DelegatePointer<SetingMainViewDelegate> m_delegate;
};
