/*
 * Builds and runs the guest form: a name field plus four rows whose values (age, sex, height,
 * starting weight) are picked on a wheel in a bottom sheet. Tapping a row sets selectType. That
 * one value drives the wheel's component count, row counts, titles and preset rows, and how
 * confirm writes the result back into the row's label. The constructor fills the wheel's value
 * tables. initWithFrame must run before any tap, since it creates the sheet and wires the taps.
 * Next only notifies the delegate.
 */
#include "Coach/VistorInfoMainView.h"

#include "PublicClasses/Widgets/BottomSheet.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
namespace guest_form {

// Form geometry in points: the rows start 10 below the top, each row is 50 high, and every value
// begins 110 from the left edge.
constexpr int kFormTop = 10;
constexpr int kLineHeight = 50;
constexpr int kValueLeft = 110;

// The two tables are indexed together by row number, 0 to 4, in display order.
const char* const kCaptions[] = {"姓名", "年龄", "性别", "身高", "初始体重"};
const char* const kRowNames[] = {"nameRow", "birthdayRow", "sexRow", "statureRow", "weightInitRow"};

// One line of the form: caption on the left, then the value's place.
QWidget* line(QWidget* box, int index)
{
    auto* row = new QWidget(box);
    row->setObjectName(QLatin1String(kRowNames[index]));
    // The row index sets the offset, so the row with index 3 sits 150 points down inside the box.
    ViewStyle::pin(row, [index](const QRect& r) { return QRect(0, index * kLineHeight, r.width(), kLineHeight); });
    auto* caption = new QLabel(QString::fromUtf8(kCaptions[index]), row);
    // Caption tags run upward from kFirstCaptionTag in row order, which initWithFrame relies on to
    // find all five captions.
    ViewTags::setTag(caption, VistorInfoMainView::kFirstCaptionTag + index);
    caption->setFont(Unity::getCurrentFont(16));
    caption->setGeometry(20, 0, kValueLeft - 20, kLineHeight);
    // Rows 0 to 3 get a bottom separator indented 20 points; the last row has none because the box
    // ends there.
    if (index < 4) {
        auto* separator = new QWidget(row);
        ViewStyle::setBackgroundColor(separator, QColor(0xe5, 0xe5, 0xe5));
        ViewStyle::pin(separator, [](const QRect& r) { return QRect(20, r.height() - 1, r.width() - 20, 1); });
    }
    return row;
}

// A value chosen on the sheet, with the arrow that says the row opens it.
QLabel* choiceValue(QWidget* row, const char* name)
{
    auto* value = new QLabel(row);
    value->setObjectName(QLatin1String(name));
    value->setFont(Unity::getCurrentFont(16));
    // The value spans the row from x=110 to 36 points short of the right edge, leaving room for
    // the arrow at the width minus 34.
    ViewStyle::pin(value, [](const QRect& r) { return QRect(kValueLeft, 0, r.width() - kValueLeft - 36, r.height()); });
    auto* arrow = new QLabel(QStringLiteral("›"), row);
    arrow->setFont(Unity::getCurrentFont(22));
    arrow->setStyleSheet(QStringLiteral("color: #b4b4b4;"));
    arrow->setAlignment(Qt::AlignCenter);
    ViewStyle::pin(arrow, [](const QRect& r) { return QRect(r.width() - 34, 0, 24, r.height()); });
    return value;
}

const bool kGuestFormLayout = LayoutLoader::registerLayout(QStringLiteral("VistorInfoMainView"), [](QWidget* owner) -> QWidget* {
    auto* form = static_cast<VistorInfoMainView*>(owner);
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, Unity::getBackStyleColor());
    auto* box = new QWidget(content);
    box->setObjectName(QStringLiteral("formBox"));
    ViewStyle::setBackgroundColor(box, Qt::white);
    // Five rows of 50 make the box 250 high, so with the top offset it ends at y=260.
    ViewStyle::pin(box, [](const QRect& r) { return QRect(0, kFormTop, r.width(), 5 * kLineHeight); });

    QWidget* nameRow = line(box, 0);
    form->nameTextField = new QLineEdit(nameRow);
    form->nameTextField->setObjectName(QStringLiteral("nameTextField"));
    form->nameTextField->setPlaceholderText(QStringLiteral("请输入姓名"));
    form->nameTextField->setFrame(false);
    form->nameTextField->setFont(Unity::getCurrentFont(16));
    // The field's own margin: its text starts where the other values do.
    ViewStyle::pin(form->nameTextField,
                   [](const QRect& r) { return QRect(kValueLeft - 3, 0, r.width() - kValueLeft - 17, r.height()); });
    form->birthdayLabel = choiceValue(line(box, 1), "birthdayLabel");
    form->sexLabel = choiceValue(line(box, 2), "sexLabel");
    form->statureLabel = choiceValue(line(box, 3), "statureLabel");
    form->weightInitLabel = choiceValue(line(box, 4), "weightInitLabel");

    form->nextBtn = new QPushButton(QStringLiteral("下一步"), content);
    form->nextBtn->setObjectName(QStringLiteral("nextBtn"));
    form->nextBtn->setFocusPolicy(Qt::NoFocus);
    form->nextBtn->setFont(Unity::getCurrentFont(18));
    form->nextBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: #75b826; border: none; border-radius: 5px; }"));
    // The button sits 30 points under the box at y = 10 + 250 + 30 = 290. It is 42 high, with
    // 30-point margins on both sides.
    ViewStyle::pin(form->nextBtn,
                   [](const QRect& r) { return QRect(30, kFormTop + 5 * kLineHeight + 30, r.width() - 60, 42); });
    return content;
});

