/*
 * Draws one period of a value against a standard band on a ChartCanvas: period 0 is a week, 1 a
 * month, and any other value a twelve-slot view. Five grid lines are drawn; the second and fourth
 * mark the band's high and low edges and carry their labels. The constructor draws the frame and
 * placeholder captions. changeTheHightLowLimitedValueUserHighValue sets the band and calls
 * refreshTheShowView, which clears the canvas and rebuilds everything. changeTheDataUnitLable
 * edits the unit label in place. The plot reaches half a band past each edge, so every grid row is
 * half a band.
 */
#include "History/PeriodDataShowView.h"

#include "History/HistoryChartRules.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {
namespace period_view {

const QString kInsideMarker = QStringLiteral("pic_-Data_Point_inside");
const QString kOutsideMarker = QStringLiteral("pic_-Data_Point_outside");

// The cache is static and keyed by name, so each picture is loaded from the resources once and
// reused by every view.
QImage markerImage(const QString& name)
{
    // Each picture is read once.
    static QHash<QString, QImage> pictures;
    auto found = pictures.find(name);
    if (found == pictures.end())
        found = pictures.insert(name, ImageResources::named(name).toImage());
    return found.value();
}

QRectF centredAt(qreal x, qreal y, qreal width, qreal height)
{
    return QRectF(x - width / 2, y - height / 2, width, height);
}

QFont captionFont()
{
    QFont font = Unity::getSystemFont(11);
    font.setBold(true);
    return font;
}

ChartItem periodItem(ChartItem::Kind kind, const QString& role, QPointF origin, QRectF frame, QColor color)
{
    ChartItem item;
    item.kind = kind;
    item.role = role;
    item.origin = origin;
    item.frame = frame;
    item.color = color;
    return item;
}

} // namespace period_view
} // namespace

PeriodDataShowView::PeriodDataShowView(int period, const QRect& frame, QWidget* parent)
    : ChartCanvas(parent)
    , m_period(qBound(0, period, 3))
    , m_size(frame.size())
{
    // The widget is grown by kOverflow, while m_size keeps the frame's own size. This leaves room
    // for items placed outside the frame, such as the band labels at negative x.
    setGeometry(frame.marginsAdded(kOverflow));
    // Taps and swipes belong to the page below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const qreal H = frameHeight();
    // Integer arithmetic is used throughout. For example, H 200 gives int(146) - 2 = 144, divided
    // by 4 gives rows of 36, so the grid lines fall at 25, 61, 97, 133 and 169.
    m_screenRowHeight = float((int(H - 54) - 2) / 4);
    m_lastLineFrme = QRectF(0, 24.5 + 4 * m_screenRowHeight, frameWidth(), 1);
    // The week gets seven sample days and values, and every other period gets four. They stay in
    // place until real data replaces them.
    if (m_period == 0) {
        m_dayArr = {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"),
                    QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("17")};
        m_valueArr = {QStringLiteral("30.0"), QStringLiteral("70.0"), QStringLiteral("30.6"), QStringLiteral("80.0"),
                      QStringLiteral("88.0"), QStringLiteral("60"),   QStringLiteral("35")};
    } else {
        m_dayArr = {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")};
        m_valueArr = {QStringLiteral("30.0"), QStringLiteral("70.0"), QStringLiteral("30.6"), QStringLiteral("80.0")};
    }
    addTheFrame();
    // The placeholder day numbers, until the first drawing.
    const qreal W = frameWidth();
    // The week spreads its seven captions over six gaps of W - 20, and the other periods spread
    // four over three gaps. refreshTheShowView's clear() removes them.
    for (int i = 0; i < m_dayArr.size(); ++i) {
        if (m_period == 0)
            addTheCaption(kPlaceholderCaptionTag + i, period_view::centredAt(10 + i * (W - 20) / 6, H - 9, 30, 11),
                          m_dayArr[i], false);
        else
            addTheCaption(kPlaceholderCaptionTag + i, period_view::centredAt(10 + i * (W - 20) / 3, H - 11, 50, 11),
                          m_dayArr[i], false);
    }
}

void PeriodDataShowView::addTheFrame()
{
    using namespace period_view;
    const qreal W = frameWidth();
    const qreal H = frameHeight();
    const QPointF origin = originOf({});
    ChartItem unit = periodItem(ChartItem::Kind::Text, QStringLiteral("unitLabel"), origin, QRectF(W - 120, 0, 120, 15),
                                Qt::white);
    unit.tag = kUnitLabelTag;
    unit.text = m_unitText;
    unit.hidden = m_unitHidden;
    unit.font = Unity::getCurrentFont(12);
    unit.alignment = Qt::AlignRight | Qt::AlignVCenter;
    add(unit);
    // Rows 1 and 3 are drawn 2 thick and labelled with the high and low texts. The other rows are
    // 1 thick and unlabelled.
    for (int r = 0; r < 5; ++r) {
        const qreal y = 25 + r * m_screenRowHeight;
        const qreal thickness = (r == 1 || r == 3) ? 2 : 1;
        add(periodItem(ChartItem::Kind::Rect, QStringLiteral("gridLine"), origin, centredAt(W / 2, y, W, thickness),
                       kGridColor));
        if (r != 1 && r != 3)
            continue;
        ChartItem band = periodItem(ChartItem::Kind::Text, QStringLiteral("bandLabel"), origin,
                                    QRectF(-100, 20 + r * m_screenRowHeight, 100, 10), Qt::white);
        band.tag = r == 1 ? kHighLabelTag : kLowLabelTag;
        band.text = r == 1 ? m_highText : m_lowText;
        band.font = Unity::getCurrentFont(9);
        band.alignment = Qt::AlignRight | Qt::AlignVCenter;
        add(band);
    }
    // The week has seven ticks and the twelve-slot view has twelve. The month has four, at
    // positions 6, 13, 20 and 27 of 28 evenly spaced slots.
    QList<qreal> ticks;
    if (m_period == 0) {
        for (int k = 0; k <= 6; ++k)
            ticks << 10 + k * (W - 20) / 6;
    } else if (m_period == 1) {
        for (int s : {6, 13, 20, 27})
            ticks << 10 + s * (W - 20) / 27;
    } else {
        for (int k = 0; k <= 11; ++k)
            ticks << 10 + k * (W - 20) / 11;
    }
    for (qreal x : ticks)
        add(periodItem(ChartItem::Kind::Rect, QStringLiteral("periodTick"), origin, centredAt(x, H - 33, 1, 3), kGridColor));
}

void PeriodDataShowView::addTheCaption(qint64 tag, QRectF frame, const QString& text, bool wraps)
{
    ChartItem caption = period_view::periodItem(ChartItem::Kind::Text, QStringLiteral("dateCaption"), originOf({}), frame,
                                                Qt::white);
    caption.tag = tag;
    caption.text = text;
    caption.font = period_view::captionFont();
    // The longer captions wrap at any character, as a label of five lines does.
    caption.alignment = wraps ? Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWrapAnywhere) : Qt::AlignCenter;
    add(caption);
}

