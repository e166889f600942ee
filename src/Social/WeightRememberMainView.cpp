/*
 * Builds and drives the weight reminder settings: two white rows show the reminder time and its
 * repeat days, and two bottom panels hold a two-column hour and minute picker and a strip of seven
 * weekday toggles. A panel slides in over a dim layer when its row is tapped. The registered
 * layout creates the widgets and wires the buttons, and initWithFrame then fills the picker
 * values, attaches the row taps and panel pins, and loads the logged-in user's stored time and
 * weekdays. Panel positions come only from m_timeOffset and m_weekOffset, which moveTimePanel and
 * moveWeekPanel change. Confirming a panel writes m_timeStr or m_repeatStr and the row label.
 */
#include "Social/WeightRememberMainView.h"

#include "PublicClasses/State/Session.h"
#include "Social/WeightRemindRules.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewLeaving.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPushButton>

namespace {
namespace weight_remember_view {

// Row and panel bar heights in points. With them the time row sits at y 15 and the repeat row at y
// 65.
constexpr int kRowHeight = 50;
constexpr int kPanelBarHeight = 40;
const QColor kBorderGrey(211, 211, 211);
const QColor kTextGrey(102, 102, 102);
// Monday comes first, matching kMondayTag + i, so button i is weekday i counted from Monday.
const char* const kWeekBtnTitles[7] = {"一", "二", "三", "四", "五", "六", "日"};

// Every label made here is 15-point, grey and vertically centred, whatever horizontal alignment
// the caller passes.
QLabel* label(QWidget* parent, const QString& text, const char* name, Qt::Alignment alignment)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setFont(Unity::getCurrentFont(15));
    l->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, kTextGrey);
    l->setPalette(palette);
    return l;
}

QPushButton* flatButton(QWidget* parent, const QString& title, const char* name)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Unity::getCurrentFont(15));
    return button;
}

// A white row with a caption on the left and its value on the right.
QWidget* row(QWidget* content, qint64 tag, const char* name, int y, const QString& caption, QLabel** value,
             const char* valueName)
{
    auto* r = new QWidget(content);
    r->setObjectName(QLatin1String(name));
    ViewTags::setTag(r, tag);
    ViewStyle::setBackgroundColor(r, Qt::white);
    // The row spans the parent's width at a fixed y. The value label runs from x 115 to 15 points
    // short of the right edge, since its width is the row width minus 130.
    ViewStyle::pin(r, [y](const QRect& p) { return QRect(0, y, p.width(), kRowHeight); });
    auto* captionLabel = label(r, caption, nullptr, Qt::AlignLeft);
    ViewStyle::pin(captionLabel, [](const QRect& p) { return QRect(15, 0, 100, p.height()); });
    *value = label(r, QString(), valueName, Qt::AlignRight);
    ViewStyle::pin(*value, [](const QRect& p) { return QRect(115, 0, p.width() - 130, p.height()); });
    auto* line = new QWidget(r);
    ViewStyle::setBackgroundColor(line, kBorderGrey);
    // A 1-point grey line along the row's bottom edge separates it from the next row.
    ViewStyle::pin(line, [](const QRect& p) { return QRect(0, p.height() - 1, p.width(), 1); });
    return r;
}

// A panel's top bar: cancel on the left, confirm on the right.
void panelButtons(QWidget* panel, const char* cancelName, const char* confirmName, QPushButton** cancel,
                  QPushButton** confirm)
{
    // Both buttons are 70 wide at the bar's two ends. Confirm takes the app's main colour and
    // cancel takes the grey text colour.
    auto* bar = new QWidget(panel);
    ViewStyle::setBackgroundColor(bar, QColor(248, 248, 248));
    ViewStyle::pin(bar, [](const QRect& p) { return QRect(0, 0, p.width(), kPanelBarHeight); });
    *cancel = flatButton(bar, QStringLiteral("取消"), cancelName);
    ViewStyle::pin(*cancel, [](const QRect&) { return QRect(0, 0, 70, kPanelBarHeight); });
    *confirm = flatButton(bar, QStringLiteral("确定"), confirmName);
    ViewStyle::pin(*confirm, [](const QRect& p) { return QRect(p.width() - 70, 0, 70, kPanelBarHeight); });
    (*confirm)->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; }")
                                  .arg(Unity::getMainStyleColor().name()));
    (*cancel)->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; }").arg(kTextGrey.name()));
}

