/*
 * Draws the page of one girth's history. initWithFrame fills the top scroll view with the six
 * girth buttons. loadHaveDataView builds the chart canvas and the period button row inside the
 * bottom scroll view, then createChartView plots m_chartValueArr against the chosen girth's fixed
 * range. loadNoDataView tears those regions down and covers the page with the no-network view.
 * Taps only record the chosen girth or period and ask the delegate to refetch, so the host must
 * call setChartValueArr and then loadHaveDataView to show anything.
 */
#include "History/HistoryLinesChartMainView.h"

#include "History/ChartCanvas.h"
#include "History/HistoryChartParts.h"
#include "History/HistoryChartRules.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/LayoutLoader.h"
#include "platform/ScrollView.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QPushButton>

namespace {
namespace girth_chart_page {

// The line, its dots and its value tips are green. The greys serve the grid, the base line, the
// axis labels, the date captions and the unit label.
const QColor kLineGreen(0xa5, 0xd3, 0x81);
const QColor kGridGrey(0xec, 0xec, 0xec);
const QColor kBaseGrey(0xaa, 0xaa, 0xaa);
const QColor kAxisGrey(0xa4, 0xa4, 0xa4);
const QColor kCaptionGrey(0x99, 0x99, 0x99);
const QColor kUnitGrey(0xab, 0xab, 0xab);

// The bool exists only so the registration runs during static initialisation. The builder writes
// the strip and content scroll views into the page's two public pointers, which initWithFrame and
// loadHaveDataView then dereference.
const bool kGirthPageLayout = LayoutLoader::registerLayout(QStringLiteral("HistoryLinesChartMainView"), [](QWidget* owner) -> QWidget* {
    auto* page = static_cast<HistoryLinesChartMainView*>(owner);
    return HistoryChartParts::addStripAndContent(owner, &page->topScrollView, &page->bottomScrollView);
});

// The colour is taken by value, so the shared constants passed in are never altered.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace girth_chart_page
} // namespace

// There is one row per girth, in the order of itemsArr, and it is indexed by m_itemsSelecteType.
// For example, the waist row {40, 150} gives a scale step of (150 - 40) * 0.25 = 27.5, so the
// scale is 40.0, 67.5, 95.0, 122.5 and 150.0.
const HistoryLinesChartMainView::Limit HistoryLinesChartMainView::limitValueArr[6] = {
    {40, 150}, {40, 150}, {50, 160}, {15, 55}, {25, 85}, {20, 60},
};

HistoryLinesChartMainView::HistoryLinesChartMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    setObjectName(QStringLiteral("HistoryLinesChartMainView"));
}

int HistoryLinesChartMainView::chartHeightFor(int screenHeight)
{
    return screenHeight < 500 ? 180 : 220;
}

int HistoryLinesChartMainView::stripOffsetFor(int index, int screenWidth)
{
    return HistoryChartRules::stripOffset(index, kItemWidth, 6 * kItemWidth, screenWidth);
}

void HistoryLinesChartMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    // The chart height is fixed once, from the screen height at setup. Later loads reuse it.
    height_chartView = float(chartHeightFor(DeviceScreen::height()));
    height_bottomDateTypeView = 80;
    height_topScroll = 42;
    itemsArr = {QStringLiteral("胸围"), QStringLiteral("腰围"), QStringLiteral("臀围"),
                QStringLiteral("上臂围"), QStringLiteral("大腿围"), QStringLiteral("小腿围")};
    // Each lambda captures its own button, so itemsBtnClicked knows which girth was tapped.
    for (QPushButton* button : HistoryChartParts::addItemButtons(topScrollView, itemsArr, kItemWidth, int(height_topScroll)))
        connect(button, &QPushButton::clicked, this, [this, button] { itemsBtnClicked(button); });
    topScrollView->setShowsHorizontalScrollIndicator(false);
    // The unit is always cm on this page. createChartView draws the unit label only while this
    // text is non-empty.
    m_currentUnit = QStringLiteral("cm");
}

