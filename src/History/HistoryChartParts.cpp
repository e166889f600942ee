/*
 * Builds and restyles the widgets of the history page and the items of its canvases. Widgets are
 * found again through ViewTags tags from HistoryChartMainView: item buttons, hint line, period
 * buttons, right arrow and no-network cover. Two function-local caches, one of pictures and one of
 * each picture's drawn bounds, last for the whole program and let addAxisLabels skip labels under
 * the previous arrow. moveTo animates widget frames from where they stand now, and PeriodEnds
 * steps each period's end by fixed spans, with stepForward capping every end at the current time.
 */
#include "History/HistoryChartParts.h"

#include "PublicClasses/Widgets/Categories.h"
#include "PublicClasses/Widgets/NoNetworkView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/ScrollView.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {
namespace chart_parts {

const QColor kSelectedGreen(0x6f, 0xbc, 0x4a);
const QString kPreviousImage = QStringLiteral("chart_left_btn.png");
const QString kNextImage = QStringLiteral("chart_right_btn.png");

// Days back and forward of each period; fixed spans, not calendar months.
constexpr qint64 kDaySeconds = 86400;
// Indexed by period: week, month, quarter and year.
constexpr qint64 kBackDays[] = {6, 28, 84, 365};
constexpr qint64 kForwardDays[] = {6, 30, 90, 365};

void markDateTypeButton(QPushButton* button, bool selected)
{
    // The property records the state alongside the style.
    button->setProperty("selected", selected);
    button->setStyleSheet(selected ? QStringLiteral("QPushButton { background: #6fbc4a; color: #ffffff; border: none;"
                                                    " border-radius: 20px; }")
                                   : QStringLiteral("QPushButton { background: #ffffff; color: #aaaaaa;"
                                                    " border: 1px solid #dddddd; border-radius: 20px; }"));
}

// A period arrow: only its picture, painted without a style sheet (the
// chart is redrawn at every step, and style sheets are slow to apply).
class ArrowButton : public QPushButton {
public:
    ArrowButton(const QPixmap& picture, QWidget* parent)
        : QPushButton(parent)
        , m_picture(picture)
    {
    }

protected:
    // The picture is scaled to the whole button, and no pressed state is drawn.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
};

// Each picture is read once.
const QPixmap& picture(const QString& image)
{
    static QHash<QString, QPixmap> pictures;
    auto found = pictures.find(image);
    if (found == pictures.end())
        found = pictures.insert(image, ImageResources::named(image));
    return found.value();
}

// Centred vertically, at the left edge for the previous arrow and at the right edge for the next
// one; the previous frame does not depend on width.
QRect arrowFrame(bool previous, qreal width, qreal height)
{
    using HistoryChartParts::kArrowHeight;
    using HistoryChartParts::kArrowWidth;
    const int top = qRound((height - kArrowHeight) / 2);
    return previous ? QRect(0, top, kArrowWidth, kArrowHeight)
                    : QRect(qRound(width) - kArrowWidth, top, kArrowWidth, kArrowHeight);
}

// Where an arrow's picture draws its chevron, in the arrow's frame.
QRectF chevronIn(const QString& image, const QRect& frame)
{
    // Cached per picture as fractions of its size, so the pixel scan runs once per image.
    static QHash<QString, QRectF> found;
    auto known = found.find(image);
    if (known == found.end()) {
        const QImage pixels = picture(image).toImage().convertToFormat(QImage::Format_ARGB32);
        int left = pixels.width();
        int right = -1;
        int top = pixels.height();
        int bottom = -1;
        for (int y = 0; y < pixels.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                // Only fully transparent pixels are skipped; any other alpha counts as drawn.
                if (qAlpha(row[x]) == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        QRectF ink;
        // A fully transparent picture leaves ink empty, giving a zero-size rectangle that
        // intersects nothing.
        if (right >= 0)
            ink = QRectF(qreal(left) / pixels.width(), qreal(top) / pixels.height(),
                         qreal(right + 1 - left) / pixels.width(), qreal(bottom + 1 - top) / pixels.height());
        known = found.insert(image, ink);
    }
    const QRectF& share = known.value();
    // Example: a 40 px picture drawn in columns 10 to 19 gives x 0.25 and width 0.25, which in a
    // 30 px frame at x 0 spans 7.5 to 15.
    return QRectF(frame.x() + share.x() * frame.width(), frame.y() + share.y() * frame.height(),
                  share.width() * frame.width(), share.height() * frame.height());
}

QPushButton* arrow(QWidget* parent, const QString& name, const QString& image, const QRect& frame)
{
    auto* button = new ArrowButton(picture(image), parent);
    button->setObjectName(name);
    button->setGeometry(frame);
    // Shown explicitly because the canvas is already visible.
    button->show();
    return button;
}

} // namespace chart_parts
} // namespace

namespace HistoryChartParts {

// Returns the page's root. The strip keeps a fixed 42 px at the top and the bottom scroll area
// takes the rest, both recomputed from the content's rectangle.
QWidget* addStripAndContent(QWidget* owner, ScrollView** topScrollView, ScrollView** bottomScrollView)
{
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, QColor(0xf7, 0xf7, 0xf7));
    auto* top = new ScrollView(content);
    top->setObjectName(QStringLiteral("topScrollView"));
    ViewStyle::setBackgroundColor(top, Qt::white);
    ViewStyle::pin(top, [](const QRect& r) { return QRect(0, 0, r.width(), 42); });
    auto* bottom = new ScrollView(content);
    bottom->setObjectName(QStringLiteral("bottomScrollView"));
    bottom->setShowsHorizontalScrollIndicator(false);
    ViewStyle::pin(bottom, [](const QRect& r) { return QRect(0, 42, r.width(), r.height() - 42); });
    *topScrollView = top;
    *bottomScrollView = bottom;
    return content;
}

void markItemButton(QPushButton* button, bool selected)
{
    button->setProperty("selected", selected);
    // The "selected" property lets itemsBtnClicked ignore taps on the current item.
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: #%1; }")
                              .arg(selected ? QStringLiteral("6fbc4a") : QStringLiteral("999999")));
}

