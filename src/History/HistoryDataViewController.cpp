#include "History/HistoryDataViewController.h"

HistoryDataViewController::HistoryDataViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("HistoryDataViewController"));
}

void HistoryDataViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("历史数据"));
}
