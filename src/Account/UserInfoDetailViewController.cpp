#include "Account/UserInfoDetailViewController.h"

UserInfoDetailViewController::UserInfoDetailViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("UserInfoDetailViewController"));
}

void UserInfoDetailViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("个人资料"));
}