// The owner is cast unchecked, so this layout may only be loaded for a WeightRememberMainView.
// Creation order sets the stacking: the rows come first, then bgView above them, then the panels
// above bgView, so the dim layer covers the rows but never the panels.
const bool kLayout = LayoutLoader::registerLayout(QStringLiteral("WeightRememberMainView"), [](QWidget* owner) -> QWidget* {
    auto* view = static_cast<WeightRememberMainView*>(owner);
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, QColor(248, 248, 248));

    QWidget* timeRow = row(content, WeightRememberMainView::kTimeRowTag, "timeRow", 15, QStringLiteral("提醒时间"),
                           &view->timeLabel, "timeLabel");
    QWidget* repeatRow = row(content, WeightRememberMainView::kRepeatRowTag, "repeatRow", 15 + kRowHeight,
                             QStringLiteral("重复"), &view->weekLabel, "weekLabel");
    Q_UNUSED(timeRow);
    Q_UNUSED(repeatRow);

    view->bgView = new QWidget(content);
    view->bgView->setObjectName(QStringLiteral("bgView"));
    ViewStyle::setBackgroundColor(view->bgView, QColor(0, 0, 0, 153));
    ViewStyle::pinToEdges(view->bgView);
    QPointer<WeightRememberMainView> self(view);
    // A tap on the dim layer slides both panels out through hideAllTheInPutView. The QPointer
    // makes a tap after the view is gone do nothing.
    GestureRecognizer::addTap(view->bgView, [self] {
        if (self)
            self->hideAllTheInPutView(self->bgView);
    });

    // The time panel.
    view->timePanel = new QWidget(content);
    view->timePanel->setObjectName(QStringLiteral("timePanel"));
    ViewTags::setTag(view->timePanel, WeightRememberMainView::kTimePanelTag);
    ViewStyle::setBackgroundColor(view->timePanel, Qt::white);
    QPushButton* cancel = nullptr;
    QPushButton* confirm = nullptr;
    // cancel and confirm are reused for the week panel below. Each connect copies the pointer's
    // current value into its lambda, so reassigning them later does not rewire the time panel's
    // buttons.
    panelButtons(view->timePanel, "canclePickerViewBtn", "confirmPickerViewBtn", &cancel, &confirm);
    QObject::connect(cancel, &QPushButton::clicked, view, [view, cancel] { view->canclePickerViewBtnClicked(cancel); });
    QObject::connect(confirm, &QPushButton::clicked, view,
                     [view, confirm] { view->confirmPickerViewBtnClicked(confirm); });
    view->inWeightPickerV = new PickerView(view->timePanel);
    view->inWeightPickerV->setObjectName(QStringLiteral("inWeightPickerV"));
    // The picker keeps 40 points free on each side and fills the panel below its bar.
    ViewStyle::pin(view->inWeightPickerV, [](const QRect& p) {
        return QRect(40, kPanelBarHeight, p.width() - 80, p.height() - kPanelBarHeight);
    });

    // The weekday panel.
    view->weekPanel = new QWidget(content);
    view->weekPanel->setObjectName(QStringLiteral("weekPanel"));
    ViewTags::setTag(view->weekPanel, WeightRememberMainView::kWeekPanelTag);
    ViewStyle::setBackgroundColor(view->weekPanel, Qt::white);
    panelButtons(view->weekPanel, "cancleRepeatBtn", "confirmRepeatBtn", &cancel, &confirm);
    QObject::connect(cancel, &QPushButton::clicked, view, [view, cancel] { view->cancleRepeatBtnClicked(cancel); });
    QObject::connect(confirm, &QPushButton::clicked, view, [view, confirm] { view->confirmRepeatBtnClicked(confirm); });
    auto* strip = new QWidget(view->weekPanel);
    strip->setObjectName(QStringLiteral("weekStrip"));
    ViewTags::setTag(strip, WeightRememberMainView::kWeekStripTag);
    ViewStyle::pin(strip, [](const QRect& p) { return QRect(0, kPanelBarHeight + 35, p.width(), 40); });
    // Seven checkable day buttons are tagged kMondayTag to kMondayTag + 6. The tag is what
    // weekBtnClicked and refreshTheWeekBtns read to find the day's index.
    for (int i = 0; i < 7; ++i) {
        auto* day = flatButton(strip, QString::fromUtf8(kWeekBtnTitles[i]), nullptr);
        day->setObjectName(QStringLiteral("weekBtn%1").arg(i));
        day->setCheckable(true);
        ViewTags::setTag(day, WeightRememberMainView::kMondayTag + i);
        ViewStyle::pin(day, [i](const QRect& p) {
            // gap splits the width left after seven buttons into eight equal spaces, before,
            // between and after them. For a strip 320 wide and buttons 32 wide, gap is (320 - 224)
            // / 8 = 12, and button 2 starts at 12 + 2 * 44 = 100.
            const int gap = (p.width() - 7 * WeightRememberMainView::kWeekBtnHeight) / 8;
            return QRect(gap + i * (WeightRememberMainView::kWeekBtnHeight + gap), 3,
                         WeightRememberMainView::kWeekBtnHeight, WeightRememberMainView::kWeekBtnHeight);
        });
        QObject::connect(day, &QPushButton::clicked, view, [view, day] { view->weekBtnClicked(day); });
    }
    return content;
});

} // namespace weight_remember_view
} // namespace