QList<QPushButton*> addItemButtons(ScrollView* strip, const QStringList& titles, int itemWidth, int height)
{
    QWidget* content = strip->contentView();
    QList<QPushButton*> buttons;
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(titles[i], content);
        button->setObjectName(QStringLiteral("itemBtn%1").arg(i));
        button->setFont(Unity::getSystemFont(15));
        ViewTags::setTag(button, kItemTagBase + i);
        // Buttons stop 2 px short of the bottom, leaving room for the 2 px hint line; the grey
        // base line takes the last row.
        button->setGeometry(itemWidth * i, 0, itemWidth, height - 2);
        // The first item starts selected, which matches m_itemsSelecteType starting at 0.
        markItemButton(button, i == 0);
        buttons.append(button);
    }
    const int contentWidth = int(titles.size()) * itemWidth;
    strip->setContentSize(QSize(contentWidth, height));
    auto* baseLine = new QWidget(content);
    baseLine->setObjectName(QStringLiteral("stripBaseLine"));
    ViewStyle::setBackgroundColor(baseLine, QColor(0xda, 0xda, 0xda));
    baseLine->setGeometry(0, height - 1, contentWidth, 1);
    return buttons;
}

bool selectItem(ScrollView* strip, qint64 tag, int count)
{
    auto* chosen = qobject_cast<QPushButton*>(ViewTags::viewWithTag(strip, tag));
    // A count of zero fails here, before the division below.
    if (!chosen || tag < kItemTagBase || tag >= kItemTagBase + count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (auto* button = qobject_cast<QPushButton*>(ViewTags::viewWithTag(strip, kItemTagBase + i)))
            markItemButton(button, button == chosen);
    }
    const QSize content = strip->contentSize();
    // With the content width set by addItemButtons, this is the item width. Example: tag 2003 with
    // width 95 puts the hint at x 285.
    const int w = content.width() / count;
    const QRect place(int(w * (tag - kItemTagBase)), content.height() - 2, w, 2);
    QWidget* hint = ViewTags::viewWithTag(strip, kHintLineTag);
    // A new hint is created at its target, so the first selection does not animate from nowhere.
    if (!hint) {
        hint = new QWidget(strip->contentView());
        hint->setObjectName(QStringLiteral("hintLine"));
        ViewTags::setTag(hint, kHintLineTag);
        ViewStyle::setBackgroundColor(hint, chart_parts::kSelectedGreen);
        hint->setGeometry(place);
        hint->show();
    }
    moveTo(hint, {{hint, place}}, kHintMoveMs);
    return true;
}

