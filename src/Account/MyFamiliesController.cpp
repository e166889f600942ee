#include "Account/MyFamiliesController.h"

MyFamiliesController::MyFamiliesController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("MyFamiliesController"));
}

void MyFamiliesController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("家庭成员"));
}
