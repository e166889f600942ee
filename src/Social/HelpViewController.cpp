#include "Social/HelpViewController.h"

HelpViewController::HelpViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("HelpViewController"));
}

void HelpViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("使用帮助"));
}