void PeriodDataShowView::changeTheDataUnitLable(const QString& unit)
{
    // An empty unit or "N/A" hides the label and keeps the old text. The members are stored so
    // that the next addTheFrame redraws the label the same way.
    m_unitHidden = unit.isEmpty() || unit == QLatin1String("N/A");
    if (!m_unitHidden)
        m_unitText = QStringLiteral("单位（%1）").arg(unit);
    // Only the tagged unit item is edited, in place, so the running animations and the rest of the
    // drawing survive.
    for (int i = 0; i < items().size(); ++i) {
        if (items()[i].tag == kUnitLabelTag) {
            item(i).text = m_unitText;
            item(i).hidden = m_unitHidden;
        }
    }
    update();
}

std::optional<int> PeriodDataShowView::ageOn(const QString& birthDay, const QDate& today)
{
    // Only the part before 'T' is parsed, and an unreadable date gives no age. The year difference
    // drops by one when this year's birthday has not come yet; for example, a person born in
    // August is counted one year younger in March.
    const QDate born = Unity::getDateFromString(birthDay.section(QLatin1Char('T'), 0, 0)).date();
    if (!born.isValid())
        return std::nullopt;
    int age = today.year() - born.year();
    if (born.month() > today.month() || (born.month() == today.month() && born.day() > today.day()))
        --age;
    return age;
}

void PeriodDataShowView::changeTheHightLowLimitedValueUserHighValue(float high, float low)
{
    // Both limits being zero means the backend sent no band. An age of 33 then gives a band of 32
    // to 34.
    if (high == 0 && low == 0) {
        // No band from the backend: one year either side of the viewed
        // user's age; without a readable birthday the fixed band below.
        const std::optional<UserInfoDetailModel> profile =
            CoreDataManager::manager()->queryUserDetailModel(Session::instance()->currentID());
        const std::optional<int> age =
            profile ? ageOn(profile->user_birthDay(), PlatformClock::instance().now().toLocalTime().date()) : std::nullopt;
        if (age) {
            high = float(*age + 1);
            low = float(*age - 1);
        }
    }
    // A band too wide for a float cannot be drawn either.
    if (high == low || !std::isfinite(high - low)) {
        low = 60;
        high = 80;
    }
    m_standardHighValue = high;
    m_standardLowValue = low;
    const float band = high - low;
    // These are derived the same way again in refreshTheShowView from the stored standard values.
    m_rowHeightValue = band / 2;
    m_highLimit = high + band / 2;
    m_lowLimit = low - band / 2;
    // The band labels show these texts to one decimal; addTheFrame reads them on the next rebuild.
    m_highText = QString::asprintf("%.1f", double(high));
    m_lowText = QString::asprintf("%.1f", double(low));
    refreshTheShowView();
}