WeightRememberMainView::WeightRememberMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
}

void WeightRememberMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    // Re-tags the base view's content with this class's kContentTag, but only when the base
    // created one.
    if (QWidget* content = ViewTags::viewWithTag(this, MyBaseMainView::kContentTag))
        ViewTags::setTag(content, kContentTag);

    // Row r shows r % 24 for hours and r % 60 for minutes. Selections add kHourRowBase and
    // kMinuteRowBase to the value, so the selected row shows the stored value only while each base
    // is a multiple of 24 or of 60.
    for (int r = 0; r < 500; ++r)
        leftValue[r] = r % 24;
    for (int r = 0; r < 1200; ++r)
        rightValue[r] = r % 60;

    // This view is the picker's data source and delegate. The reload comes after the value tables
    // are filled, so the first titles the picker reads are already right.
    inWeightPickerV->setDataSource(this);
    inWeightPickerV->setDelegate(this);
    inWeightPickerV->reloadAllComponents();
    for (qint64 tag : {kTimeRowTag, kRepeatRowTag}) {
        // The rows are found by tag, so the layout's tags must already be in place. The taps hold
        // QPointers to both the view and the row, so a tap after either is gone does nothing.
        QPointer<QWidget> rowView = ViewTags::viewWithTag(this, tag);
        QPointer<WeightRememberMainView> self(this);
        GestureRecognizer::addTap(rowView, [self, rowView] {
            if (self && rowView)
                self->showThePicker(rowView);
        });
    }
    // For the time panel, offset 0 shows it at the bottom and kTimePanelHeight pushes it just
    // below the edge. The week panel uses the opposite sign: offset 0 shows it and
    // -kWeekPanelHeight puts it below.
    ViewStyle::pin(timePanel, [this](const QRect& p) {
        return QRect(0, p.height() - kTimePanelHeight + m_timeOffset, p.width(), kTimePanelHeight);
    });
    ViewStyle::pin(weekPanel, [this](const QRect& p) {
        return QRect(0, p.height() - kWeekPanelHeight - m_weekOffset, p.width(), kWeekPanelHeight);
    });

    const QString loginId = Session::instance()->currentLoginID();
    const WeightRemind::StoredValues stored = WeightRemind::loadTheStoredValues(loginId);
    timeLabel->setText(WeightRemind::timeText(stored.time));
    // Both the label and m_timeStr start from the stored time, so leaving without confirming keeps
    // the saved value.
    m_timeStr = stored.time;
    inWeightPickerV->selectRow(WeightRemind::hourOf(stored.time) + kHourRowBase, 0, false);
    inWeightPickerV->selectRow(WeightRemind::minuteOf(stored.time) + kMinuteRowBase, 1, false);

    // weekSelected holds one 0 or 1 flag per weekday, Monday first, and each button's look is set
    // from it.
    weekSelected = WeightRemind::weekdayFlags(stored.weekdays);
    for (int i = 0; i < 7; ++i)
        refreshTheWeekBtns(i, qobject_cast<QPushButton*>(ViewTags::viewWithTag(weekPanel, kMondayTag + i)));
    // Confirming the week panel once, unseen, writes m_repeatStr and the repeat row's text from
    // the stored days. It also slides the week panel below the edge and tells the delegate the
    // background closed.
    confirmRepeatBtnClicked(nullptr);
    bgView->hide();
}