void paintMainColour(QWidget* view)
{
    if (!view)
        return;
    // Sets both the text colour, from the app's main style colour, and a transparent background.
    view->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Unity::getMainStyleColor().name()));
}

QString withoutLast(const QString& text, int count)
{
    // qMax keeps the length at zero or more, so a text shorter than count gives an empty string
    // rather than a negative length.
    return text.left(qMax(0, int(text.size()) - count));
}

} // namespace guest_form
} // namespace

VistorInfoMainView::VistorInfoMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    Q_UNUSED(guest_form::kGuestFormLayout);
    // Row i of each wheel maps to a value: height 50 + i cm, whole kilos 1 + i, tenths i, and age
    // 6 + i years. selectTheRows subtracts the same offsets.
    for (int i = 0; i < int(statureData.size()); ++i)
        statureData[size_t(i)] = 50 + i;
    for (int i = 0; i < int(leftWeight.size()); ++i)
        leftWeight[size_t(i)] = 1 + i;
    for (int i = 0; i < int(middleWeight.size()); ++i)
        middleWeight[size_t(i)] = i;
    for (int i = 0; i < int(ageDate.size()); ++i)
        ageDate[size_t(i)] = 6 + i;
    pickerViewHeight = BottomSheet::kHeight;
}

void VistorInfoMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    // Returns early when the content or the name field is missing, which leaves the view with no
    // taps and no sheet.
    QWidget* root = ViewTags::viewWithTag(this, MyBaseMainView::kContentTag);
    if (!root || !nameTextField)
        return;
    ViewTags::setTag(root, kContentTag);
    // Walks the five caption tags laid down by line() and paints each one in the main colour; the
    // value widgets follow.
    for (qint64 tag = kFirstCaptionTag; tag < kFirstCaptionTag + 5; ++tag)
        guest_form::paintMainColour(ViewTags::viewWithTag(root, tag));
    for (QWidget* value : std::initializer_list<QWidget*>{nameTextField, birthdayLabel, sexLabel, statureLabel, weightInitLabel})
        guest_form::paintMainColour(value);
    connect(nextBtn, &QPushButton::clicked, this, &VistorInfoMainView::nextBtnClicked);

    // The sheet's wheel takes this view as both data source and delegate, so all of the wheel's
    // contents follow selectType.
    myShowPickerView = new ShowSelectPickerView;
    myShowPickerView->setObjectName(QStringLiteral("myShowPickerView"));
    myShowPickerView->setDelegate(this);
    myShowPickerView->myPickerView()->setDataSource(this);
    myShowPickerView->myPickerView()->setDelegate(this);
    BottomSheet::place(root, myShowPickerView);

    QPointer<VistorInfoMainView> self(this);
    // Each handler holds a guarded pointer and a member function pointer, so one helper wires all
    // five areas and a tap after destruction does nothing.
    const auto onTap = [self](QWidget* view, void (VistorInfoMainView::*action)(QObject*)) {
        GestureRecognizer::addTap(view, [self, action] {
            if (self)
                (self->*action)(nullptr);
        });
    };
    // The tap goes on the whole row, which is the label's parent, not only on the label.
    onTap(birthdayLabel->parentWidget(), &VistorInfoMainView::birthdayBgViewTap);
    onTap(sexLabel->parentWidget(), &VistorInfoMainView::sexBgViewTap);
    onTap(statureLabel->parentWidget(), &VistorInfoMainView::statureBgViewTap);
    onTap(weightInitLabel->parentWidget(), &VistorInfoMainView::wightInitBgViewTap);
    // The name field's grandparent is the form box, so tapping the form drops the keyboard.
    onTap(nameTextField->parentWidget()->parentWidget(), &VistorInfoMainView::hiddenTheKeybord);
    // Return ends the typing.
    connect(nameTextField, &QLineEdit::returnPressed, nameTextField, [field = nameTextField] { field->clearFocus(); });
}

