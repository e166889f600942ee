#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

#include <QDateTime>

// "历史数据": the trend of one girth (0 to 5: bust, waist, hip, upper arm,
// thigh, calf) of one user up to an end date. So far the screen and what its
// openers hand over.
class HistoryLinesChartViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit HistoryLinesChartViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    // An invalid date, or one later than now, is now.
    void setEndDate(const QDateTime& date);
    QDateTime endDate() const { return m_endDate; }
    void setUserID(const QString& id) { m_userID = id; }
    QString userID() const { return m_userID; }
    void setAssetSelectType(int type) { m_assetSelectType = type; }
    int assetSelectType() const { return m_assetSelectType; }

private:
    QDateTime m_endDate;
    QString m_userID;
    int m_assetSelectType = 0;
};
