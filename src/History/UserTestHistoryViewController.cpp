#include "History/UserTestHistoryViewController.h"

UserTestHistoryViewController::UserTestHistoryViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("UserTestHistoryViewController"));
}

void UserTestHistoryViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("历史测量数据"));
}
