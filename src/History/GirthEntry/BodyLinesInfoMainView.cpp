/*
 * Lays out six girth rows and drives the two-wheel panel that sets one of them. Each row and its
 * value label get tags from kRowTagBase and kLabelTagBase, which lineLabel uses to find the label
 * again. Tapping a row calls showThePickerView, which fills dataArr from that item's kItems entry,
 * picks the wheel's starting row from the label's text and opens the sheet. The view is also the
 * picker's data source and delegate, so numberOfRows and titleForRow read the rowNumber and
 * dataArr set there. Confirm writes the picked value back to selectLabel; cancel only closes.
 */
#include "History/GirthEntry/BodyLinesInfoMainView.h"

#include "History/BodyTestLinesMainView.h"

#include "PublicClasses/Widgets/BottomSheet.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/LogCategories.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPointer>

namespace {
namespace girth_entry_view {

// Both tables below are indexed by item, in the same order as the outlets and titleArr.
constexpr int kRowHeight = 50;
const char* const kLabelNames[BodyLinesInfoMainView::kItemCount] = {
    "chestLineLabel", "waistLineLabel", "hipLineLabel", "armLineLabel", "thighLineLabel", "calfLineLabel"};
const char* const kTitles[BodyLinesInfoMainView::kItemCount] = {"胸围", "腰围", "臀围", "上臂围", "大腿围", "小腿围"};

const bool kEntryLayout = LayoutLoader::registerLayout(QStringLiteral("BodyLinesInfoMainView"), [](QWidget* owner) -> QWidget* {
    auto* view = static_cast<BodyLinesInfoMainView*>(owner);
    auto* root = new QWidget(owner);
    ViewStyle::setBackgroundColor(root, Unity::getBackStyleColor());
    // Addresses of the outlet members in item order, so the loop can store each value label in its
    // named field.
    QLabel** outlets[] = {&view->chestLineLabel, &view->waistLineLabel, &view->hipLineLabel,
                          &view->armLineLabel,   &view->thighLineLabel, &view->calfLineLabel};
    for (int i = 0; i < BodyLinesInfoMainView::kItemCount; ++i) {
        auto* row = new QWidget(root);
        row->setObjectName(QStringLiteral("lineRow%1").arg(i));
        ViewTags::setTag(row, BodyLinesInfoMainView::kRowTagBase + i);
        ViewStyle::setBackgroundColor(row, Qt::white);
        // Rows stack 50 apart below a 10-point gap: row i starts at y = 10 + 50i, so the sixth
        // starts at 260.
        ViewStyle::pin(row, [i](const QRect& r) { return QRect(0, 10 + i * kRowHeight, r.width(), kRowHeight); });
        auto* title = new QLabel(QString::fromUtf8(kTitles[i]), row);
        title->setFont(Unity::getCurrentFont(16));
        BodyTestLinesMainView::setTextColor(title, QColor(51, 51, 51));
        title->setGeometry(20, 0, 120, kRowHeight);
        auto* value = new QLabel(row);
        value->setObjectName(QLatin1String(kLabelNames[i]));
        ViewTags::setTag(value, BodyLinesInfoMainView::kLabelTagBase + i);
        value->setFont(Unity::getCurrentFont(16));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Every value starts as "无数据" until a record or a picked value replaces it.
        BodyTestLinesMainView::showValue(value, QStringLiteral("无数据"));
        ViewStyle::pin(value, [](const QRect& r) { return QRect(r.width() - 150, 0, 130, r.height()); });
        auto* line = new QWidget(row);
        ViewStyle::setBackgroundColor(line, QColor(238, 238, 238));
        ViewStyle::pin(line, [](const QRect& r) { return QRect(0, r.height() - 1, r.width(), 1); });
        *outlets[i] = value;
    }
    return root;
});

} // namespace girth_entry_view
} // namespace

// Each entry is {minimum, rows, preset}. Chest runs 50 to 200 cm and opens on 90 when empty. No
// count exceeds the 1000 entries of dataArr.
const BodyLinesInfoMainView::Item BodyLinesInfoMainView::kItems[kItemCount] = {
    {50, 151, 90}, {40, 161, 90}, {50, 201, 100}, {10, 61, 30}, {10, 81, 50}, {10, 61, 40},
};

BodyLinesInfoMainView::BodyLinesInfoMainView(QWidget* parent)
    : QWidget(parent)
{
    using namespace girth_entry_view;
    setObjectName(QStringLiteral("mainView"));
    titleArr = {QStringLiteral("胸围"), QStringLiteral("腰围"), QStringLiteral("臀围"),
                QStringLiteral("上臂围"), QStringLiteral("大腿围"), QStringLiteral("小腿围")};
    pickerViewHeight = BottomSheet::kHeight;
    // The decimal wheel's values, 0 to 9.
    for (int i = 0; i < 10; ++i)
        xiaoshuArr[size_t(i)] = i;
    m_root = LayoutLoader::load(QStringLiteral("BodyLinesInfoMainView"), this);
    ViewStyle::pinToEdges(m_root);
    for (int i = 0; i < kItemCount; ++i) {
        // The tap closure holds a QPointer, so a tap that arrives after the view is gone does
        // nothing.
        QPointer<BodyLinesInfoMainView> self(this);
        GestureRecognizer::addTap(ViewTags::viewWithTag(m_root, kRowTagBase + i), [self, i] {
            if (self)
                self->showThePickerView(i);
        });
    }
    myShowPickerView = new ShowSelectPickerView;
    myShowPickerView->setObjectName(QStringLiteral("myShowPickerView"));
    myShowPickerView->setDelegate(this);
    myShowPickerView->myPickerView()->setDataSource(this);
    myShowPickerView->myPickerView()->setDelegate(this);
    BottomSheet::place(m_root, myShowPickerView);
}

