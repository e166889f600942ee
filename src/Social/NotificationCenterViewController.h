#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

// "消息中心": the messages the backend keeps for the account. So far the screen.
class NotificationCenterViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit NotificationCenterViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
};
