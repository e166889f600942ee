/*
 * A weight-goal form with a read-only current weight and tappable rows for initial weight, target
 * weight and completion time in weeks, edited through a picker panel that slides up. The layout
 * builder creates the rows and the picker and stores them in the view's outlets. The constructor
 * fills the picker's data, hooks taps on the rows and on the dim background, and parks the panel
 * off-screen. showThePicker records the row being edited in m_isWhoSelected and switches the
 * picker between three components (whole kilograms, tenths, unit) and one (weeks). Confirm writes
 * the selection back to that row's label; cancel drops it.
 */
#include "Measure/SettingWeightObjectMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/TextValue.h"
#include "platform/ViewLeaving.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <cmath>

// Sources are compiled in batches: the helpers keep to a namespace of their own.
namespace {
namespace weight_goal_form {

const QColor kTextColor(51, 51, 51);
const QColor kValueColor(117, 184, 38);
const QColor kHintColor(0xff, 0x66, 0x66);
const QColor kPageColor(248, 248, 248);
constexpr int kFormRowHeight = 50;
constexpr int kPanelBarHeight = 40;

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, qreal size, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(Unity::getSystemFont(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// One white row: title on the left, value on the right, a line below.
QLabel* formRow(QWidget* parent, const QString& rowName, const QString& title, const QString& valueName, int y,
                qint64 tag)
{
    auto* row = new QWidget(parent);
    row->setObjectName(rowName);
    ViewStyle::setBackgroundColor(row, Qt::white);
    // A non-zero tag marks a row the user can tap. Tag 0 gives an untagged row with the plain text
    // colour, no arrow and a narrower right margin.
    if (tag != 0)
        ViewTags::setTag(row, tag);
    ViewStyle::pin(row, [y](const QRect& r) { return QRect(0, y, r.width(), kFormRowHeight); });
    makeLabel(row, rowName + QStringLiteral("Title"), title, 15, kTextColor)->setGeometry(15, 0, 140, kFormRowHeight);
    QLabel* value = makeLabel(row, valueName, QString(), 15, tag != 0 ? kValueColor : kTextColor);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int arrowRoom = tag != 0 ? 30 : 15;
    // The value runs from x = 150 to the right edge minus the arrow room: in a 375 px row a
    // tappable row's value is 375 − 150 − 30 = 195 px wide, and a plain one's is 210 px.
    ViewStyle::pin(value, [arrowRoom](const QRect& r) { return QRect(150, 0, r.width() - 150 - arrowRoom, kFormRowHeight); });
    if (tag != 0) {
        QLabel* arrow = makeLabel(row, QString(), QStringLiteral("›"), 20, QColor(180, 180, 180));
        ViewStyle::pin(arrow, [](const QRect& r) { return QRect(r.width() - 25, 0, 15, kFormRowHeight); });
    }
    auto* line = new QWidget(row);
    ViewStyle::setBackgroundColor(line, QColor(230, 230, 230));
    ViewStyle::pin(line, [](const QRect& r) { return QRect(15, kFormRowHeight - 1, r.width() - 15, 1); });
    return value;
}

QPushButton* panelButton(QWidget* parent, const QString& name, const QString& title)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFont(Unity::getSystemFont(15));
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: rgb(117, 184, 38); }"));
    return button;
}

const bool kWeightGoalLayout = LayoutLoader::registerLayout(QStringLiteral("SettingWeightObjectMainView"), [](QWidget* owner) -> QWidget* {
    auto* view = static_cast<SettingWeightObjectMainView*>(owner);
    auto* mainV = new QWidget(owner);
    mainV->setObjectName(QStringLiteral("mainV"));
    ViewStyle::setBackgroundColor(mainV, kPageColor);

    // Rows stack from y = 15: current weight at 15, then after a 15 px gap initial at 80, target
    // at 130 and time at 180, with the tip 10 px below the last row at 240.
    int y = 15;
    view->currentWeightLabel = formRow(mainV, QStringLiteral("currentRow"), QStringLiteral("当前体重"),
                                       QStringLiteral("currentWeightLabel"), y, 0);
    y += kFormRowHeight + 15;
    view->initialWeightLabel = formRow(mainV, QStringLiteral("initialRow"), QStringLiteral("初始体重"),
                                       QStringLiteral("initialWeightLabel"), y, SettingWeightObjectMainView::kInitialRowTag);
    y += kFormRowHeight;
    view->objectWeightLabel = formRow(mainV, QStringLiteral("objectRow"), QStringLiteral("目标体重"),
                                      QStringLiteral("objectWeightLabel"), y, SettingWeightObjectMainView::kObjectRowTag);
    y += kFormRowHeight;
    view->completeTimeLabel = formRow(mainV, QStringLiteral("timeRow"), QStringLiteral("完成时间（周）"),
                                      QStringLiteral("completeTimeLabel"), y, SettingWeightObjectMainView::kTimeRowTag);
    y += kFormRowHeight + 10;
    view->tintLabel = makeLabel(mainV, QStringLiteral("tintLabel"), QString(), 13, kHintColor);
    ViewStyle::pin(view->tintLabel, [y](const QRect& r) { return QRect(15, y, r.width() - 30, 20); });

    // The dim layer covers the whole form and is created before the picker area, so the area
    // stacks above it.
    view->bgView = new QWidget(mainV);
    view->bgView->setObjectName(QStringLiteral("bgView"));
    ViewStyle::setBackgroundColor(view->bgView, QColor(0, 0, 0, 153));
    ViewStyle::pinToEdges(view->bgView);

    view->pickerArea = new QWidget(mainV);
    view->pickerArea->setObjectName(QStringLiteral("pickerArea"));
    ViewTags::setTag(view->pickerArea, SettingWeightObjectMainView::kPickerAreaTag);
    ViewStyle::pin(view->pickerArea, [](const QRect& r) {
        return QRect(0, r.height() - SettingWeightObjectMainView::kPanelHeight, r.width(),
                     SettingWeightObjectMainView::kPanelHeight);
    });
    view->pickerPanel = new QWidget(view->pickerArea);
    view->pickerPanel->setObjectName(QStringLiteral("pickerPanel"));
    ViewTags::setTag(view->pickerPanel, SettingWeightObjectMainView::kPickerPanelTag);
    ViewStyle::setBackgroundColor(view->pickerPanel, Qt::white);
    auto* strip = new QWidget(view->pickerPanel);
    ViewStyle::setBackgroundColor(strip, QColor(240, 240, 240));
    ViewStyle::pin(strip, [](const QRect& r) { return QRect(0, 0, r.width(), kPanelBarHeight); });
    view->cancleBtn = panelButton(strip, QStringLiteral("cancleBtn"), QStringLiteral("取消"));
    view->cancleBtn->setGeometry(0, 0, 60, kPanelBarHeight);
    view->confirmBtn = panelButton(strip, QStringLiteral("confirmBtn"), QStringLiteral("确定"));
    ViewStyle::pin(view->confirmBtn, [](const QRect& r) { return QRect(r.width() - 60, 0, 60, kPanelBarHeight); });
    view->pickerTitleLabel = makeLabel(strip, QStringLiteral("pickerTitleLabel"), QString(), 15, kTextColor);
    view->pickerTitleLabel->setAlignment(Qt::AlignCenter);
    ViewStyle::pin(view->pickerTitleLabel, [](const QRect& r) { return QRect(60, 0, r.width() - 120, kPanelBarHeight); });
    view->inWeightPickerV = new PickerView(view->pickerPanel);
    view->inWeightPickerV->setObjectName(QStringLiteral("inWeightPickerV"));
    ViewStyle::pin(view->inWeightPickerV, [](const QRect& r) {
        return QRect(0, kPanelBarHeight, r.width(), r.height() - kPanelBarHeight);
    });
    return mainV;
});

} // namespace weight_goal_form
} // namespace

