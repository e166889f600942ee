// The stage bar and the history chart of the index chart page, drawn on
// canvases; only the period arrows are widgets, since they take taps.
#include "History/ChartCanvas.h"
#include "History/HistoryChartMainView.h"
#include "History/HistoryChartParts.h"
#include "History/HistoryChartRules.h"

#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Widgets/Categories.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/TextValue.h"
#include "platform/ViewTags.h"

#include <QPushButton>

#include <cmath>

namespace {
namespace chart_drawing {

const QColor kGrey9c(0x9c, 0x9c, 0x9c);
const QColor kAxisGrey(0xa4, 0xa4, 0xa4);
const QColor kDefaultPoint(0x75, 0xb8, 0x26);

// The alpha is passed straight to ColorHelper; the chart's stage lines use 0.2.
QColor hex(const QString& text, qreal alpha = 1.0)
{
    return ColorHelper::colorWithHexString(text, alpha);
}

// Scales the colour's existing alpha rather than replacing it, so 0.5 given 0.2 ends at 0.1.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

// A missing key, null, array or object gives an empty string, which callers draw as blank text.
QString textOf(const QJsonObject& dict, const QString& key)
{
    const QJsonValue value = dict.value(key);
    return value.isString() || value.isDouble() || value.isBool() ? TextValue::describe(value) : QString();
}

} // namespace chart_drawing
} // namespace