QLabel* BodyLinesInfoMainView::lineLabel(int index) const
{
    // Finds the row by its tag, then the label by its tag within that row. An index with no row
    // gives null.
    QWidget* row = ViewTags::viewWithTag(m_root, kRowTagBase + index);
    return row ? qobject_cast<QLabel*>(ViewTags::viewWithTag(row, kLabelTagBase + index)) : nullptr;
}

void BodyLinesInfoMainView::checkTheLable(QLabel* label)
{
    const QString text = label->text();
    // Only an exact "0.0cm" is turned back into "无数据", so a picked zero shows as no data.
    BodyTestLinesMainView::showValue(label, text == QLatin1String("0.0cm") ? QStringLiteral("无数据") : text);
}

void BodyLinesInfoMainView::showThePickerView(int row)
{
    // Out-of-range rows return here, before they can index kItems.
    if (row < 0 || row >= kItemCount)
        return;
    selectLabel = lineLabel(row);
    lineType = row;
    const Item& item = kItems[row];
    rowNumber = item.rows;
    // dataArr holds the whole-centimetre values. For the waist (minimum 40, 161 rows), entries 0
    // to 160 become 40 to 200.
    for (int k = 0; k < rowNumber; ++k)
        dataArr[size_t(k)] = item.minimum + k;
    // The delegate dims the screen behind before the panel is filled and opened.
    m_delegate.call(&BodyLinesInfoMainViewDelegate::showTheBlackBg, nullptr);
    myShowPickerView->setTitleLable(titleArr.value(row));
    PickerView* wheels = myShowPickerView->myPickerView();
    // Reloads after rowNumber and dataArr change, so the wheels ask again for their counts and
    // titles.
    wheels->reloadAllComponents();
    // Without a value the wheel opens on the girth's usual one; a text too
    // short to carry a unit counts as none.
    const QString text = selectLabel ? selectLabel->text() : QString();
    // Drops the last two characters, the unit: "72.5cm" becomes "72.5". "无数据" becomes "无", which
    // takes the preset.
    const QString number = text.size() >= 2 ? text.left(text.size() - 2) : QStringLiteral("无");
    const int whole = number == QStringLiteral("无") ? item.preset : TextValue::intValue(number);
    // The clamp keeps the selection on the wheel. A thigh text of 95 with minimum 10 and 81 rows
    // would be row 85; it is clamped to row 80, which is 90 cm. Only the whole-number wheel is set
    // here.
    wheels->selectRow(qBound(0, whole - item.minimum, rowNumber - 1), 0, false);
    BottomSheet::open(myShowPickerView);
    // Tapping the dim laid over m_root cancels, the same as the cancel button.
    if (QWidget* dim = Unity::addBlackBgView(m_root, myShowPickerView)) {
        dim->setObjectName(QStringLiteral("panelDim"));
        QPointer<BodyLinesInfoMainView> self(this);
        GestureRecognizer::addTap(dim, [self] {
            if (self)
                self->cancleBtnClicked(nullptr);
        });
    }
}

void BodyLinesInfoMainView::closeThePanel()
{
    // Each dim's tag is cleared before its deferred deletion, so the next lookup finds another one
    // and the loop ends once none is left.
    while (QWidget* dim = ViewTags::viewWithTag(m_root, kDimTag)) {
        ViewTags::setTag(dim, 0);
        dim->hide();
        dim->deleteLater();
    }
    // The delegate then removes the screen-level dim it added on open.
    m_delegate.call(&BodyLinesInfoMainViewDelegate::hiddenTheBlackBg, nullptr);
    BottomSheet::close(myShowPickerView);
}

void BodyLinesInfoMainView::confirmBtnClicked(QObject*)
{
    closeThePanel();
    PickerView* wheels = myShowPickerView->myPickerView();
    const int whole = wheels->selectedRowInComponent(0);
    const int tenth = wheels->selectedRowInComponent(1);
    // Nothing is written unless a label is selected and both wheel rows fall inside the tables.
    if (selectLabel && whole >= 0 && whole < rowNumber && tenth >= 0 && tenth < 10) {
        // On the chest wheel, whole row 30 with tenth row 5 gives "80.5cm".
        selectLabel->setText(QStringLiteral("%1.%2cm").arg(dataArr[size_t(whole)]).arg(xiaoshuArr[size_t(tenth)]));
        checkTheLable(selectLabel);
    }
    // Cleared so that a later confirm without a fresh open changes nothing.
    selectLabel = nullptr;
}

void BodyLinesInfoMainView::cancleBtnClicked(QObject*)
{
    closeThePanel();
}

int BodyLinesInfoMainView::numberOfComponents(PickerView*)
{
    // Component 0 is whole centimetres; component 1 is the tenth.
    return 2;
}

int BodyLinesInfoMainView::numberOfRows(PickerView*, int component)
{
    return component == 0 ? rowNumber : 10;
}

QString BodyLinesInfoMainView::titleForRow(PickerView*, int row, int component)
{
    if (component == 0)
        return QString::number(dataArr[size_t(qBound(0, row, 999))]);
    // Decimal rows read ".0cm" to ".9cm", shown beside the whole number.
    return QStringLiteral(".%1cm").arg(xiaoshuArr[size_t(qBound(0, row, 9))]);
}

int BodyLinesInfoMainView::rowHeightForComponent(PickerView*, int)
{
    // Every row of both wheels is 34 tall.
    return 34;
}
