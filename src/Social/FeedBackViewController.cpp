#include "Social/FeedBackViewController.h"

FeedBackViewController::FeedBackViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("FeedBackViewController"));
}

void FeedBackViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("意见反馈"));
}
