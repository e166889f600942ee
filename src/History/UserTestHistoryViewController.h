#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

// "历史测量数据": the measurement and girth history of one user. So far the
// screen and what its openers hand over.
class UserTestHistoryViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit UserTestHistoryViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    void setUserID(const QString& id) { m_userID = id; }
    QString userID() const { return m_userID; }
    // Opened from the settings page.
    void setIsSettingComing(bool value) { m_isSettingComing = value; }
    bool isSettingComing() const { return m_isSettingComing; }

private:
    QString m_userID;
    bool m_isSettingComing = false;
};
