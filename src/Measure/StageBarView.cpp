/*
 * Draws the stage bar: a legend for the target and measured weights above a coloured track. The
 * track is split into segments at the plan's range values, with ticks and weight labels at the
 * inner boundaries and thin markers for both weights. setShapingWeight stores the data, and
 * rebuiltTheView throws away the previous drawing and builds a new one, so it can run again
 * whenever the plan changes. Positions are kept as fractional rectangles in a widget property
 * beside the rounded geometry, so later moves such as label spreading start from exact values.
 * Segments paint themselves as filled paths with the chosen corners rounded.
 */
#include "Measure/StageBarView.h"

#include "PublicClasses/Widgets/Categories.h"
#include "PublicClasses/Widgets/LabelSpread.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/DeviceScreen.h"
#include "platform/LayoutLoader.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

// Sources are compiled in batches: the helpers keep to a namespace of their own.
namespace {
namespace stage_bar {

// Name of the dynamic property that holds a widget's unrounded frame, written by place and read
// back by exactFrame.
const char* const kExactFrame = "exactFrame";
const QColor kTickTextColor(0x9c, 0x9c, 0x9c);
const QColor kLegendTextColor(102, 102, 102);
constexpr int kLegendHeight = 20;
constexpr int kSwatchSize = 8;
constexpr int kTickLabelWidth = 50;
constexpr int kTickLabelHeight = 12;
constexpr float kMarkerInset = 3;
constexpr qreal kTickLabelGap = 4;

// Only the widget's geometry is rounded; the stored QRectF keeps fractions such as 83.75, so
// shifting a label later does not add up rounding error.
void place(QWidget* view, const QRectF& frame)
{
    view->setProperty(kExactFrame, frame);
    view->setGeometry(frame.toRect());
}

QLabel* legendLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(Unity::getSystemFont(11));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLegendTextColor);
    label->setPalette(palette);
    return label;
}

// The legend across the top (target, then measured weight), the drawing area below.
const bool kStageBarLayout = LayoutLoader::registerLayout(QStringLiteral("StageBarView"), [](QWidget* owner) -> QWidget* {
    // The factory assumes the owner is a StageBarView, so the layout must only be loaded for one.
    auto* view = static_cast<StageBarView*>(owner);
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("stageBarContent"));
    view->subV1 = new QWidget(content);
    view->subV1->setObjectName(QStringLiteral("subV1"));
    // (20 - 8) / 2 = 6 centres the 8-point swatch in the 20-point legend row.
    view->subV1->setGeometry(0, (kLegendHeight - kSwatchSize) / 2, kSwatchSize, kSwatchSize);
    view->objectLabel = legendLabel(content, QStringLiteral("objectLabel"));
    // The label starts 4 after the swatch, at 12; the second legend item repeats this pattern from
    // 140.
    view->objectLabel->setGeometry(kSwatchSize + 4, 0, 126, kLegendHeight);
    view->subV2 = new QWidget(content);
    view->subV2->setObjectName(QStringLiteral("subV2"));
    view->subV2->setGeometry(140, (kLegendHeight - kSwatchSize) / 2, kSwatchSize, kSwatchSize);
    view->currentLabel = legendLabel(content, QStringLiteral("currentLabel"));
    view->currentLabel->setGeometry(140 + kSwatchSize + 4, 0, 126, kLegendHeight);
    view->stageView = new QWidget(content);
    view->stageView->setObjectName(QStringLiteral("stageView"));
    // The drawing area takes everything under the legend: in the 75-high bar the plan page makes,
    // it is 55 high.
    ViewStyle::pin(view->stageView, [](const QRect& r) {
        return QRect(0, kLegendHeight, r.width(), r.height() - kLegendHeight);
    });
    return content;
});

} // namespace stage_bar
} // namespace

StageSegmentView::StageSegmentView(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
}

void StageSegmentView::setRoundedCorners(int corners, qreal radius)
{
    // A bitmask with one bit per Qt::Corner value; update repaints with the new shape.
    m_corners = corners;
    m_radius = radius;
    update();
}

void StageSegmentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // The radius never exceeds half the shorter side: a 6-high segment with radius 5 gets corners
    // of 3.
    const qreal radius = qMin(m_radius, qMin(r.width(), r.height()) / 2);
    // Corners whose bit is clear get radius 0, so their quadTo below collapses to a sharp corner.
    const auto rounded = [this, radius](Qt::Corner corner) { return (m_corners & (1 << corner)) ? radius : 0.0; };
    const qreal tl = rounded(Qt::TopLeftCorner);
    const qreal tr = rounded(Qt::TopRightCorner);
    const qreal bl = rounded(Qt::BottomLeftCorner);
    const qreal br = rounded(Qt::BottomRightCorner);
    QPainterPath path;
    // Runs clockwise from the top edge; each quadTo uses the rectangle's corner as its control
    // point, giving a rounded corner of the chosen radius.
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + tr);
    path.lineTo(r.right(), r.bottom() - br);
    path.quadTo(r.right(), r.bottom(), r.right() - br, r.bottom());
    path.lineTo(r.left() + bl, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - bl);
    path.lineTo(r.left(), r.top() + tl);
    path.quadTo(r.left(), r.top(), r.left() + tl, r.top());
    painter.fillPath(path, m_color);
}

StageBarView::StageBarView(QWidget* parent)
    : MyBaseMainView(parent)
{
    Q_UNUSED(stage_bar::kStageBarLayout);
    setObjectName(QStringLiteral("stageBarView"));
}

void StageBarView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    // The swatches come from the registered layout and are rounded only when they exist.
    for (QWidget* swatch : {subV1, subV2}) {
        if (swatch)
            ViewStyle::setCornerRadius(swatch, 2);
    }
}

QRectF StageBarView::exactFrame(const QWidget* view)
{
    if (!view)
        return QRectF();
    const QVariant frame = view->property(stage_bar::kExactFrame);
    // Widgets that never passed through place fall back to their integer geometry.
    return frame.isValid() ? frame.toRectF() : QRectF(view->geometry());
}

QWidget* StageBarView::track() const
{
    // Looks at direct children only, so only the track placed straight in the drawing area
    // matches; the markers are found the same way under the track.
    return stageView ? stageView->findChild<QWidget*>(QStringLiteral("stageTrack"), Qt::FindDirectChildrenOnly)
                     : nullptr;
}

