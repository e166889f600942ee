/*
 * Declares the delegate through which the history page reports taps, and the page itself. The page
 * holds tag bases and durations shared with HistoryChartParts, static layout helpers that take
 * sizes as arguments, setters through which the host stores what to draw, and the region pointers
 * and heights that refreshFrame stacks. The setters only store values: nothing is redrawn until
 * createStageView or createChartView runs.
 */
#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "PublicClasses/Widgets/NoNetworkView.h"
#include "platform/DelegatePointer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

class ChartCanvas;
class DescriptionSubView;
class QPushButton;
class ScrollView;

class HistoryChartMainViewDelegate {
public:
    virtual ~HistoryChartMainViewDelegate() = default;
    // Sent when the item changes and when the no-network cover asks for a reload.
    virtual void refreshTheData_HistoryChart(QObject* sender) = 0;
    // Sent when a period button is tapped; m_dateType already holds the new period.
    virtual void refreshChart_HistoryChart(QObject* sender) = 0;
    virtual void beforeTimeBtnClicked_HistoryChart(QObject* sender) = 0;
    virtual void nextTimeBtnClicked_HistoryChart(QObject* sender) = 0;
    virtual void gotoNoNetWorkController_HistoryChart(QObject* sender) = 0;
};

// The page of one body index's history: the item strip, and below it the
// stage bar, the description box, the chart of the chosen period and the
// four period buttons. It fetches nothing: the host fills it and asks it to
// rebuild, and hears the person's choices through the delegate.
class HistoryChartMainView : public MyBaseMainView, public NoNetworkViewDelegate {
    Q_OBJECT
public:
    // Item button i gets tag 2000 + i, and the selected index is the tag less this base.
    static constexpr qint64 kItemTagBase = 2000;
    // The four period buttons get tags 900 to 903.
    static constexpr qint64 kDateTypeTagBase = 900;
    // These single tags are how the hint line, the cover and the right arrow are found again with
    // ViewTags::viewWithTag.
    static constexpr qint64 kHintLineTag = 1088;
    static constexpr qint64 kNoNetworkTag = 678;
    static constexpr qint64 kRightArrowTag = 885;
    // Stage-bar segment i gets tag 222 + i.
    static constexpr qint64 kSegmentTagBase = 222;
    // The strip's content width is the item count times this.
    static constexpr int kItemWidth = 95;
    // Animation lengths, in milliseconds.
    static constexpr qint64 kHintMoveMs = 200;
    static constexpr qint64 kToggleMs = 300;
    static constexpr qint64 kFadeMs = 300;
    static constexpr qint64 kLineMs = 500;

    // Layout rules, for any screen size.
    static int chartHeightFor(int screenHeight);
    static int stripOffsetFor(int index, int contentWidth, int screenWidth);
    // The description markup: the title, its colour (invalid: keep the
    // layout's) and the body.
    struct Description {
        QString title;
        QColor titleColor;
        QString body;
    };
    static Description readDescription(const QString& markup);

    void initWithFrame() override;
    void setDelegate(HistoryChartMainViewDelegate* delegate) { m_delegate = delegate; }

    void showHintLine(qint64 tag, bool position);
    void loadHaveDataView();
    void loadNoDataView();
    void removeNoDataView();
    void createStageView();
    void createChartView();
    void refreshFrame();
    QPushButton* getRightBtn() const;
    ScrollView* getBottomScrollView() const { return bottomScrollView; }

    void itemsBtnClicked(QPushButton* button);
    void dateTypeBtnsClicked(QPushButton* button);
    void showOrCloseAllContent();
    void leftDateClicked();
    void rightDateClicked();
    void reloadDataBtnClicked();
    void noNetWrokClicked();
    void reloadContent_NoNetworkView(QObject* sender) override;
    void moveToDetailNetWrok_NoNetworkView(QObject* sender) override;

    int dateType() const { return m_dateType; }
    // Stores the period without re-marking its button; buttons are marked on loadHaveDataView and
    // on taps.
    void setDateType(int type) { m_dateType = type; }
    int itemsSelecteType() const { return m_itemsSelecteType; }
    // Setters only store; the draw methods read these values.
    void setStageValueArr(const QJsonArray& value) { m_stageValueArr = value; }
    void setIndexdescription(const QString& value) { m_indexdescription = value; }
    void setCurrentValue(const QString& value) { m_currentValue = value; }
    void setCurrentColor(const QString& value) { m_currentColor = value; }
    void setCurrentTariangleColor(const QString& value) { m_currentTariangleColor = value; }
    void setCurrentUnit(const QString& value) { m_currentUnit = value; }
    void setChartValueArr(const QJsonArray& value) { m_chartValueArr = value; }
    void setChartStageArr(const QJsonArray& value) { m_chartStageArr = value; }
    void setObjectDict(const QJsonObject& value) { m_objectDict = value; }
    const QString& currentUnit() const { return m_currentUnit; }

    // Filled by the registered layout factory before initWithFrame.
    ScrollView* topScrollView = nullptr;
    ScrollView* bottomScrollView = nullptr;
    QStringList itemsArr;
    float height_topScroll = 42;
    // Null outside loadHaveDataView, and cleared again by loadNoDataView; methods that use them
    // check first.
    ChartCanvas* stageView = nullptr;
    DescriptionSubView* descriptionView = nullptr;
    ChartCanvas* chartView = nullptr;
    QWidget* bottomDateTypeView = nullptr;
    // refreshFrame stacks the regions from these heights; height_descripView is 100 when
    // collapsed.
    float height_stateView = 100;
    float height_descripView = 100;
    float height_chartView = 200;
    float height_bottomDateTypeView = 80;

protected:
    friend class MyBaseMainView;
    // MyBaseMainView is a friend so it can call this protected constructor.
    explicit HistoryChartMainView(QWidget* parent = nullptr);

private:
    void addItemsBtn();
    void selectDateType();
    void fillDescription();
    void removeRegions();
    int screenWidth() const;

    DelegatePointer<HistoryChartMainViewDelegate> m_delegate;
    // Index of the selected period button, 0 to 3.
    int m_dateType = 0;
    int m_itemsSelecteType = 0;
    QJsonArray m_stageValueArr;
    QString m_indexdescription;
    // Read with TextValue::floatValue when the stage bar is drawn.
    QString m_currentValue;
    QString m_currentColor;
    QString m_currentTariangleColor;
    QString m_currentUnit;
    QJsonArray m_chartValueArr;
    QJsonArray m_chartStageArr;
    // Only whether its data.value is present is used, to decide whether a current value exists.
    QJsonObject m_objectDict;
};