SettingWeightObjectMainView::SettingWeightObjectMainView(QWidget* parent)
    : QWidget(parent)
{
    using namespace weight_goal_form;
    Q_UNUSED(kWeightGoalLayout);
    QWidget* mainV = LayoutLoader::load(QStringLiteral("SettingWeightObjectMainView"), this);
    // If the layout does not load, the view stays empty and none of the outlets used below exist.
    if (!mainV)
        return;
    ViewTags::setTag(mainV, kContentTag);
    ViewStyle::pinToEdges(mainV);
    mainV->show();

    // leftWeight and completeTime hold 1 to 200, and middleWeight holds 0 to 9. A value's row
    // index is therefore value − 1 for the first two arrays and the value itself for tenths.
    for (int i = 0; i < 200; ++i) {
        leftWeight[size_t(i)] = i + 1;
        completeTime[size_t(i)] = i + 1;
    }
    for (int i = 0; i < 10; ++i)
        middleWeight[size_t(i)] = i;

    inWeightPickerV->setDataSource(this);
    inWeightPickerV->setDelegate(this);
    m_numberOfComponents = 3;
    inWeightPickerV->reloadAllComponents();
    // Row 47 of the whole kilograms is 48 and row 8 of the tenths is 8, so the picker starts on
    // 48.8 kg.
    inWeightPickerV->selectRow(47, 0, false);
    inWeightPickerV->selectRow(8, 1, false);

    // The tap handlers hold a guarded pointer and do nothing once the view has been destroyed.
    QPointer<SettingWeightObjectMainView> self(this);
    for (const qint64 tag : {kObjectRowTag, kInitialRowTag, kTimeRowTag}) {
        if (QWidget* row = ViewTags::viewWithTag(mainV, tag)) {
            GestureRecognizer::addTap(row, [self, tag] {
                if (self)
                    self->showThePicker(tag);
            });
        }
    }
    m_isWhoSelected = 0;
    bgView->hide();
    GestureRecognizer::addTap(bgView, [self] {
        if (self)
            self->canclePickerViewBtnClicked(nullptr);
    });
    tintLabel->hide();
    connect(cancleBtn, &QPushButton::clicked, this, [this] { canclePickerViewBtnClicked(cancleBtn); });
    connect(confirmBtn, &QPushButton::clicked, this, [this] { confirmPickerViewBtnClicked(confirmBtn); });

    // Down below the form until first opened.
    ViewStyle::pin(pickerPanel, [self](const QRect& r) {
        // Each relayout puts the panel at m_panelBottom, the point the slide has reached, so
        // resizing does not snap it back. If the view is gone, the panel falls back to the hidden
        // position.
        return QRect(0, self ? self->m_panelBottom : kPanelHidden, r.width(), kPanelHeight);
    });
    pickerArea->hide();
}

