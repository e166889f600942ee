#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

#include <QPointer>

class ChangeUserNameMainView;
class QPushButton;
class UserBasicView;

// "修改姓名": saves one user's name on the backend, then writes it into the
// profile's basic box and the stored profile and has the home view reload.
// The name is not checked here: the backend decides.
class ChangeUserNameViewController : public MyBaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kSaveBtnTag = 3010;

    explicit ChangeUserNameViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    void setUserId(const QString& id) { m_userId = id; }
    QString userId() const { return m_userId; }
    void setNameStr(const QString& name) { m_nameStr = name; }
    QString nameStr() const { return m_nameStr; }
    void setDelegateView(UserBasicView* view) { m_delegateView = view; }

    void saveBtnClicked(QObject* sender);

private:
    void saved(const QString& name);

    QString m_userId;
    QString m_nameStr;
    QPointer<UserBasicView> m_delegateView;
    ChangeUserNameMainView* mainView = nullptr;
};