// Rebuilds the stage bar from m_stageValueArr, whose values must rise from the first entry to the
// last. It draws one coloured segment per gap between consecutive values, a tick and a label at
// each inner boundary, and a marker with the current value that slides in from the bar's left end.
void HistoryChartMainView::createStageView()
{
    using namespace chart_drawing;
    using namespace HistoryChartParts;
    if (!stageView)
        return;
    // Clearing first lets each reply redraw the bar without stacking items.
    stageView->clear();
    QList<float> v;
    // Only entries with a "color" key add one, so c can be shorter than v.
    QStringList c;
    for (const QJsonValue& entry : m_stageValueArr) {
        const QJsonObject stage = entry.toObject();
        v.append(HistoryChartRules::floatOf(stage.value(QStringLiteral("value"))));
        if (stage.contains(QStringLiteral("color")))
            c.append(TextValue::describe(stage, QStringLiteral("color")));
    }
    // A bar needs two ends apart from each other.
    if (v.size() < 2 || !(v.last() - v.first() > 0)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("数据错误！"));
        return;
    }
    const BodyIndex::Info& index = BodyIndex::at(m_itemsSelecteType);
    const BodyIndex::Id item = index.id;
    const bool whole = index.format == BodyIndex::Format::WholeNumber;
    // The origin "bar" starts the bar 30 px in, leaving 30 px on each side.
    const qreal W = screenWidth() - 60;
    const qreal H = height_stateView;
    const float minValue = v.first();
    const float maxValue = v.last();
    const float span = maxValue - minValue;
    const QJsonValue answerValue = m_objectDict.value(QStringLiteral("data")).toObject().value(QStringLiteral("value"));
    const bool hasValue = !answerValue.isUndefined() && !answerValue.isNull();
    const float cur = hasValue ? TextValue::floatValue(m_currentValue) : 0.0F;
    // Out-of-range values pin the marker to an end. Example: stages 0 to 40 with current 22 give r
    // 0.55, or 173.25 px with W 315.
    const float clamped = std::max(std::min(cur, maxValue), minValue);
    const qreal r = (clamped - minValue) / span;
    const QPointF bar(30, 0);
    stageView->add(rectItem(QStringLiteral("bgV"), QPointF(), QRectF(30, 0, W, H), Qt::transparent));

    // One segment per gap, but no more than there are colours.
    const int m = int(std::min<qsizetype>(c.size(), v.size() - 1));
    qreal x = 0;
    for (int i = 0; i < m; ++i) {
        const qreal width = (v[i + 1] - v[i]) / span * W;
        const QColor color = hex(c[i]);
        const qreal left = x;
        // Only positive widths advance x, so a gap whose value drops back draws no segment, tick
        // or label and does not pull later segments left.
        x += std::max<qreal>(0, width);
        if (width <= 0)
            continue;
        ChartItem segment = rectItem(QStringLiteral("segment"), bar, QRectF(left, H - 50, width, 9), color);
        segment.tag = kSegmentTagBase + i;
        // A lone segment is rounded all round; otherwise only the outer ends of the first and last
        // segments are rounded.
        if (m == 1) {
            segment.corners = ChartItem::AllCorners;
            segment.cornerRadius = 4.5;
        } else if (i == m - 1) {
            segment.corners = ChartItem::TopRight | ChartItem::BottomRight;
            segment.cornerRadius = 5;
        } else if (i == 0) {
            segment.corners = ChartItem::TopLeft | ChartItem::BottomLeft;
            segment.cornerRadius = 4.5;
        }
        stageView->add(segment);
        // The bar's left end has no tick or label; each later segment's tick marks its starting
        // value v[i].
        if (i == 0)
            continue;
        // The tick starts on the bar's bottom row and hangs 8 px below it, with the label 2 px
        // under the tick.
        const QRectF tick(left, H - 50 + 9 - 1, 1, 8);
        stageView->add(rectItem(QStringLiteral("tick"), bar, tick, color));
        QRectF label(left, tick.bottom() + 2, 50, 10);
        Qt::Alignment alignment = Qt::AlignLeft;
        // The first inner label of the weight ends at its tick.
        if (item == BodyIndex::Weight && i == 1) {
            label.moveLeft(left - 50);
            alignment = Qt::AlignRight;
        }
        stageView->add(textItem(QStringLiteral("boundaryLabel"), bar, label,
                            Unity::decimalwithFormat(BodyIndex::pattern(index.format), v[i]),
                            Unity::getSystemFont(10), kGrey9c, alignment));
        if (item == BodyIndex::BasalMetabolicRate) {
            const QJsonObject stage = m_stageValueArr.at(i).toObject();
            stageView->add(textItem(QStringLiteral("boundaryCaption"), bar, QRectF(label.left(), label.bottom(), 50, 10),
                                textOf(stage, QStringLiteral("valuetip")), Unity::getSystemFont(9), kGrey9c,
                                Qt::AlignLeft));
        }
    }

    // The marker is 12 px wide with its stem 5 px in, so r * W - 5 puts the stem on the value, and
    // the clamp keeps the head over the bar. Example: r 0 gives -5, raised to -2.
    const qreal mx = std::min(std::max(r * W - 5, -2.0), W - 8);
    ChartItem marker;
    marker.kind = ChartItem::Kind::Polygon;
    marker.role = QStringLiteral("currentTraingleV");
    marker.origin = bar;
    marker.frame = QRectF(mx, H - 61, 12, 20);
    marker.color = hex(m_currentTariangleColor);
    const qreal w = 12;
    const qreal h = 20;
    // A 5 px downward triangle on a 1 px stem whose foot, at H - 41, meets the bar's bottom edge.
    marker.points = QPolygonF({QPointF(w / 2 - 1, h), QPointF(w / 2 - 1, 5), QPointF(0, 0), QPointF(w, 0),
                               QPointF(w / 2, 5), QPointF(w / 2, h)});

    // Whole-number indices show no decimals; others show one, so 22.46 reads "22.5".
    const QString number =
        whole ? Unity::decimalwithFormat(QStringLiteral("0"), cur) : QString::asprintf("%.1f", double(cur));
    ChartItem value = textItem(QStringLiteral("valueLabel"), bar, QRectF(r * W - 75, marker.frame.top() - 22, 150, 20),
                           number + m_currentUnit, Unity::getSystemFont(20), hex(m_currentColor), Qt::AlignHCenter);
    if (!m_currentUnit.isEmpty()) {
        // The number keeps size 20 in the current colour; from the unit's first occurrence on, the
        // text is 12 and grey.
        const qsizetype at = value.text.indexOf(m_currentUnit);
        value.runs = {{value.text.left(at), Unity::getCurrentFont(20), hex(m_currentColor)},
                      {value.text.mid(at), Unity::getCurrentFont(12), kGrey9c}};
    }
    // With no answer value the label is hidden, but the marker still draws at the left end,
    // because cur is 0 clamped to the minimum.
    value.hidden = !hasValue;
    const int valueIndex = stageView->add(value);
    // The indices returned by add let slide move the label and marker together. Example: r 0.55
    // with W 315 starts them 173.25 px left and takes 550 ms.
    const int markerIndex = stageView->add(marker);
    // A whole bar width a second, from the bar's left end.
    stageView->slide({valueIndex, markerIndex}, -r * W, 0, qint64(std::llround(r * 1000)), QEasingCurve::InQuad);

    // The description is filled before refreshFrame, which places that region by whether its title
    // is empty.
    if (!m_indexdescription.isEmpty())
        fillDescription();
    refreshFrame();
}