int SettingWeightObjectMainView::numberOfComponents(PickerView*)
{
    return m_numberOfComponents;
}

int SettingWeightObjectMainView::numberOfRows(PickerView*, int component)
{
    // With one component the picker lists weeks. With three, component 2 is the unit column with a
    // single row.
    if (m_numberOfComponents == 1)
        return int(completeTime.size());
    switch (component) {
    case 0:
        return int(leftWeight.size());
    case 1:
        return int(middleWeight.size());
    default:
        return 1;
    }
}

QString SettingWeightObjectMainView::titleForRow(PickerView*, int row, int component)
{
    // An index outside the arrays gives an empty title instead of reading past them.
    if (m_numberOfComponents == 1)
        return row >= 0 && row < int(completeTime.size()) ? QStringLiteral("%1 周").arg(completeTime[size_t(row)])
                                                          : QString();
    switch (component) {
    case 0:
        return row >= 0 && row < int(leftWeight.size()) ? QString::number(leftWeight[size_t(row)]) : QString();
    case 1:
        return row >= 0 && row < int(middleWeight.size()) ? QStringLiteral(".%1").arg(middleWeight[size_t(row)])
                                                          : QString();
    default:
        return QStringLiteral("kg");
    }
}

int SettingWeightObjectMainView::rowHeightForComponent(PickerView*, int)
{
    return kRowHeight;
}

void SettingWeightObjectMainView::showThePicker(qint64 rowTag)
{
    // This range check relies on the target, initial and time tags being in that order.
    if (rowTag < kObjectRowTag || rowTag > kTimeRowTag)
        return;
    // rowTag − 20 must give 1 for the target row, 2 for the initial row and 3 for the time row.
    // The value indexes kTitles at m_isWhoSelected − 1, and confirmPickerViewBtnClicked picks the
    // label to write by it.
    m_isWhoSelected = int(rowTag - 20);
    bgView->show();
    // The dim layer is raised first and the picker area after it, so the panel ends up above the
    // dim layer.
    bgView->raise();
    pickerArea->raise();
    m_delegate.call(&SettingWeightObjectMainViewDelegate::showThePickerView, nullptr);
    static const char* const kTitles[] = {"目标体重", "初始体重", "完成时间"};
    pickerTitleLabel->setText(QString::fromUtf8(kTitles[m_isWhoSelected - 1]));
    if (rowTag == kTimeRowTag) {
        m_numberOfComponents = 1;
        // The picker is reloaded before any row is selected, because the row counts change with
        // the mode.
        inWeightPickerV->reloadAllComponents();
        // A stored "12" opens on row 11, a value of 0 or less opens on row 0, and a value past the
        // last entry opens on the last row.
        const int weeks = TextValue::intValue(completeTimeLabel->text());
        // No stored time opens on one week, a longer one on the last row.
        inWeightPickerV->selectRow(weeks <= 0 ? 0 : qMin(weeks, int(completeTime.size())) - 1, 0, false);
    } else {
        m_numberOfComponents = 3;
        inWeightPickerV->reloadAllComponents();
        QLabel* field = rowTag == kObjectRowTag ? objectWeightLabel : initialWeightLabel;
        QString text = field->text();
        // The "kg" suffix that the confirm step writes is stripped, so "65.3kg" parses as 65.3.
        if (text.endsWith(QStringLiteral("kg")))
            text.chop(2);
        refreshThePickerViewRowPosition(TextValue::floatValue(text));
    }
    slidePanel(kPanelShown);
}