QWidget* StageBarView::currentMarker() const
{
    QWidget* bar = track();
    return bar ? bar->findChild<QWidget*>(QStringLiteral("currentMarker"), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* StageBarView::objectMarker() const
{
    QWidget* bar = track();
    return bar ? bar->findChild<QWidget*>(QStringLiteral("objectMarker"), Qt::FindDirectChildrenOnly) : nullptr;
}

void StageBarView::setShapingWeight(const QJsonObject& shapingWeight)
{
    setStageValueArr(shapingWeight.value(QStringLiteral("ranges")).toArray());
    // The measured weight stays text and is parsed when drawing, while the goal is parsed here to
    // a float.
    setCurrentValue(TextValue::describe(shapingWeight, QStringLiteral("weight")));
    setCurrentColor(TextValue::describe(shapingWeight, QStringLiteral("weightcolor")));
    setObjectWeightValue(TextValue::floatValue(TextValue::describe(shapingWeight, QStringLiteral("weightgoal"))));
    setObjectWeightColor(TextValue::describe(shapingWeight, QStringLiteral("weightgoalcolor")));
}

void StageBarView::rebuiltTheView()
{
    createStageView();
}

void StageBarView::hiddenTheWeightObject()
{
    // Remembered, so every later drawing also leaves out the target marker.
    m_weightObjectHidden = true;
    if (subV1)
        subV1->hide();
    if (objectLabel)
        objectLabel->hide();
}

void StageBarView::createStageView()
{
    using namespace stage_bar;
    if (!stageView)
        return;
    // Taken away at once: a second drawing must not find the first one's views.
    for (QWidget* old : stageView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }

    QStringList values;
    QStringList colors;
    // Every entry adds a value, but only entries with a "color" key add a colour.
    for (const QJsonValue& entry : m_stageValueArr) {
        const QJsonObject range = entry.toObject();
        values.append(TextValue::describe(range, QStringLiteral("value")));
        if (range.contains(QStringLiteral("color")))
            colors.append(TextValue::describe(range, QStringLiteral("color")));
    }
    // The first and last values are the bar's ends: values 40, 50, 60, 80 give min 40, max 80 and
    // span 40.
    const float min = values.isEmpty() ? 0 : TextValue::floatValue(values.first());
    const float max = values.isEmpty() ? 0 : TextValue::floatValue(values.last());
    const float span = max - min;
    // A bar needs two ends apart from each other, lowest first.
    if (values.size() < 2 || !(span > 0)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("数据错误！"));
        return;
    }
    // A colour needs a value after it; one on the last entry has none.
    while (colors.size() > values.size() - 1)
        colors.removeLast();

    if (objectLabel)
        objectLabel->setText(QString::asprintf("目标体重：%.1fkg", double(m_objectWeightValue)));
    const float current = TextValue::floatValue(m_currentValue);
    if (currentLabel)
        currentLabel->setText(QString::asprintf("测量值：%.1fkg", double(current)));
    // Only the marker's position is clamped to the ends; the legend keeps the true reading, so 90
    // with a maximum of 80 shows 90.0 in the legend and puts the marker at the right end.
    float measured = current;
    if (measured > max)
        measured = max;
    if (measured < min)
        measured = min;

    auto* bar = new QWidget(stageView);
    bar->setObjectName(QStringLiteral("stageTrack"));
    // Screen width minus 40, matching the width the plan page gives the bar.
    const float width = float(DeviceScreen::width() - 40);
    place(bar, QRectF(0, kTrackY, width, kTrackHeight));

    struct TickLabel {
        QLabel* label;
        qreal textStart;
        qreal textWidth;
    };
    QList<TickLabel> tickLabels;
    QRectF previous;
    for (int i = 0; i < colors.size(); ++i) {
        auto* segment = new StageSegmentView(ColorHelper::colorWithHexString(colors[i]), bar);
        segment->setObjectName(QStringLiteral("segment%1").arg(i));
        ViewTags::setTag(segment, kSegmentTagBase + i);
        const float from = TextValue::floatValue(values[i]);
        const float to = TextValue::floatValue(values[i + 1]);
        // Each segment starts where the previous one ended, and its width is its share of the
        // span: with width 335 and values 40, 50, 60, 80 the segments are 83.75, 83.75 and 167.5
        // wide.
        const QRectF frame(i == 0 ? 0.0 : previous.right(), 0, double((to - from) / span * width), kSegmentHeight);
        place(segment, frame);
        previous = frame;

        // Ticks stand only at inner boundaries, at the left edge of every segment but the first,
        // and are labelled with that segment's lower value, e.g. "50.0kg".
        if (i >= 1) {
            auto* tick = new QWidget(bar);
            tick->setObjectName(QStringLiteral("tick%1").arg(i));
            ViewStyle::setBackgroundColor(tick, segment->color());
            place(tick, QRectF(frame.x(), 8, 1, 8));
            auto* label = new QLabel(bar);
            label->setObjectName(QStringLiteral("tickLabel%1").arg(i));
            label->setFont(Unity::getSystemFont(10));
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, kTickTextColor);
            label->setPalette(palette);
            label->setText(Unity::decimalwithFormat(QStringLiteral("0.0"), from) + QStringLiteral("kg"));
            QRectF labelFrame(frame.x(), 18, kTickLabelWidth, kTickLabelHeight);
            // The first label is moved left by its own width and right-aligned, so its text ends
            // at the tick instead of starting there.
            if (i == 1) {
                labelFrame.moveLeft(labelFrame.x() - kTickLabelWidth);
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            place(label, labelFrame);
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
            // Records where the text really starts: for the right-aligned first label it is the
            // frame's right edge minus the text width.
            tickLabels.append({label, i == 1 ? labelFrame.right() - textWidth : labelFrame.x(), qreal(textWidth)});
        }
        // The order matters: a single segment first gets the left corners, then the right ones,
        // and only the last call, all corners, survives.
        if (i == 0)
            segment->setRoundedCorners(StageSegmentView::kLeftCorners, 4.5);
        if (i == colors.size() - 1)
            segment->setRoundedCorners(StageSegmentView::kRightCorners, 5);
        if (colors.size() == 1)
            segment->setRoundedCorners(StageSegmentView::kAllCorners, 4.5);
    }

    // Ticks close together (a weight far beyond the stages widens the bar)
    // would run their labels together: each keeps its place where it is
    // clear of the one before and of the track's ends, else moves aside, or
    // is left out when no place near its tick is free.
    QList<LabelSpread::Label> wanted;
    for (const TickLabel& tick : tickLabels)
        wanted.append({tick.textStart, tick.textWidth});
    // The track's ends, 0 and width, bound the placement; a result without a value means the label
    // found no free place.
    const QList<std::optional<qreal>> starts = LabelSpread::place(wanted, kTickLabelGap, 0, width, {}, kTickLabelWidth);
    for (int k = 0; k < tickLabels.size(); ++k) {
        QLabel* label = tickLabels[k].label;
        if (!starts[k]) {
            // Taken off the track immediately and deleted later.
            label->setParent(nullptr);
            label->deleteLater();
            continue;
        }
        QRectF frame = exactFrame(label);
        // Shifted by the distance between the spread start and the text's wanted start, keeping
        // the fractional frame.
        frame.translate(*starts[k] - tickLabels[k].textStart, 0);
        place(label, frame);
        // Children are clipped to the track here: a label that would begin
        // before the track starts at its left end instead, as wide as its
        // text needs.
        if (frame.x() < 0)
            label->setGeometry(0, int(frame.y()), qMax(int(std::lround(frame.right())), int(tickLabels[k].textWidth)),
                               kTickLabelHeight);
    }

    if (subV2)
        ViewStyle::setBackgroundColor(subV2, ColorHelper::colorWithHexString(m_currentColor));
    // A reading that parses to 0 draws no measured-weight marker.
    if (current != 0)
        addMarker(bar, (measured - min) / span * width, width, m_currentColor, QStringLiteral("currentMarker"));
    if (subV1)
        ViewStyle::setBackgroundColor(subV1, ColorHelper::colorWithHexString(m_objectWeightColor));
    // The target marker also needs a non-zero goal, and it is skipped after hiddenTheWeightObject.
    if (m_objectWeightValue != 0 && !m_weightObjectHidden)
        addMarker(bar, (m_objectWeightValue - min) / span * width, width, m_objectWeightColor,
                  QStringLiteral("objectMarker"));
    bar->show();
    // Shows the track's descendants recursively: the segments, ticks, labels and markers along
    // with it.
    for (QWidget* each : bar->findChildren<QWidget*>())
        each->show();
}

QWidget* StageBarView::addMarker(QWidget* track, float x, float width, const QString& color, const QString& name)
{
    using namespace stage_bar;
    // The marker is kept 3 points inside both ends: on a 335-wide track, x = 0 becomes 3 and x =
    // 335 becomes 332.
    if (x < kMarkerInset)
        x = kMarkerInset;
    if (x > width - kMarkerInset)
        x = width - kMarkerInset;
    auto* marker = new QWidget(track);
    marker->setObjectName(name);
    ViewStyle::setBackgroundColor(marker, ColorHelper::colorWithHexString(color));
    // The marker is 2 wide and as tall as the segments.
    const QRectF frame(x, 0, 2, kSegmentHeight);
    place(marker, frame);
    // Raised so it is drawn over the coloured segments.
    marker->raise();
    // Slides in from the left end of the track.
    QPointer<QWidget> target(marker);
    // The callback sets the position to frame.x() plus the offset, so an offset of 3 - x puts the
    // marker at the left inset and an offset of 0 at its own place; the guarded pointer stops
    // moves once the marker is deleted.
    Animation::play(marker, Unity::animaitonFromLeftToRight(kMarkerInset - x, 0.5f), [target, frame](qreal dx) {
        if (target)
            target->move(QPointF(frame.x() + dx, frame.y()).toPoint());
    });
    return marker;
}
