#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

#include <QDateTime>

// "历史数据": the history of one body index (1 to 12) of one user up to an
// end date. So far the screen and what its openers hand over.
class HistoryChartViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit HistoryChartViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    // An invalid date, or one later than now, is now.
    void setEndDate(const QDateTime& date);
    QDateTime endDate() const { return m_endDate; }
    void setMeasureId(const QString& id) { m_measureId = id; }
    QString measureId() const { return m_measureId; }
    void setUserID(const QString& id) { m_userID = id; }
    QString userID() const { return m_userID; }
    void setAssetSelectType(int type) { m_assetSelectType = type; }
    int assetSelectType() const { return m_assetSelectType; }

private:
    QDateTime m_endDate;
    QString m_measureId;
    QString m_userID;
    int m_assetSelectType = 0;
};
