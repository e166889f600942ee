#pragma once

#include "History/HistoryChartParts.h"
#include "History/HistoryLinesChartMainView.h"
#include "PublicClasses/Widgets/MyBaseViewController.h"

#include <QDateTime>
#include <QJsonObject>

// "历史数据": the history of one girth (0 to 5: chest, waist, hip, upper arm,
// thigh, calf) of one user, by week, month, quarter or year, each period
// with its own end date. Everything on it comes from the backend each time.
class HistoryLinesChartViewController : public MyBaseViewController, public HistoryLinesChartMainViewDelegate {
    Q_OBJECT
public:
    explicit HistoryLinesChartViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    // Ends all four periods; an invalid date is now. A later date is kept
    // until the first step forward.
    void setEndDate(const QDateTime& date);
    QDateTime endDate() const { return m_endDate; }
    void setUserID(const QString& id) { m_userID = id; }
    QString userID() const { return m_userID; }
    void setAssetSelectType(int type) { m_assetSelectType = type; }
    int assetSelectType() const { return m_assetSelectType; }

    // The end date of a period (0 week .. 3 year).
    QDateTime periodEndDate(int dateType) const { return m_periodEnds.at(dateType); }
    HistoryLinesChartMainView* mainView() const { return m_mainView; }

    // "LenBust", "LenWaist " (with its blank, as the backend knows it), ...
    static QString queryIndex(int girth);
    // "week", "month", "quarter", "year".
    static QString timeGranularity(int dateType);

    void getData();
    void refreshTheData_HistoryLinesChart(QObject* sender) override;
    void refreshChart_HistoryLinesChart(QObject* sender) override;
    void beforeTimeBtnClicked_HistoryLinesChart(QObject* sender) override;
    void nextTimeBtnClicked_HistoryLinesChart(QObject* sender) override;
    void gotoNoNetWorkController_HistoryLinesChart(QObject* sender) override;

private:
    void answerTheChart(int dateType, const QJsonObject& answer);
    int currentDateType() const;

    HistoryLinesChartMainView* m_mainView = nullptr;
    QString m_userID;
    int m_assetSelectType = 0;
    QDateTime m_endDate;
    // weekEndDate, monthEndData, seasonEndDate, yearEndDate.
    HistoryChartParts::PeriodEnds m_periodEnds;
    // Only the reply to the latest request is applied.
    quint64 m_sequence = 0;
};
