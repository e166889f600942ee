#pragma once

#include "platform/DelegatePointer.h"

#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class MonthDataShowView;
class PeriodDataShowView;
class QLabel;
class QPushButton;
class QuarterDataShowView;
class ScrollView;
class WeekDataShowView;
class YearDataShowView;

class HistoryDataMainViewDelegate {
public:
    virtual ~HistoryDataMainViewDelegate() = default;
    virtual void showWeekData(QObject* sender) = 0;
    virtual void showmonthData(QObject* sender) = 0;
    virtual void showSeasonData(QObject* sender) = 0;
    virtual void showYearData(QObject* sender) = 0;
    // Never sent by the view.
    virtual void belowWeigthBtnClicked(QObject* sender) = 0;
    virtual void belowBodyFatRatBtnClicked(QObject* sender) = 0;
    virtual void belowBodyWaterBtnClicked(QObject* sender) = 0;
    virtual void belowInFatBtnClicked(QObject* sender) = 0;
    virtual void belowBMIBtnClicked(QObject* sender) = 0;
    virtual void belowTheBtnClicked(QObject* sender) = 0;
    virtual void beforeTimeBtnClicked(QObject* sender) = 0;
    virtual void nextTimeBtnClicked(QObject* sender) = 0;
};

// The trend page's view: the period switch over one chart page per period,
// the strip of the twelve indexes and the chosen index's description. It
// keeps the chosen period and index and tells its delegate what was picked.
class HistoryDataMainView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kContentTag = 99;
    static constexpr qint64 kUnderlineTag = 99;
    static constexpr qint64 kSwitchTag = 100;
    static constexpr qint64 kSwitchFrameTag = 101;
    static constexpr qint64 kSegmentTagBase = 200;
    static constexpr qint64 kSegmentLabelTagBase = 300;
    static constexpr qint64 kIndexButtonTagBase = 70;
    static constexpr qint64 kDescriptionTag = 95;
    static constexpr int kIndexButtonWidth = 105;
    static constexpr int kStripHeight = 34;
    static constexpr int kSwitchHeight = 40;
    static inline const QColor kDarkGreen{77, 131, 46};
    static inline const QColor kDarkerGreen{72, 124, 42};
    static inline const QColor kGrey{173, 173, 173};

    // The layout's pager height for a screen height.
    static int pagerHeightFor(int screenHeight);
    // The description markup as shown: its text, and the heading with its
    // colour (invalid: the label's own).
    struct Description {
        QString text;
        QString heading;
        QColor headingColor;
    };
    static Description readDescription(const QString& markup);

    explicit HistoryDataMainView(QWidget* parent = nullptr);

    void setDelegate(HistoryDataMainViewDelegate* delegate) { m_delegate = delegate; }
    int selectType() const { return m_selectType; }
    void setSelectType(int type) { m_selectType = type; }
    int descripType() const { return m_descripType; }
    void setDescripType(int type) { m_descripType = type; }
    const QStringList& unitArr() const { return m_unitArr; }

    WeekDataShowView* weekShowView() const { return m_weekShowView; }
    MonthDataShowView* monthShowView() const { return m_monthShowView; }
    QuarterDataShowView* quarterShowView() const { return m_quarterShowView; }
    YearDataShowView* yearShowView() const { return m_yearShowView; }
    // The chart view of a period; null outside 0..3.
    PeriodDataShowView* showViewOf(int period) const;

    void changeTheAllUnits();
    void refreshDataUseDict(const QJsonObject& data, int timeType);
    void selectBelowTheHighLightBtn(int index);
    void refreshDescription(const QString& description, int descriptionType);
    void leftBtnClicked(QObject* sender);
    void rightBtnClicked(QObject* sender);
    void addTheHighlight(int index);
    void removeTheHighlight(int index);
    void addTheChart(long period);
    void itemBtnClicked(QPushButton* button);
    void changeViewClicked(QWidget* segment);

    // Filled by the layout.
    ScrollView* myScrollView = nullptr;
    ScrollView* belowScrollView = nullptr;
    ScrollView* descriptionScrollView = nullptr;

private:
    QPushButton* indexButton(int index) const;

    DelegatePointer<HistoryDataMainViewDelegate> m_delegate;
    int m_selectType = 0;
    int m_descripType = 0;
    WeekDataShowView* m_weekShowView = nullptr;
    MonthDataShowView* m_monthShowView = nullptr;
    QuarterDataShowView* m_quarterShowView = nullptr;
    YearDataShowView* m_yearShowView = nullptr;
    qint64 m_currentSelect = kSegmentTagBase;
    int m_belowSelect = 0;
    QStringList m_unitArr;
};
