#include "Social/WeightRememberViewController.h"

WeightRememberViewController::WeightRememberViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("WeightRememberViewController"));
}

void WeightRememberViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("测量提醒"));
}