// selectItem refuses a tag outside the strip's item count, and then neither the selection nor the
// scroll changes. The girth index is the tag minus kItemTagBase; for example, kItemTagBase + 2
// selects the hip.
void HistoryLinesChartMainView::showHintLine(qint64 tag, bool position)
{
    if (!HistoryChartParts::selectItem(topScrollView, tag, int(itemsArr.size())))
        return;
    m_itemsSelecteType = int(tag - HistoryChartParts::kItemTagBase);
    if (position)
        topScrollView->setContentOffset(QPoint(stripOffsetFor(m_itemsSelecteType, DeviceScreen::width()), 0), false);
}

void HistoryLinesChartMainView::itemsBtnClicked(QPushButton* button)
{
    // Tapping the girth that is already selected neither reselects it nor refetches.
    if (button->property("selected").toBool())
        return;
    HistoryChartParts::markItemButton(button, true);
    showHintLine(ViewTags::tag(button), false);
    // Only a refetch is requested here. The chart is redrawn when the host delivers new data and
    // calls loadHaveDataView.
    m_delegate.call(&HistoryLinesChartMainViewDelegate::refreshTheData_HistoryLinesChart, nullptr);
}

// Deleting the two regions also deletes their children, such as the arrows and period buttons.
// Nulling them lets createChartView and getRightBtn detect that no chart exists, and it makes a
// second call harmless.
void HistoryLinesChartMainView::removeRegions()
{
    delete chartView;
    delete bottomDateTypeView;
    chartView = nullptr;
    bottomDateTypeView = nullptr;
}

void HistoryLinesChartMainView::loadNoDataView()
{
    // If the no-network cover is already present, only the alert is shown, so covers never stack.
    if (ViewTags::viewWithTag(this, HistoryChartParts::kNoNetworkTag)) {
        Unity::showTheErrorWhenNetworkConnetFailed();
        return;
    }
    removeRegions();
    HistoryChartParts::coverWithNoNetwork(this, this);
}

void HistoryLinesChartMainView::removeNoDataView()
{
    // When there is no cover, this deletes a null pointer, which does nothing.
    delete ViewTags::viewWithTag(this, HistoryChartParts::kNoNetworkTag);
}

void HistoryLinesChartMainView::loadHaveDataView()
{
    removeNoDataView();
    removeRegions();
    // The geometry is traced with a 568-high screen. The date row starts at 568 - 42 - 68 - 80 =
    // 378 and ends at 458, which is exactly the content height 568 - 110 set below.
    const int sw = DeviceScreen::width();
    const int sh = DeviceScreen::height();
    QWidget* content = bottomScrollView->contentView();
    chartView = new ChartCanvas(content);
    chartView->setObjectName(QStringLiteral("chartView"));
    chartView->setBackground(Qt::white);
    chartView->setGeometry(0, 20, sw, int(height_chartView));
    bottomDateTypeView = new QWidget(content);
    bottomDateTypeView->setObjectName(QStringLiteral("bottomDateTypeView"));
    ViewStyle::setBackgroundColor(bottomDateTypeView, Qt::white);
    bottomDateTypeView->setGeometry(0, sh - 42 - 68 - int(height_bottomDateTypeView), sw, int(height_bottomDateTypeView));
    bottomScrollView->setContentSize(QSize(sw, sh - 110));
    // The period buttons are created again on every load, because removeRegions deleted the old
    // row.
    for (QPushButton* button : HistoryChartParts::addDateTypeButtons(bottomDateTypeView, sw, int(height_bottomDateTypeView)))
        connect(button, &QPushButton::clicked, this, [this, button] { dateTypeBtnsClicked(button); });
    chartView->show();
    bottomDateTypeView->show();
    // Reapplying m_dateType keeps the chosen period across rebuilds of the row.
    HistoryChartParts::selectDateType(bottomDateTypeView, m_dateType);
    createChartView();
}

void HistoryLinesChartMainView::dateTypeBtnsClicked(QPushButton* button)
{
    // The period index is the button's tag minus kDateTypeTagBase (0 week to 3 year).
    m_dateType = int(ViewTags::tag(button) - HistoryChartParts::kDateTypeTagBase);
    HistoryChartParts::selectDateType(bottomDateTypeView, m_dateType);
    m_delegate.call(&HistoryLinesChartMainViewDelegate::refreshChart_HistoryLinesChart, nullptr);
}

