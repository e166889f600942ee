#include "History/HistoryLinesChartViewController.h"

HistoryLinesChartViewController::HistoryLinesChartViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("HistoryLinesChartViewController"));
    m_endDate = QDateTime::currentDateTime();
}

void HistoryLinesChartViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("历史数据"));
}

void HistoryLinesChartViewController::setEndDate(const QDateTime& date)
{
    const QDateTime now = QDateTime::currentDateTime();
    m_endDate = (!date.isValid() || date > now) ? now : date;
}