QList<QPushButton*> addDateTypeButtons(QWidget* region, int screenWidth, int regionHeight)
{
    auto* row = new QWidget(region);
    row->setObjectName(QStringLiteral("dateTypeButtons"));
    const int w = screenWidth - 120;
    // The row is inset 60 px on each side, and its 41 px height is centred in the region.
    row->setGeometry(60, qRound((regionHeight - 41) / 2.0), w, 41);
    const QString titles[] = {QStringLiteral("周"), QStringLiteral("月"), QStringLiteral("季"), QStringLiteral("年")};
    QList<QPushButton*> buttons;
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(titles[i], row);
        button->setObjectName(QStringLiteral("dateTypeBtn%1").arg(i));
        button->setFont(Unity::getSystemFont(15));
        // Four 41 px buttons leave w - 164 for three equal gaps, so the last one ends at the row's
        // right edge. Example: screen 375 gives w 255 and positions 0, 71, 143 and 214.
        button->setGeometry(qRound(i * ((w - 164) / 3.0 + 41)), 0, 41, 41);
        ViewTags::setTag(button, kDateTypeTagBase + i);
        buttons.append(button);
    }
    return buttons;
}

void selectDateType(QWidget* region, int dateType)
{
    // A period outside 0 to 3 leaves every button unselected.
    for (int i = 0; i < 4; ++i) {
        if (auto* button = qobject_cast<QPushButton*>(ViewTags::viewWithTag(region, kDateTypeTagBase + i)))
            chart_parts::markDateTypeButton(button, i == dateType);
    }
}

bool coverWithNoNetwork(QWidget* page, NoNetworkViewDelegate* delegate)
{
    // At most one cover exists; a second call returns false and changes nothing.
    if (ViewTags::viewWithTag(page, kNoNetworkTag))
        return false;
    auto* cover = MyBaseMainView::create<NoNetworkView>(page);
    cover->setObjectName(QStringLiteral("noNetworkView"));
    ViewTags::setTag(cover, kNoNetworkTag);
    cover->setDelegate(delegate);
    cover->addActions();
    ViewStyle::pinToEdges(cover);
    cover->show();
    cover->raise();
    return true;
}

std::array<QPushButton*, 2> addPeriodArrows(QWidget* chart, qreal width, qreal height)
{
    using chart_parts::arrow;
    using chart_parts::arrowFrame;
    QPushButton* left = arrow(chart, QStringLiteral("chartLeftBtn"), chart_parts::kPreviousImage,
                              arrowFrame(true, width, height));
    QPushButton* right = arrow(chart, QStringLiteral("chartRightBtn"), chart_parts::kNextImage,
                               arrowFrame(false, width, height));
    // Only the right arrow is tagged, for getRightBtn.
    ViewTags::setTag(right, kRightArrowTag);
    return {left, right};
}

void addAxisLabels(ChartCanvas* chart, const QList<QList<ChartItem>>& labels, qreal chartHeight)
{
    // The previous arrow lies over the axis column, above its labels.
    const QRectF chevron
        = chart_parts::chevronIn(chart_parts::kPreviousImage, chart_parts::arrowFrame(true, 0, chartHeight));
    QList<QRectF> kept;
    // Labels are taken in order, so an earlier label wins any overlap.
    for (const QList<ChartItem>& label : labels) {
        QRectF letters;
        for (const ChartItem& text : label)
            letters = letters.united(ChartCanvas::lettersOf(text));
        bool covered = letters.intersects(chevron);
        // A point between two labels' letters, or they read as one.
        for (const QRectF& other : kept)
            covered = covered || letters.adjusted(0, -1, 0, 1).intersects(other);
        if (covered)
            continue;
        kept.append(letters);
        for (const ChartItem& text : label)
            chart->add(text);
    }
}