void HistoryLinesChartMainView::createChartView()
{
    using namespace girth_chart_page;
    using HistoryChartParts::rectItem;
    using HistoryChartParts::textItem;
    // Any cover is removed first. With no chart region, as in the no-data state, nothing is drawn.
    removeNoDataView();
    if (!chartView)
        return;
    // Clearing first keeps repeated calls from stacking items on the canvas.
    HistoryChartParts::clearChart(chartView);
    // With no points, the canvas stays cleared and only the alert shows.
    if (m_chartValueArr.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("数据错误！"));
        return;
    }
    // The plot is inset 40 on each side, 30 at the top and 20 at the bottom. For H = 220, ph =
    // 170, so the plot spans y 30 to 200 and the date strip spans y 200 to 220.
    const qreal W = chartView->width();
    const qreal H = height_chartView;
    const qreal pw = W - 80;
    const qreal ph = H - 50;
    const QPointF plot(40, 30);
    const QPointF dateStrip(0, H - 20);
    const QFont font12 = Unity::getSystemFont(12);

    // The girth index is clamped into the table. The scale values are formatted to one decimal and
    // read back, so minValue and maxValue come from the rounded text.
    const Limit limit = limitValueArr[qBound(0, m_itemsSelecteType, 5)];
    const float step = (limit.h - limit.l) * 0.25F;
    m_chartStageArr.clear();
    for (int i = 0; i < 5; ++i)
        m_chartStageArr.append(QString::asprintf("%.1f", double(limit.l + step * float(i))));
    const float minValue = TextValue::floatValue(m_chartStageArr.first());
    const float maxValue = TextValue::floatValue(m_chartStageArr.last());
    // fraction maps minValue to 0 and maxValue to 1. yOf clamps out-of-range values to the edge
    // first; for example, a waist of 95 with ph 170 gives a fraction of 0.5 and y = 85.
    auto fraction = [&](float value) -> qreal { return (value - minValue) / (maxValue - minValue); };
    auto yOf = [&](float value) -> qreal {
        return ph * (1 - fraction(std::max(std::min(value, maxValue), minValue)));
    };
    const int n = int(m_chartValueArr.size());
    // With several points, they spread over pw - 20 with a 10 margin on each side. For example, pw
    // 240 and n 7 give s ≈ 36.7, so x runs from 10 to 230.
    const qreal s = n > 1 ? (pw - 20) / (n - 1) : 0;
    // One point alone stands in the middle.
    auto xOf = [&](int j) -> qreal { return n > 1 ? s * j + 10 : pw / 2; };

    chartView->add(rectItem(QStringLiteral("headerStrip"), QPointF(), QRectF(0, 0, W, 30), Qt::white));
    if (!m_currentUnit.isEmpty())
        chartView->add(textItem(QStringLiteral("unitLabel"), QPointF(), QRectF(DeviceScreen::width() - 230, 0, 200, 12),
                                QStringLiteral("单位（%1）").arg(m_currentUnit), font12, kUnitGrey, Qt::AlignRight));
    chartView->add(rectItem(QStringLiteral("dateStrip"), QPointF(), QRectF(0, H - 20, W, 20), Qt::white));

    QList<QList<ChartItem>> labels;
    // There is one grid line per scale value. The lowest line is drawn at ph - 1 in the darker
    // grey so it stays inside the plot. Axis labels are made only for i = 0, 2 and 4: the low end,
    // the middle and the high end.
    for (int i = 0; i < 5; ++i) {
        const float value = TextValue::floatValue(m_chartStageArr[i]);
        const qreal y = i == 0 ? ph - 1 : ph - fraction(value) * ph;
        chartView->add(rectItem(QStringLiteral("gridLine"), plot, QRectF(0, y, pw, 1), i == 0 ? kBaseGrey : kGridGrey));
        if (i % 2 == 0)
            labels.append({textItem(QStringLiteral("axisLabel"), QPointF(0, 30),
                                    QRectF(0, ph - fraction(value) * ph - 6, 40, 12),
                                    QString::number(TextValue::intValue(m_chartStageArr[i])), font12, kAxisGrey,
                                    Qt::AlignHCenter)});
    }
    HistoryChartParts::addAxisLabels(chartView, labels, H);

    // valueTexts keeps each entry's own text for the tip above its dot. values holds the floats
    // used for positions.
    QList<float> values;
    QStringList valueTexts;
    for (const QJsonValue& entry : m_chartValueArr) {
        const QJsonValue value = entry.toObject().value(QStringLiteral("value"));
        valueTexts.append(TextValue::describe(value));
        values.append(HistoryChartRules::floatOf(value));
    }
    ChartItem line;
    line.kind = ChartItem::Kind::Polyline;
    line.role = QStringLiteral("valueLine");
    line.origin = plot;
    line.frame = QRectF(0, 0, pw, ph);
    line.color = kLineGreen;
    // Only the slots that lineSlots returns join the line. It is revealed by a 500 ms stroke.
    for (int j : HistoryChartRules::lineSlots(values))
        line.points.append(QPointF(xOf(j), yOf(values[j])));
    chartView->drawStroke(chartView->add(line), kLineMs, QEasingCurve::InOutQuad);

    QList<int> fading;
    const int cw = HistoryChartRules::captionWidth(m_dateType);
    // Slots that isShownSlot rejects get no caption, dot or tick. A zero value still gets its date
    // caption and tick, but no dot or tip.
    for (int j = 0; j < n; ++j) {
        if (!HistoryChartRules::isShownSlot(m_dateType, j))
            continue;
        const qreal x = xOf(j);
        if (values[j] != 0) {
            const QPointF centre(x, yOf(values[j]));
            fading << chartView->add(HistoryChartParts::discItem(QStringLiteral("halo"), plot, centre, 10, withAlpha(kLineGreen, 0.2)));
            fading << chartView->add(HistoryChartParts::discItem(QStringLiteral("dot"), plot, centre, 5, kLineGreen));
            fading << chartView->add(textItem(QStringLiteral("valueTip"), plot, QRectF(x - 25, centre.y() - 18, 50, 12),
                                              valueTexts[j], font12, kLineGreen, Qt::AlignHCenter));
        }
        const QString date = TextValue::describe(m_chartValueArr.at(j).toObject().value(QStringLiteral("date")));
        // The caption is centred on the point's x in dateStrip coordinates. Its width comes from
        // captionWidth for the current period.
        fading << chartView->add(textItem(QStringLiteral("dateCaption"), dateStrip, QRectF(plot.x() + x - cw / 2.0, 0, cw, 20),
                                          HistoryChartRules::caption(m_dateType, date), font12, kCaptionGrey,
                                          Qt::AlignHCenter));
        // Ticks are added outside the fading list, so they appear at once.
        chartView->add(rectItem(QStringLiteral("tick"), plot, QRectF(x, ph - 5, 1, 5), kBaseGrey));
    }
    // The halos, dots, tips and captions fade from 0 to 1 over kFadeMs.
    chartView->fade(fading, 0, 1, kFadeMs);

    // The arrows are recreated on each draw because clearChart removed the old ones, so they are
    // connected again every time.
    const auto arrows = HistoryChartParts::addPeriodArrows(chartView, W, H);
    connect(arrows[0], &QPushButton::clicked, this, &HistoryLinesChartMainView::leftDateClicked);
    connect(arrows[1], &QPushButton::clicked, this, &HistoryLinesChartMainView::rightDateClicked);
}