QWidget* VistorInfoMainView::content() const
{
    // The sheet's parent is the widget it was placed in, and this returns null until initWithFrame
    // builds the sheet.
    return myShowPickerView ? myShowPickerView->parentWidget() : nullptr;
}

void VistorInfoMainView::birthdayBgViewTap(QObject*)
{
    selectType = kAge;
    showThePickerView();
}

void VistorInfoMainView::sexBgViewTap(QObject*)
{
    selectType = kSex;
    showThePickerView();
}

void VistorInfoMainView::statureBgViewTap(QObject*)
{
    selectType = kStature;
    showThePickerView();
}

void VistorInfoMainView::wightInitBgViewTap(QObject*)
{
    selectType = kWeightInit;
    showThePickerView();
}

void VistorInfoMainView::showThePickerView(QObject*)
{
    if (!myShowPickerView)
        return;
    // The order matters. The keyboard is dismissed first. The wheel then reloads for the new
    // selectType before rows are preset, since the component and row counts change with it. The
    // sheet opens before the black background view is added over the content.
    hiddenTheKeybord();
    m_delegate.call(&VistorInfoMainViewDelegate::showTheBlackBg, nullptr);
    myShowPickerView->myPickerView()->reloadAllComponents();
    selectTheRows();
    BottomSheet::open(myShowPickerView);
    Unity::addBlackBgView(content(), myShowPickerView);
}

// The default rows first, then those of the value already shown.
void VistorInfoMainView::selectTheRows()
{
    PickerView* wheels = myShowPickerView->myPickerView();
    switch (selectType) {
    case kSex:
        myShowPickerView->setTitleLable(QStringLiteral("性别"));
        // Row 0 (male) is the default; only a shown "女" moves the wheel to row 1.
        wheels->selectRow(0, 0, false);
        if (sexLabel->text() == QStringLiteral("女"))
            wheels->selectRow(1, 0, false);
        break;
    case kStature: {
        myShowPickerView->setTitleLable(QStringLiteral("身高"));
        wheels->selectRow(120, 0, false);
        const QString text = statureLabel->text();
        if (!text.isEmpty())
            wheels->selectRow(TextValue::intValue(guest_form::withoutLast(text, 3)) - 50, 0, false);
        break;
    }
    case kWeightInit: {
        myShowPickerView->setTitleLable(QStringLiteral("初始体重"));
        wheels->selectRow(50, 0, false);
        const QString text = weightInitLabel->text();
        if (!text.isEmpty()) {
            // "65.5kg" becomes 65.5 and then 655 tenths, which selects row 64 (65 kg) on the first
            // wheel and row 5 (.5) on the second. The default row 50 means 51 kg.
            const int tenths = int(TextValue::floatValue(guest_form::withoutLast(text, 2)) * 10);
            wheels->selectRow(tenths / 10 - 1, 0, false);
            wheels->selectRow(tenths % 10, 1, false);
        }
        break;
    }
    case kAge: {
        myShowPickerView->setTitleLable(QStringLiteral("年龄"));
        // Row 24 is the default age of 30, and a shown age n selects row n − 6.
        wheels->selectRow(24, 0, false);
        const QString text = birthdayLabel->text();
        if (!text.isEmpty())
            wheels->selectRow(TextValue::intValue(text) - 6, 0, false);
        break;
    }
    default:
        break;
    }
}

void VistorInfoMainView::closeThePickerView()
{
    if (QWidget* root = content()) {
        // Each dim view is untagged before its deferred deletion, so the next lookup skips it and
        // the loop ends once no tagged view is left.
        while (QWidget* dim = ViewTags::viewWithTag(root, kDimTag)) {
            ViewTags::setTag(dim, 0);
            dim->hide();
            dim->deleteLater();
        }
    }
    m_delegate.call(&VistorInfoMainViewDelegate::hiddenTheBlackBg, nullptr);
    BottomSheet::close(myShowPickerView);
}

