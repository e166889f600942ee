#include "History/HistoryChartViewController.h"

HistoryChartViewController::HistoryChartViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("HistoryChartViewController"));
    m_endDate = QDateTime::currentDateTime();
}

void HistoryChartViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("历史数据"));
}

void HistoryChartViewController::setEndDate(const QDateTime& date)
{
    const QDateTime now = QDateTime::currentDateTime();
    m_endDate = (!date.isValid() || date > now) ? now : date;
}