QPushButton* HistoryLinesChartMainView::getRightBtn() const
{
    // This returns null when there is no chart or no child with the right-arrow tag; qobject_cast
    // also returns null if that child is not a button.
    return chartView ? qobject_cast<QPushButton*>(ViewTags::viewWithTag(chartView, HistoryChartParts::kRightArrowTag))
                     : nullptr;
}

void HistoryLinesChartMainView::leftDateClicked()
{
    m_delegate.call(&HistoryLinesChartMainViewDelegate::beforeTimeBtnClicked_HistoryLinesChart, nullptr);
}

void HistoryLinesChartMainView::rightDateClicked()
{
    m_delegate.call(&HistoryLinesChartMainViewDelegate::nextTimeBtnClicked_HistoryLinesChart, nullptr);
}

// The cover's retry asks the delegate for a full refetch.
void HistoryLinesChartMainView::reloadContent_NoNetworkView(QObject*)
{
    m_delegate.call(&HistoryLinesChartMainViewDelegate::refreshTheData_HistoryLinesChart, nullptr);
}

void HistoryLinesChartMainView::moveToDetailNetWrok_NoNetworkView(QObject*)
{
    m_delegate.call(&HistoryLinesChartMainViewDelegate::gotoNoNetWorkController_HistoryLinesChart, nullptr);
}