void WeightRememberMainView::layOutThePanels()
{
    // The pins place the panels from the offsets on each resize; a move is one.
    if (QWidget* content = timePanel ? timePanel->parentWidget() : nullptr) {
        const QRect r = content->rect();
        timePanel->setGeometry(0, r.height() - kTimePanelHeight + m_timeOffset, r.width(), kTimePanelHeight);
        weekPanel->setGeometry(0, r.height() - kWeekPanelHeight - m_weekOffset, r.width(), kWeekPanelHeight);
    }
}

void WeightRememberMainView::moveTimePanel(int offset, bool animated)
{
    // The panel is marked as leaving only for an animated move away from offset 0; a move to 0, or
    // any instant move, clears the mark.
    ViewLeaving::setLeaving(timePanel, animated && offset != 0);
    if (!animated) {
        m_timeOffset = offset;
        layOutThePanels();
        return;
    }
    const int from = m_timeOffset;
    // Over 200 ms the offset moves from its start to the target in proportion to progress. At
    // progress 0.5, a move from 0 to 180 sits at 90.
    Animation::start(timePanel, 200, [this, from, offset](qreal progress) {
        m_timeOffset = from + qRound((offset - from) * progress);
        layOutThePanels();
    });
}

// Works like moveTimePanel, but for the week panel with its own offset and opposite sign.
void WeightRememberMainView::moveWeekPanel(int offset, bool animated)
{
    ViewLeaving::setLeaving(weekPanel, animated && offset != 0);
    if (!animated) {
        m_weekOffset = offset;
        layOutThePanels();
        return;
    }
    const int from = m_weekOffset;
    Animation::start(weekPanel, 200, [this, from, offset](qreal progress) {
        m_weekOffset = from + qRound((offset - from) * progress);
        layOutThePanels();
    });
}

void WeightRememberMainView::selectTheTime(const QString& timeText)
{
    inWeightPickerV->selectRow(WeightRemind::hourOf(timeText) + kHourRowBase, 0, false);
    inWeightPickerV->selectRow(WeightRemind::minuteOf(timeText) + kMinuteRowBase, 1, false);
}

void WeightRememberMainView::closeTheBg()
{
    bgView->hide();
    m_delegate.call(&WeightRememberMainViewDelegate::hiddenTheBlackBg);
}

void WeightRememberMainView::showThePicker(QWidget* rowView)
{
    bgView->show();
    // The picker reopens at the time in the label, that is the last confirmed one, not at wherever
    // the wheel was last turned.
    selectTheTime(timeLabel->text());
    m_delegate.call(&WeightRememberMainViewDelegate::showTheBlackBg);
    const qint64 tag = ViewTags::tag(rowView);
    if (tag == kTimeRowTag) {
        // constrainHeight records the week panel's offset before the move. The other panel is put
        // away instantly, so only the tapped row's panel slides in.
        constrainHeight = float(m_weekOffset);
        moveWeekPanel(-kWeekPanelHeight, false);
        moveTimePanel(0, true);
    } else if (tag == kRepeatRowTag) {
        moveTimePanel(kTimePanelHeight, false);
        constrainHeight = float(m_weekOffset);
        moveWeekPanel(0, true);
    }
}

void WeightRememberMainView::canclePickerViewBtnClicked(QObject*)
{
    // Goes through closeTheBg, so the delegate hears that the dim layer closed.
    closeTheBg();
    moveTimePanel(kTimePanelHeight, true);
}

