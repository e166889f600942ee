#include "Social/AboutUsViewController.h"

AboutUsViewController::AboutUsViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("AboutUsViewController"));
}

void AboutUsViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("关于我们"));
}
