#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

class NotificationCenterMainView;

// "消息中心": the messages the backend keeps for the account. While open it
// reloads the list whenever the red dot is asked to light; leaving it (back
// button or right swipe) clears the dot and asks the backend again.
class NotificationCenterViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit NotificationCenterViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void leftBtnClicked(QObject* sender) override;
    void reloadData();

    NotificationCenterMainView* mainView() const { return m_mainView; }

private:
    NotificationCenterMainView* m_mainView = nullptr;
};
