#pragma once

#include "History/HistoryChartMainView.h"
#include "History/HistoryChartParts.h"
#include "PublicClasses/Screens/PrintAndShareMainViewDelegate.h"
#include "PublicClasses/Widgets/MyBaseViewController.h"
#include "platform/ShareKits.h"

#include <QDateTime>
#include <QJsonObject>

// "历史数据": the history of one body index (1 to 12) of one user, by week,
// month, quarter or year, each period with its own end date. Everything on
// it comes from the backend each time; nothing is kept on the phone.
class HistoryChartViewController : public MyBaseViewController,
                                   public HistoryChartMainViewDelegate,
                                   public PrintAndShareByChannelDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kDaySeconds = 86400;

    explicit HistoryChartViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    // An invalid date, or one later than now, is now; it ends all four periods.
    void setEndDate(const QDateTime& date);
    QDateTime endDate() const { return m_endDate; }
    // A missing id is "".
    void setMeasureId(const QString& id) { m_measureId = id.isNull() ? QStringLiteral("") : id; }
    QString measureId() const { return m_measureId; }
    void setUserID(const QString& id) { m_userID = id; }
    QString userID() const { return m_userID; }
    void setAssetSelectType(int type) { m_assetSelectType = type; }
    int assetSelectType() const { return m_assetSelectType; }

    // The end date of a period (0 week .. 3 year).
    QDateTime periodEndDate(int dateType) const;
    HistoryChartMainView* mainView() const { return m_mainView; }

    // "4" week, "3" month, "2" quarter, "1" year.
    static QString dateTypeCode(int dateType);

    void getData();
    void refreshTheData_HistoryChart(QObject* sender) override;
    void refreshChart_HistoryChart(QObject* sender) override;
    void beforeTimeBtnClicked_HistoryChart(QObject* sender) override;
    void nextTimeBtnClicked_HistoryChart(QObject* sender) override;
    void gotoNoNetWorkController_HistoryChart(QObject* sender) override;
    // The share sheet over the screen; the chart fades in under it.
    void presentPrintAndShareView();
    // The chart page's whole scroll content to the print preview.
    void printBtnClicked(QObject* sender) override;
    // Shares by the sheet's channel; without one the reply's values are only kept.
    void xinhuiShareBtnClicked(QObject*) override { shareVersion_2_5(); }
    void shareVersion_2_5() override;
    WeiboMessage messageToShare() const;

private:
    // Only the latest request of its kind is applied; a caption request
    // also supersedes every chart request sent before it.
    bool isCurrentCaption(quint64 sequence) const { return sequence == m_captionSequence; }
    bool isCurrentChart(quint64 sequence) const
    {
        return sequence == m_chartSequence && sequence > m_captionSequence;
    }
    void answerTheCaption(const QJsonObject& answer);
    void answerTheChart(int dateType, const QJsonObject& answer);
    void addTheShareButton();
    int currentDateType() const;

    HistoryChartMainView* m_mainView = nullptr;
    QDateTime m_endDate;
    QString m_measureId = QStringLiteral("");
    QString m_userID;
    int m_assetSelectType = 1;
    // weekEndDate, monthEndData, seasonEndDate, yearEndDate.
    HistoryChartParts::PeriodEnds m_periodEnds;
    quint64 m_sequence = 0;
    quint64 m_captionSequence = 0;
    quint64 m_chartSequence = 0;
};