void moveTo(QObject* owner, const QList<QPair<QWidget*, QRect>>& moves, qint64 ms)
{
    QList<QPair<QPointer<QWidget>, QPair<QRect, QRect>>> steps;
    for (const auto& move : moves) {
        // Null widgets are dropped, and the start frame is each widget's geometry at the time of
        // the call.
        if (move.first)
            steps.append({QPointer<QWidget>(move.first), {move.first->geometry(), move.second}});
    }
    auto step = [steps](qreal progress) {
        for (const auto& s : steps) {
            // A widget deleted mid-animation is skipped through its QPointer.
            if (!s.first)
                continue;
            const QRect& a = s.second.first;
            const QRect& b = s.second.second;
            // Linear blend. Example: x from 100 to 200 at progress 0.25 gives 125.
            auto mix = [progress](int x, int y) { return qRound(x + (y - x) * progress); };
            s.first->setGeometry(mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()),
                                 mix(a.height(), b.height()));
        }
    };
    // A zero or negative length jumps straight to the end frames.
    if (ms <= 0)
        step(1);
    else
        Animation::start(owner, ms, step);
}

void clearChart(ChartCanvas* chart)
{
    chart->clear();
    // Canvas items are not widgets, so the arrow buttons are deleted separately; only direct
    // children go.
    for (QPushButton* button : chart->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        delete button;
}

ChartItem rectItem(const QString& role, QPointF origin, QRectF frame, QColor color)
{
    ChartItem item;
    item.kind = ChartItem::Kind::Rect;
    item.role = role;
    item.origin = origin;
    item.frame = frame;
    item.color = color;
    return item;
}

ChartItem textItem(const QString& role, QPointF origin, QRectF frame, const QString& value, const QFont& font,
                   QColor color, Qt::Alignment alignment)
{
    ChartItem item;
    item.kind = ChartItem::Kind::Text;
    item.role = role;
    item.origin = origin;
    item.frame = frame;
    item.text = value;
    item.font = font;
    item.color = color;
    // Every text item is also centred vertically in its frame.
    item.alignment = alignment | Qt::AlignVCenter;
    return item;
}

ChartItem discItem(const QString& role, QPointF origin, QPointF centre, qreal side, QColor color)
{
    ChartItem item;
    item.kind = ChartItem::Kind::Disc;
    item.role = role;
    item.origin = origin;
    // A square of the given side centred on centre. Example: centre (50, 80) with side 10 gives
    // (45, 75, 10, 10).
    item.frame = QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
    item.color = color;
    return item;
}

void PeriodEnds::stepBack(int dateType)
{
    QDateTime& end = m_ends[index(dateType)];
    end = end.addSecs(-chart_parts::kBackDays[index(dateType)] * chart_parts::kDaySeconds);
}

void PeriodEnds::stepForward(int dateType, const QDateTime& now)
{
    QDateTime& end = m_ends[index(dateType)];
    end = end.addSecs(chart_parts::kForwardDays[index(dateType)] * chart_parts::kDaySeconds);
    // Every period's end is capped at now, not only the one stepped.
    for (QDateTime& each : m_ends) {
        if (each > now)
            each = now;
    }
}

bool PeriodEnds::endsToday(int dateType, const QDateTime& now) const
{
    const DateFormatter day = Unity::getDateFormatterShort();
    // Compared as short date strings, so the time of day does not matter.
    return day.stringFromDate(at(dateType)) == day.stringFromDate(now);
}

QString PeriodEnds::dayText(int dateType) const
{
    const QDate day = at(dateType).toLocalTime().date();
    // Local date, with month and day written without leading zeros.
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

} // namespace HistoryChartParts
