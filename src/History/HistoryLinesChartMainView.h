#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "PublicClasses/Widgets/NoNetworkView.h"
#include "platform/DelegatePointer.h"

#include <QJsonArray>
#include <QStringList>

class ChartCanvas;
class QPushButton;
class ScrollView;

class HistoryLinesChartMainViewDelegate {
public:
    virtual ~HistoryLinesChartMainViewDelegate() = default;
    virtual void refreshTheData_HistoryLinesChart(QObject* sender) = 0;
    virtual void refreshChart_HistoryLinesChart(QObject* sender) = 0;
    virtual void beforeTimeBtnClicked_HistoryLinesChart(QObject* sender) = 0;
    virtual void nextTimeBtnClicked_HistoryLinesChart(QObject* sender) = 0;
    virtual void gotoNoNetWorkController_HistoryLinesChart(QObject* sender) = 0;
};

// The page of one girth's history: the strip of the six girths, and below it
// the chart of the chosen period against the girth's fixed range and the four
// period buttons. It fetches nothing: the host hands it the points and asks
// it to rebuild, and hears the person's choices through the delegate.
class HistoryLinesChartMainView : public MyBaseMainView, public NoNetworkViewDelegate {
    Q_OBJECT
public:
    static constexpr int kItemWidth = 65;
    static constexpr qint64 kFadeMs = 300;
    static constexpr qint64 kLineMs = 500;

    // 180 on the 3.5-inch screens, else 220.
    static int chartHeightFor(int screenHeight);
    // Where the strip scrolls to show girth `index`.
    static int stripOffsetFor(int index, int screenWidth);

    void initWithFrame() override;
    void setDelegate(HistoryLinesChartMainViewDelegate* delegate) { m_delegate = delegate; }

    void showHintLine(qint64 tag, bool position);
    void loadHaveDataView();
    void loadNoDataView();
    void removeNoDataView();
    void createChartView();
    QPushButton* getRightBtn() const;

    void itemsBtnClicked(QPushButton* button);
    void dateTypeBtnsClicked(QPushButton* button);
    void leftDateClicked();
    void rightDateClicked();
    void reloadContent_NoNetworkView(QObject* sender) override;
    void moveToDetailNetWrok_NoNetworkView(QObject* sender) override;

    int dateType() const { return m_dateType; }
    int itemsSelecteType() const { return m_itemsSelecteType; }
    void setChartValueArr(const QJsonArray& value) { m_chartValueArr = value; }
    const QJsonArray& chartValueArr() const { return m_chartValueArr; }
    // The five scale values of the girth drawn last.
    const QStringList& chartStageArr() const { return m_chartStageArr; }
    const QString& currentUnit() const { return m_currentUnit; }

    ScrollView* topScrollView = nullptr;
    ScrollView* bottomScrollView = nullptr;
    QStringList itemsArr;
    float height_topScroll = 42;
    ChartCanvas* chartView = nullptr;
    QWidget* bottomDateTypeView = nullptr;
    float height_chartView = 220;
    float height_bottomDateTypeView = 80;
    // The fixed range of each girth: low and high ends.
    struct Limit {
        float l;
        float h;
    };
    static const Limit limitValueArr[6];

protected:
    friend class MyBaseMainView;
    explicit HistoryLinesChartMainView(QWidget* parent = nullptr);

private:
    void removeRegions();

    DelegatePointer<HistoryLinesChartMainViewDelegate> m_delegate;
    int m_dateType = 0;
    int m_itemsSelecteType = 0;
    QString m_currentUnit;
    QJsonArray m_chartValueArr;
    QStringList m_chartStageArr;
};