void WeightRememberMainView::confirmPickerViewBtnClicked(QObject* sender)
{
    canclePickerViewBtnClicked(sender);
    // The rows are read after the panel has started closing, and a row outside the value tables
    // gives 0. Example: rows 245 and 608 give 245 % 24 = 5 and 608 % 60 = 8, stored unpadded as
    // "5:8", while the label uses WeightRemind's format.
    const int hourRow = inWeightPickerV->selectedRowInComponent(0);
    const int minuteRow = inWeightPickerV->selectedRowInComponent(1);
    const int hour = hourRow >= 0 && hourRow < int(leftValue.size()) ? leftValue[hourRow] : 0;
    const int minute = minuteRow >= 0 && minuteRow < int(rightValue.size()) ? rightValue[minuteRow] : 0;
    m_timeStr = QStringLiteral("%1:%2").arg(hour).arg(minute);
    timeLabel->setText(WeightRemind::timeText(hour, minute));
}

void WeightRememberMainView::weekBtnClicked(QPushButton* sender)
{
    if (!sender)
        return;
    // The day comes from the button's tag, not its position, and a tag outside the seven days is
    // ignored.
    const qint64 index = ViewTags::tag(sender) - kMondayTag;
    if (index < 0 || index > 6)
        return;
    // Flips the flag between 0 and 1. The repeat text and m_repeatStr change only when the panel
    // is confirmed.
    weekSelected[index] = weekSelected[index] == 0 ? 1 : 0;
    refreshTheWeekBtns(int(index), sender);
}

void WeightRememberMainView::refreshTheWeekBtns(int, QPushButton* btn)
{
    if (!btn)
        return;
    // The day is read again from the button's tag. A chosen day becomes a filled circle in the
    // main colour; any other day is white with a grey ring. The radius is half the button size.
    const qint64 index = ViewTags::tag(btn) - kMondayTag;
    if (index < 0 || index > 6)
        return;
    const bool chosen = weekSelected[index] != 0;
    const int radius = kWeekBtnHeight / 2;
    btn->setChecked(chosen);
    if (chosen) {
        btn->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; }")
                               .arg(Unity::getMainStyleColor().name())
                               .arg(radius));
    } else {
        btn->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2; "
                                          "border-radius: %3px; }")
                               .arg(weight_remember_view::kTextGrey.name(), weight_remember_view::kBorderGrey.name())
                               .arg(radius));
    }
}

void WeightRememberMainView::cancleRepeatBtnClicked(QObject*)
{
    closeTheBg();
    moveWeekPanel(-kWeekPanelHeight, true);
}

void WeightRememberMainView::confirmRepeatBtnClicked(QObject* sender)
{
    // Confirm runs cancel first, closing the layer and the panel, then turns weekSelected into the
    // stored repeat value and the row text.
    cancleRepeatBtnClicked(sender);
    m_repeatStr = WeightRemind::weekdayValue(weekSelected);
    weekLabel->setText(WeightRemind::weekdayText(weekSelected));
}

void WeightRememberMainView::hideAllTheInPutView(QObject*)
{
    moveTimePanel(kTimePanelHeight, true);
    moveWeekPanel(-kWeekPanelHeight, true);
}

int WeightRememberMainView::numberOfComponents(PickerView*)
{
    return 2;
}

// These counts must not exceed the sizes of leftValue and rightValue filled in initWithFrame. A
// row past them gives an empty title here and 0 on confirm.
int WeightRememberMainView::numberOfRows(PickerView*, int component)
{
    if (component == 0)
        return 500;
    if (component == 1)
        return 1200;
    return 0;
}

int WeightRememberMainView::rowHeightForComponent(PickerView*, int)
{
    return 34;
}

QString WeightRememberMainView::titleForRow(PickerView*, int row, int component)
{
    int value = 0;
    if (component == 0 && row >= 0 && row < int(leftValue.size()))
        value = leftValue[row];
    else if (component == 1 && row >= 0 && row < int(rightValue.size()))
        value = rightValue[row];
    else
        return QString();
    // Values under 10 get a leading zero, so 7 shows as "07" and 45 as "45".
    return value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}
