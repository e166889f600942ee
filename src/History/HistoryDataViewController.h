#pragma once

#include "History/HistoryDataMainView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

#include <QDateTime>
#include <QJsonObject>
#include <QVariantMap>

#include <array>

// "历史数据": the trend of one of the twelve body indexes over a week, a
// month, a quarter or a year, of the account itself or of the viewed user.
// Each window is asked of the backend when shown; each period keeps its own
// end date while the person switches periods and indexes.
class HistoryDataViewController : public ViewController,
                                  public MyCustomNavBarDelegate,
                                  public HistoryDataMainViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kDaySeconds = 86400;

    explicit HistoryDataViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Yes: the logged-in account; no: the viewed user. Read for each request.
    void setIsSelf(bool value) { m_isSelf = value; }
    bool isSelf() const { return m_isSelf; }
    // The index shown first (0..11).
    void setAssetSelectType(int type) { m_assetSelectType = type; }
    int assetSelectType() const { return m_assetSelectType; }
    HistoryDataMainView* mainView() const { return m_mainView; }
    int selectType() const { return m_mainView ? m_mainView->selectType() : 0; }
    int descripType() const { return m_mainView ? m_mainView->descripType() : 0; }
    QDateTime weekEndDate() const { return m_endDates[0]; }
    QDateTime monthEndData() const { return m_endDates[1]; }
    QDateTime seasonEndDate() const { return m_endDates[2]; }
    QDateTime yearEndDate() const { return m_endDates[3]; }
    // The trend query of the chosen period and index as it is sent now:
    // userid, timegranularity, queryindex, startdate, enddate and ut.
    QVariantMap pageParameters() const;

    void getPageData();
    void leftBtnClicked(QObject* sender) override;
    void swipeGtr();
    // The print-and-share sheet comes with sharing.
    void presentPrintAndShareView();

    void showWeekData(QObject* sender) override;
    void showmonthData(QObject* sender) override;
    void showSeasonData(QObject* sender) override;
    void showYearData(QObject* sender) override;
    void belowWeigthBtnClicked(QObject* sender) override;
    void belowBodyFatRatBtnClicked(QObject* sender) override;
    void belowBodyWaterBtnClicked(QObject* sender) override;
    void belowInFatBtnClicked(QObject* sender) override;
    void belowBMIBtnClicked(QObject* sender) override;
    void belowTheBtnClicked(QObject* sender) override;
    void beforeTimeBtnClicked(QObject* sender) override;
    void nextTimeBtnClicked(QObject* sender) override;

private:
    void showPeriod(int period);
    void answerThePage(const QJsonObject& answer);
    // Only the latest request's answer or failure is applied.
    bool isCurrent(quint64 sequence) const { return sequence == m_sequence; }

    HistoryDataMainView* m_mainView = nullptr;
    bool m_isSelf = false;
    int m_assetSelectType = 0;
    // weekEndDate, monthEndData, seasonEndDate, yearEndDate.
    std::array<QDateTime, 4> m_endDates;
    quint64 m_sequence = 0;
};
