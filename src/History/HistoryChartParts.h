#pragma once

#include "History/ChartCanvas.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QStringList>

#include <array>

class NoNetworkViewDelegate;
class QPushButton;
class ScrollView;

// The pieces the history chart pages have in common: the item strip with its
// hint line, the period buttons, the no-network cover, the period arrows,
// the items a chart is drawn with, and the four period end dates.
namespace HistoryChartParts {

inline constexpr qint64 kItemTagBase = 2000;
inline constexpr qint64 kDateTypeTagBase = 900;
inline constexpr qint64 kHintLineTag = 1088;
inline constexpr qint64 kNoNetworkTag = 678;
inline constexpr qint64 kRightArrowTag = 885;
inline constexpr qint64 kHintMoveMs = 200;
inline constexpr int kArrowWidth = 27;
inline constexpr int kArrowHeight = 40;

// A chart page's layout: the item strip across the top, 42 points high, and
// the content scroll view below it; returns the content to place.
QWidget* addStripAndContent(QWidget* owner, ScrollView** topScrollView, ScrollView** bottomScrollView);

// One button per title (tags 2000 + i, named itemBtn<i>), `itemWidth` apart,
// the first selected; then the strip's content size and its base line.
QList<QPushButton*> addItemButtons(ScrollView* strip, const QStringList& titles, int itemWidth, int height);
void markItemButton(QPushButton* button, bool selected);
// Selects the button of `tag`, slides the hint line under it; false when the
// tag is no item of the strip.
bool selectItem(ScrollView* strip, qint64 tag, int count);

// 周 月 季 年 (tags 900 + i, named dateTypeBtn<i>) centred in the region.
QList<QPushButton*> addDateTypeButtons(QWidget* region, int screenWidth, int regionHeight);
void selectDateType(QWidget* region, int dateType);

// Covers the page with the no-network view; false when it was there already.
bool coverWithNoNetwork(QWidget* page, NoNetworkViewDelegate* delegate);

// The previous (chartLeftBtn) and next (chartRightBtn, tag 885) arrows on the
// chart's sides, halfway down.
std::array<QPushButton*, 2> addPeriodArrows(QWidget* chart, qreal width, qreal height);

// Adds a chart's axis labels (each its texts: a value, and a caption under
// it where there is one), each on its line as given. One whose letters the
// previous arrow's chevron would cross, or that come within a point of an
// earlier shown label's, is left out.
void addAxisLabels(ChartCanvas* chart, const QList<QList<ChartItem>>& labels, qreal chartHeight);

// Moves views to new frames, at once (ms 0) or over a view animation.
void moveTo(QObject* owner, const QList<QPair<QWidget*, QRect>>& moves, qint64 ms);

// Empties a chart for a new drawing: its items and its arrows.
void clearChart(ChartCanvas* chart);

// Chart items.
ChartItem rectItem(const QString& role, QPointF origin, QRectF frame, QColor color);
ChartItem textItem(const QString& role, QPointF origin, QRectF frame, const QString& value, const QFont& font,
                   QColor color, Qt::Alignment alignment);
ChartItem discItem(const QString& role, QPointF origin, QPointF centre, qreal side, QColor color);

// The end date of each period (0 week .. 3 year), stepped by whole days of
// 86,400 s: back 6, 28, 84, 365; forward 6, 30, 90, 365, after which every
// end later than now is now.
class PeriodEnds {
public:
    void setAll(const QDateTime& date) { m_ends.fill(date); }
    QDateTime at(int dateType) const { return m_ends.at(index(dateType)); }
    void stepBack(int dateType);
    void stepForward(int dateType, const QDateTime& now);
    // Whether the period ends on today's date.
    bool endsToday(int dateType, const QDateTime& now) const;
    // "2016-3-7": the local date without leading zeros.
    QString dayText(int dateType) const;

private:
    static size_t index(int dateType) { return size_t(qBound(0, dateType, 3)); }
    std::array<QDateTime, 4> m_ends;
};

} // namespace HistoryChartParts