// Redraws the period chart: stage lines and axis labels from m_chartStageArr, a line, dots and
// value tips for m_chartValueArr, date captions and ticks below them, and the two period arrows.
// Stage values must rise from the first entry to the last.
void HistoryChartMainView::createChartView()
{
    using namespace chart_drawing;
    using namespace HistoryChartParts;
    // Runs before the null check, so the cover goes even without a chart region.
    removeNoDataView();
    if (!chartView)
        return;
    // Also deletes the old period arrows, so each redraw leaves one pair.
    HistoryChartParts::clearChart(chartView);
    if (m_chartValueArr.isEmpty() || m_chartStageArr.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("数据错误！"));
        return;
    }
    const BodyIndex::Info& index = BodyIndex::at(m_itemsSelecteType);
    const BodyIndex::Id item = index.id;
    const qreal W = chartView->width();
    const qreal H = height_chartView;
    const int sw = screenWidth();
    // The side margins hold the axis labels; weight and basal metabolic rate get wider ones.
    const qreal a = item == BodyIndex::Weight ? 35 : item == BodyIndex::BasalMetabolicRate ? 40 : 30;
    const qreal pw = W - 2 * a;
    // 30 px of header above the plot and a 20 px date strip below it.
    const qreal ph = H - 50;
    const QPointF plot(a, 30);
    const QPointF axis(0, 30);
    const QPointF dateStrip(0, H - 20);
    const QString format = BodyIndex::pattern(index.format);
    const QFont font12 = Unity::getSystemFont(12);
    const QFont font10 = Unity::getSystemFont(10);

    QList<float> stages;
    for (const QJsonValue& entry : m_chartStageArr)
        stages.append(HistoryChartRules::floatOf(entry.toObject().value(QStringLiteral("value"))));
    const float minValue = stages.first();
    const float maxValue = stages.last();
    const float range = maxValue - minValue;
    // Equal ends: everything on the middle line.
    auto fraction = [&](float value) -> qreal { return range > 0 ? (value - minValue) / range : 0.5; };
    // Values are clamped to the stage range and flipped so larger ones sit higher. Example: stages
    // 0 to 40 with ph 200 put 30 at y 50.
    auto yOf = [&](float value) -> qreal {
        return ph * (1 - fraction(std::max(std::min(value, maxValue), minValue)));
    };
    const int n = int(m_chartValueArr.size());
    // Example: pw 305 and n 7 give step 47.5, so x runs from 10 to 295; a single slot sits at pw /
    // 2.
    const float step = n > 1 ? float((pw - 20) / double(n - 1)) : 0.0F;
    auto xOf = [&](int j) -> qreal { return n > 1 ? step * j + 10 : pw / 2; };

    chartView->add(rectItem(QStringLiteral("headerStrip"), QPointF(), QRectF(0, 0, W, 30), Qt::white));
    if (!m_currentUnit.isEmpty())
        chartView->add(textItem(QStringLiteral("unitLabel"), QPointF(), QRectF(sw - 230, 0, 200, 12),
                            QStringLiteral("单位（%1）").arg(m_currentUnit), font12,
                            QColor(0xab, 0xab, 0xab), Qt::AlignRight));
    chartView->add(rectItem(QStringLiteral("dateStrip"), QPointF(), QRectF(0, H - 20, W, 20), Qt::white));

    for (int i = 0; i < stages.size(); ++i) {
        const QJsonObject stage = m_chartStageArr.at(i).toObject();
        const bool last = i == stages.size() - 1;
        // The top line is white, the canvas colour, unless it is the only one; the others use
        // their "valuecolor" at 20% alpha.
        const QColor color = last && i > 0 ? QColor(Qt::white)
                                           : hex(textOf(stage, QStringLiteral("valuecolor")), 0.2);
        // The lowest line sits at ph - 1 so it stays inside the plot.
        const qreal y = i == 0 ? ph - 1 : ph * (1 - fraction(stages[i]));
        chartView->add(rectItem(QStringLiteral("stageLine"), plot, QRectF(0, y, pw, 1), color));
    }
    QList<QList<ChartItem>> labels;
    // Only inner stages get labels, each centred on its line by raising its 12 px height by 6.
    for (int i = 1; i + 1 < stages.size(); ++i) {
        qreal y = ph * (1 - fraction(stages[i])) - 6;
        // The weight's first two labels move apart.
        if (item == BodyIndex::Weight && i == 1)
            y += 3;
        if (item == BodyIndex::Weight && i == 2)
            y -= 3;
        QList<ChartItem> label{textItem(QStringLiteral("axisLabel"), axis, QRectF(0, y, a, 12),
                                        Unity::decimalwithFormat(format, stages[i]), font12, kAxisGrey,
                                        Qt::AlignHCenter)};
        if (item == BodyIndex::BasalMetabolicRate)
            label.append(textItem(QStringLiteral("axisCaption"), axis, QRectF(0, y + 12, a, 12),
                                  textOf(m_chartStageArr.at(i).toObject(), QStringLiteral("valuetips")), font10,
                                  kAxisGrey, Qt::AlignHCenter));
        labels.append(label);
    }
    // Earlier labels win; any label meeting the previous arrow or an earlier label is dropped.
    HistoryChartParts::addAxisLabels(chartView, labels, H);

    QList<float> values;
    for (const QJsonValue& entry : m_chartValueArr)
        values.append(HistoryChartRules::floatOf(entry.toObject().value(QStringLiteral("value"))));
    ChartItem line;
    line.kind = ChartItem::Kind::Polyline;
    line.role = QStringLiteral("valueLine");
    line.origin = plot;
    line.frame = QRectF(0, 0, pw, ph);
    line.color = QColor(0xdd, 0xdd, 0xdd);
    line.lineWidth = 1;
    // The line joins only the slots lineSlots returns, in that order.
    for (int j : HistoryChartRules::lineSlots(values))
        line.points.append(QPointF(xOf(j), yOf(values[j])));
    chartView->drawStroke(chartView->add(line), kLineMs, QEasingCurve::InOutQuad);

    QList<int> fading;
    for (int j = 0; j < n; ++j) {
        // A zero value counts as no reading and gets no dot, halo or tip.
        if (!HistoryChartRules::isShownSlot(m_dateType, j) || values[j] == 0)
            continue;
        const QColor color =
            HistoryChartRules::colorOr(m_chartValueArr.at(j).toObject().value(QStringLiteral("valuecolor")), kDefaultPoint);
        const QPointF centre(xOf(j), yOf(values[j]));
        fading << chartView->add(discItem(QStringLiteral("halo"), plot, centre, 10, withAlpha(color, 0.2)));
        fading << chartView->add(discItem(QStringLiteral("dot"), plot, centre, 5, color));
        fading << chartView->add(textItem(QStringLiteral("valueTip"), plot, QRectF(centre.x() - 25, centre.y() - 18, 50, 12),
                                      Unity::decimalwithFormat(format, values[j]), font12, color,
                                      Qt::AlignHCenter));
    }
    // Ticks use the first stage-bar entry's "color" at 20% alpha.
    const QColor tickColor =
        hex(textOf(m_stageValueArr.at(0).toObject(), QStringLiteral("color")), 0.2);
    const int cw = HistoryChartRules::captionWidth(m_dateType);
    for (int j = 0; j < n; ++j) {
        if (!HistoryChartRules::isShownSlot(m_dateType, j))
            continue;
        const QString date = textOf(m_chartValueArr.at(j).toObject(), QStringLiteral("date"));
        // The strip's origin has x 0, so a is added to line each caption up with its slot.
        fading << chartView->add(textItem(QStringLiteral("dateCaption"), dateStrip, QRectF(a + xOf(j) - cw / 2.0, 0, cw, 20),
                                      HistoryChartRules::caption(m_dateType, date), font12,
                                      QColor(0x99, 0x99, 0x99), Qt::AlignHCenter));
        // Ticks are not added to fading, so they appear at once while the other items fade in.
        chartView->add(rectItem(QStringLiteral("tick"), plot, QRectF(xOf(j), ph - 5, 1, 5), tickColor));
    }
    chartView->fade(fading, 0, 1, kFadeMs);

    const auto arrows = addPeriodArrows(chartView, W, H);
    connect(arrows[0], &QPushButton::clicked, this, &HistoryChartMainView::leftDateClicked);
    connect(arrows[1], &QPushButton::clicked, this, &HistoryChartMainView::rightDateClicked);
}