void VistorInfoMainView::confirmBtnClicked(QObject*)
{
    // The sheet closes first, and the chosen rows are read afterwards from the wheel, which still
    // holds them.
    closeThePickerView();
    PickerView* wheels = myShowPickerView->myPickerView();
    const int row = wheels->selectedRowInComponent(0);
    // A row outside its table leaves the label as it was.
    const auto inRange = [](int r, size_t size) { return r >= 0 && size_t(r) < size; };
    switch (selectType) {
    case kSex: {
        if (row != 0 && row != 1)
            return;
        const QString sex = row == 0 ? QStringLiteral("男") : QStringLiteral("女");
        sexLabel->setText(sex);
        // Confirming a sex shows a warning that it cannot be changed after registration.
        Unity::showSystemAlertWithMessage(QStringLiteral("您当前选择的性别为%1，注册后，资料中的性别将不能修改！").arg(sex));
        break;
    }
    case kStature:
        if (inRange(row, statureData.size()))
            statureLabel->setText(QStringLiteral("%1 cm").arg(statureData[size_t(row)]));
        break;
    case kWeightInit: {
        const int tenth = wheels->selectedRowInComponent(1);
        if (inRange(row, leftWeight.size()) && inRange(tenth, middleWeight.size()))
            weightInitLabel->setText(
                QString::asprintf("%.1fkg", leftWeight[size_t(row)] + middleWeight[size_t(tenth)] * 0.1));
        break;
    }
    case kAge:
        if (inRange(row, ageDate.size()))
            birthdayLabel->setText(QString::number(ageDate[size_t(row)]));
        break;
    default:
        break;
    }
}

void VistorInfoMainView::cancleBtnClicked(QObject*)
{
    closeThePickerView();
}

void VistorInfoMainView::hiddenTheKeybord(QObject*)
{
    if (nameTextField)
        nameTextField->clearFocus();
}

void VistorInfoMainView::nextBtnClicked()
{
    m_delegate.call(&VistorInfoMainViewDelegate::gotoNext, nullptr);
}

int VistorInfoMainView::numberOfComponents(PickerView*)
{
    // Height adds a unit column, and weight adds a tenths column and a unit column, so the counts
    // are 1, 2 and 3.
    switch (selectType) {
    case kSex:
    case kAge:
        return 1;
    case kStature:
        return 2;
    case kWeightInit:
        return 3;
    default:
        return 0;
    }
}

int VistorInfoMainView::numberOfRows(PickerView*, int component)
{
    switch (selectType) {
    case kSex:
        return component == 0 ? 2 : 0;
    case kStature:
        // Each unit column holds a single row, and any component beyond the known ones reports no
        // rows.
        return component == 0 ? int(statureData.size()) : component == 1 ? 1 : 0;
    case kWeightInit:
        return component == 0 ? int(leftWeight.size()) : component == 1 ? int(middleWeight.size()) : component == 2 ? 1 : 0;
    case kAge:
        return component == 0 ? int(ageDate.size()) : 0;
    default:
        return 0;
    }
}

QString VistorInfoMainView::titleForRow(PickerView*, int row, int component)
{
    // A row outside the table shows 0 instead of reading past the table's end.
    const auto at = [row](const auto& list) { return row >= 0 && size_t(row) < list.size() ? list[size_t(row)] : 0; };
    switch (selectType) {
    case kSex:
        if (component == 0 && (row == 0 || row == 1))
            return row == 0 ? QStringLiteral("男") : QStringLiteral("女");
        break;
    case kStature:
        if (component == 0)
            return QString::number(at(statureData));
        if (component == 1)
            return QStringLiteral("cm");
        break;
    case kWeightInit:
        if (component == 0)
            return QString::number(at(leftWeight));
        if (component == 1)
            return QStringLiteral(".%1").arg(at(middleWeight));
        if (component == 2)
            return QStringLiteral("kg");
        break;
    case kAge:
        if (component == 0)
            return QString::number(at(ageDate));
        break;
    default:
        break;
    }
    return QString();
}

int VistorInfoMainView::rowHeightForComponent(PickerView*, int)
{
    return kRowHeight;
}