void SettingWeightObjectMainView::refreshThePickerViewRowPosition(float weight)
{
    // Formatting to one decimal and splitting the text gives the whole and tenth parts directly:
    // 65.3 gives "65" and "3", so rows 64 and 3 are selected.
    const QStringList parts = QString::asprintf("%.1f", double(weight)).split(QLatin1Char('.'));
    if (parts.size() != 2)
        return;
    const int whole = parts[0].toInt();
    const int tenth = parts[1].toInt();
    // A whole part outside 1..200 matches no entry and leaves component 0 on its previous row; a
    // tenth is likewise matched only within 0..9.
    for (size_t i = 0; i < leftWeight.size(); ++i) {
        if (leftWeight[i] == whole)
            inWeightPickerV->selectRow(int(i), 0, false);
    }
    for (size_t i = 0; i < middleWeight.size(); ++i) {
        if (middleWeight[i] == tenth)
            inWeightPickerV->selectRow(int(i), 1, false);
    }
}

void SettingWeightObjectMainView::setWeightHigh(float weightHigh)
{
    m_weightHigh = weightHigh;
    // m_weightLow is used as it currently stands; a low of 50 and a high of 62.5 read
    // "50.0kg~62.5kg".
    tintLabel->setText(QStringLiteral("*目标体重推荐值：%1~%2")
                           .arg(QString::asprintf("%.1fkg", double(m_weightLow)),
                                QString::asprintf("%.1fkg", double(m_weightHigh))));
    tintLabel->show();
}

void SettingWeightObjectMainView::closeThePicker()
{
    bgView->hide();
    m_delegate.call(&SettingWeightObjectMainViewDelegate::hiddenThePickerView, nullptr);
    slidePanel(kPanelHidden);
}

void SettingWeightObjectMainView::canclePickerViewBtnClicked(QObject*)
{
    closeThePicker();
    m_isWhoSelected = 0;
}

void SettingWeightObjectMainView::confirmPickerViewBtnClicked(QObject*)
{
    // The panel is closed first, but the picker keeps its selection, so it can still be read
    // below.
    closeThePicker();
    if (m_numberOfComponents == 3) {
        const int whole = inWeightPickerV->selectedRowInComponent(0);
        const int tenth = inWeightPickerV->selectedRowInComponent(1);
        if (whole >= 0 && tenth >= 0) {
            // Rows 64 and 3 give 65 + 3 × 0.1 = 65.3, which is written as "65.3kg".
            const float weight = float(leftWeight[size_t(whole)]) + float(middleWeight[size_t(tenth)]) * 0.1f;
            const QString text = QString::asprintf("%.1fkg", double(weight));
            if (m_isWhoSelected == 1)
                objectWeightLabel->setText(text);
            else if (m_isWhoSelected == 2)
                initialWeightLabel->setText(text);
        }
    } else {
        // In week mode the row maps back to its week count, so row 11 becomes "12", written
        // without a unit.
        const int row = inWeightPickerV->selectedRowInComponent(0);
        if (row >= 0)
            completeTimeLabel->setText(QString::number(completeTime[size_t(row)]));
    }
    // Reset to 0 so that no row counts as being edited until the next showThePicker.
    m_isWhoSelected = 0;
}

void SettingWeightObjectMainView::slidePanel(int bottom)
{
    // A slide still running ends where it was going first.
    Animation::stopAll(pickerPanel);
    // The slide starts from wherever the panel stands, so reversing direction mid-way does not
    // jump.
    const int from = m_panelBottom;
    // The area must be visible before sliding up; it is hidden again only when a downward slide
    // completes.
    if (bottom == kPanelShown)
        pickerArea->show();
    ViewLeaving::setLeaving(pickerArea, bottom == kPanelHidden);
    QPointer<SettingWeightObjectMainView> self(this);
    Animation::start(
        pickerPanel, kPanelSlideMs,
        [self, from, bottom](qreal progress) {
            if (!self)
                return;
            // The position is interpolated linearly and rounded: going from 200 to 0, progress
            // 0.25 puts the panel at 150.
            self->m_panelBottom = int(std::lround(from + (bottom - from) * progress));
            self->pickerPanel->move(0, self->m_panelBottom);
        },
        [self, bottom](bool) {
            if (!self)
                return;
            // Whatever the last progress step was, the panel ends exactly at the target.
            self->m_panelBottom = bottom;
            self->pickerPanel->move(0, bottom);
            // Hiding the area only after the panel reaches the hidden position keeps the downward
            // slide visible.
            if (bottom == kPanelHidden)
                self->pickerArea->hide();
        });
}