void PeriodDataShowView::refreshTheShowView()
{
    using namespace period_view;
    // Everything of the last drawing goes, the placeholders and animations too.
    clear();
    addTheFrame();
    const qreal W = frameWidth();
    const qreal H = frameHeight();
    const bool week = m_period == 0;

    // A week has room for seven slots; the other periods one per value.
    const qsizetype dates = week ? std::min<qsizetype>(7, m_dayArr.size()) : m_dayArr.size();
    // For example, with W 320 the week step is 50, and a month with four entries gets a step of
    // 100.
    const float captionStep = week ? float((W - 20) / 6) : dates > 1 ? float((W - 20) / (dates - 1)) : 0.0F;
    for (int s = 0; s < dates; ++s) {
        if (!HistoryChartRules::isShownSlot(m_period, s))
            continue;
        const qreal x = (week || dates > 1) ? 10 + s * captionStep : W / 2;
        const QRectF frame = week ? centredAt(x, H - 11, 40, 11) : centredAt(x, m_period == 1 ? H - 11 : H - 6, 50, 31);
        addTheCaption(kCaptionTag + s, frame, HistoryChartRules::caption(m_period, m_dayArr[s]), !week);
    }

    // With the fallback band 60 to 80, half is 10, so the plot runs from 50 to 90.
    const float half = (m_standardHighValue - m_standardLowValue) * 0.5F;
    m_lowLimit = m_standardLowValue - half;
    m_highLimit = m_standardHighValue + half;
    m_rowHeightValue = half;

    const float plotHeight = float(int(H - 54));
    const QRectF plot(m_lastLineFrme.x(), 25, m_lastLineFrme.width(), plotHeight);
    QList<float> values;
    // mid(0, -1) takes every value; the week keeps only its first seven.
    for (const QString& text : m_valueArr.mid(0, week ? 7 : -1))
        values << TextValue::floatValue(text);
    const qsizetype n = values.size();
    const float slotStep = week ? float((W - 20) / 6) : n > 1 ? float((W - 20) / (n - 1)) : 0.0F;
    auto pointOf = [&](int j) {
        const float clamped = std::min(std::max(values[j], m_lowLimit), m_highLimit);
        // The top limit maps to y = -1 and the bottom limit to plotHeight - 1. For example, with
        // plotHeight 146 and the band 60 to 80, a value of 70 sits at the fraction 0.5, which
        // gives y = 72.
        const float y = plotHeight * (1.0F - (clamped - m_lowLimit) / (m_highLimit - m_lowLimit)) - 1.0F;
        // When the value count equals the day count, this matches the caption spacing, so each
        // point lies above its caption.
        const qreal x = (week || n > 1) ? 10 + j * slotStep : plot.width() / 2;
        return std::pair{QPointF(x, y), clamped};
    };

    ChartItem line = periodItem(ChartItem::Kind::Polyline, QStringLiteral("valueLine"), originOf(plot.topLeft()),
                                QRectF(QPointF(), plot.size()), Qt::white);
    line.lineWidth = 1;
    QList<ChartItem> markers;
    for (int j : HistoryChartRules::lineSlots(values)) {
        const auto [point, clamped] = pointOf(j);
        line.points << point;
        // The month marks only its captioned slots.
        if (m_period == 1 && !HistoryChartRules::isShownSlot(1, j))
            continue;
        // Inside means the low edge is included and the high edge is not. With the band 60 to 80,
        // a value of 80 gets the outside marker.
        const bool inside = m_standardLowValue <= clamped && clamped < m_standardHighValue;
        ChartItem marker = periodItem(ChartItem::Kind::Image, QStringLiteral("marker"), originOf(plot.topLeft()),
                                      centredAt(point.x(), point.y(), 10, 10), Qt::transparent);
        marker.text = inside ? kInsideMarker : kOutsideMarker;
        // The marker keeps its picture's name in text, and the picture comes from the shared
        // cache.
        marker.image = markerImage(marker.text);
        markers << marker;
    }
    drawStroke(add(line), kDrawMs, QEasingCurve::InOutQuad);
    ChartItem container = periodItem(ChartItem::Kind::Rect, QStringLiteral("markerContainer"), originOf(plot.topLeft()),
                                     QRectF(QPointF(), plot.size()), Qt::transparent);
    // The container is tagged with kMarkerContainerTag and fades in with the markers over kDrawMs,
    // the same duration as the line's stroke.
    container.tag = kMarkerContainerTag;
    QList<int> fading{add(container)};
    for (const ChartItem& marker : markers)
        fading << add(marker);
    fade(fading, 0, 1, kDrawMs);
}
