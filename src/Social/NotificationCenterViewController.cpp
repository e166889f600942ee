#include "Social/NotificationCenterViewController.h"

NotificationCenterViewController::NotificationCenterViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("NotificationCenterViewController"));
}

void NotificationCenterViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("消息中心"));
}
