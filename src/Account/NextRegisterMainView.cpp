/*
 * Builds and runs registration step 2: a registered layout places six labelled rows and a finish
 * button, and initWithFrame wires focus, taps and the two bottom sheets onto the rows it finds by
 * tag. Tapping the birthday, sex or height row sets pickerViewType, which the picker data source
 * methods read, and opens the matching sheet over a dim layer. Confirming a sheet writes its value
 * into the read-only field. On short screens, editing QQ or WeChat slides the form up and leaving
 * the fields slides it back. The finish button copies the fields into the string members and tells
 * the delegate.
 */
#include "Account/NextRegisterMainView.h"

#include "PublicClasses/Widgets/BottomSheet.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/DatePicker.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/PlatformClock.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace NextRegisterLayout {

// Builds one form row at height y: a caption at x 20, a 210-wide field at x 90 and a 1-point
// separator under its 44-point height. Rows are laid out 45 apart: 36, 81, 126 and so on.
QLineEdit* row(QWidget* content, qint64 tag, const char* name, const QString& label, const QString& placeholder, int y,
               qint64 rowTag = 0)
{
    auto* caption = new QLabel(label, content);
    caption->setFont(Unity::getCurrentFont(15));
    caption->setStyleSheet(QStringLiteral("color: #3d3d3d;"));
    caption->setGeometry(20, y, 70, 44);
    auto* edit = new QLineEdit(content);
    edit->setObjectName(QLatin1String(name));
    ViewTags::setTag(edit, tag);
    edit->setPlaceholderText(placeholder);
    edit->setFrame(false);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setFont(Unity::getCurrentFont(15));
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #3d3d3d; }"));
    edit->setGeometry(90, y, 210, 44);
    auto* line = new QWidget(content);
    ViewStyle::setBackgroundColor(line, QColor(0xe5, 0xe5, 0xe5));
    line->setGeometry(20, y + 44, 280, 1);
    // A non-zero rowTag adds a cover tagged rowTag over the full 320-wide row. Because the cover
    // is created after the field, it sits above it and receives the tap that initWithFrame
    // attaches by that tag.
    if (rowTag) {
        // A row chosen from a sheet: the whole row takes the tap, not the field.
        edit->setReadOnly(true);
        auto* cover = new QWidget(content);
        cover->setObjectName(QStringLiteral("row%1").arg(rowTag));
        ViewTags::setTag(cover, rowTag);
        cover->setGeometry(0, y, 320, 44);
        cover->setAttribute(Qt::WA_NoSystemBackground);
    }
    return edit;
}

// Registered during static initialisation under the view's name. The factory stores the named
// fields into the view it is given, so the owner must be a NextRegisterMainView.
const bool kNextRegisterMainViewLayout =
    LayoutLoader::registerLayout(QStringLiteral("NextRegisterMainView"), [](QWidget* owner) -> QWidget* {
        auto* form = static_cast<NextRegisterMainView*>(owner);
        auto* content = new QWidget(owner);
        ViewStyle::setBackgroundColor(content, Qt::white);
        auto* hint = new QLabel(QStringLiteral("完善资料，让测量更准确"), content);
        hint->setFont(Unity::getCurrentFont(13));
        hint->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
        hint->setGeometry(20, 6, 280, 28);
        form->nameTextField = row(content, NextRegisterMainView::kNameTag, "nameTextField", QStringLiteral("姓名"),
                                  QStringLiteral("请输入姓名"), 36);
        form->birthDayTextField = row(content, NextRegisterMainView::kBirthdayTag, "birthDayTextField",
                                      QStringLiteral("生日"), QStringLiteral("请选择生日"), 81,
                                      NextRegisterMainView::kBirthdayRowTag);
        form->sexTextField = row(content, NextRegisterMainView::kSexTag, "sexTextField", QStringLiteral("性别"),
                                 QStringLiteral("请选择性别"), 126, NextRegisterMainView::kSexRowTag);
        form->statureField = row(content, NextRegisterMainView::kStatureTag, "statureField", QStringLiteral("身高"),
                                 QStringLiteral("请选择身高"), 171, NextRegisterMainView::kStatureRowTag);
        // QQ and WeChat are not kept in members; they are found later by kQQTag and kWeixinTag.
        row(content, NextRegisterMainView::kQQTag, "qqTextField", QStringLiteral("QQ"), QStringLiteral("选填"), 216);
        row(content, NextRegisterMainView::kWeixinTag, "weixinTextField", QStringLiteral("微信"),
            QStringLiteral("选填"), 261);
        form->completeBtn = new QPushButton(QStringLiteral("完成"), content);
        form->completeBtn->setObjectName(QStringLiteral("completeBtn"));
        form->completeBtn->setFlat(true);
        form->completeBtn->setFocusPolicy(Qt::NoFocus);
        form->completeBtn->setFont(Unity::getCurrentFont(18));
        form->completeBtn->setStyleSheet(
            QStringLiteral("QPushButton { color: white; background: #75b826; border-radius: 5px; }"));
        form->completeBtn->setGeometry(30, 324, 260, 42);
        // Drawn for the 320-point screen; wider ones stretch the rows.
        ViewStyle::followWidth(content, DeviceScreen::kWidth);
        return content;
    });

} // namespace NextRegisterLayout

NextRegisterMainView::NextRegisterMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    // References the registration flag from the constructor.
    Q_UNUSED(NextRegisterLayout::kNextRegisterMainViewLayout);
    // Fills rows 0 to 150 with 50 to 200 cm. For example, row 120 holds 170, which is
    // kStatureRowOf170. The last 50 slots of the array stay zero.
    for (int i = 0; i <= 150; ++i)
        statureData[size_t(i)] = 50 + i;
    pickerViewHeight = BottomSheet::kHeight;
}

void NextRegisterMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    QWidget* content = ViewTags::viewWithTag(this, MyBaseMainView::kContentTag);
    // Gives up silently when the base created no content or the layout did not set the fields.
    // Everything below dereferences these widgets.
    if (!content || !nameTextField)
        return;
    // Retags the content, which the base found by its own tag.
    ViewTags::setTag(content, kContentTag);
    QPointer<NextRegisterMainView> self(this);
    GestureRecognizer::addTap(this, [self] {
        if (self)
            self->hideTheKeyboard();
    });
    // Relies on the six field tags being consecutive from kNameTag to kWeixinTag.
    for (qint64 tag = kNameTag; tag <= kWeixinTag; ++tag) {
        QLineEdit* edit = field(tag);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, [self, tag, edit] {
            edit->clearFocus();
            // Only fields other than the name can have shifted the form, so only they undo the
            // shift on screens shorter than 600.
            if (self && tag != kNameTag && DeviceScreen::height() < 600)
                self->setOffset(0);
        });
    }
    // Each cover built by row() opens its own sheet through viewTap.
    for (qint64 rowTag : {kBirthdayRowTag, kSexRowTag, kStatureRowTag}) {
        GestureRecognizer::addTap(ViewTags::viewWithTag(content, rowTag), [self, rowTag] {
            if (self)
                self->viewTap(rowTag);
        });
    }
    connect(completeBtn, &QPushButton::clicked, this, &NextRegisterMainView::completeBtnClicked);

    myShowPickerView = new ShowSelectPickerView;
    myShowPickerView->setDelegate(this);
    myShowPickerView->myPickerView()->setDataSource(this);
    myShowPickerView->myPickerView()->setDelegate(this);
    BottomSheet::place(content, myShowPickerView);

    myDatePickerView = new ChangeUserAgePickerView;
    myDatePickerView->setDelegate(this);
    // The birthday wheel is bounded by a fixed date and today's date from PlatformClock.
    myDatePickerView->configureBirthdayRange(Unity::getDateFromString(QStringLiteral("1990-01-20")).date(),
                                             PlatformClock::instance().now().date());
    BottomSheet::place(content, myDatePickerView);
}

QLineEdit* NextRegisterMainView::field(qint64 tag) const
{
    // Looks the field up by tag under this view. Callers use the result without a null check, so
    // every tag from kNameTag to kWeixinTag must exist.
    return qobject_cast<QLineEdit*>(ViewTags::viewWithTag(const_cast<NextRegisterMainView*>(this), tag));
}

void NextRegisterMainView::resignFields()
{
    for (qint64 tag = kNameTag; tag <= kWeixinTag; ++tag)
        field(tag)->clearFocus();
}

bool NextRegisterMainView::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only shifts the form. The event always continues to the base filter, so focus
    // handling is unchanged.
    if (event->type() == QEvent::FocusIn && (watched == field(kQQTag) || watched == field(kWeixinTag))) {
        // Only screens under 500 high (shift of 120) and exactly 568 high (shift of 70) move. Any
        // other height leaves the form in place.
        const int height = DeviceScreen::height();
        if (height < 500)
            setOffset(-120);
        else if (height == 568)
            setOffset(-70);
    }
    return MyBaseMainView::eventFilter(watched, event);
}

void NextRegisterMainView::setOffset(int offset)
{
    // Skips the animation when the form is already at the requested offset.
    if (offset == m_offset)
        return;
    const int from = m_offset;
    // m_offset takes the target at once, so formOffset reports where the form is going even while
    // it is still moving.
    m_offset = offset;
    QPointer<NextRegisterMainView> self(this);
    Animation::start(this, 200, [self, from, offset](qreal progress) {
        if (!self || !self->parentWidget())
            return;
        // Interpolates linearly below the nav bar. For example, going from 0 to -120, at progress
        // 0.5 the top is kHeight minus 60.
        const int top = MyCustomNavBar::kHeight + from + qRound((offset - from) * progress);
        self->setGeometry(0, top, self->parentWidget()->width(), self->parentWidget()->height() - MyCustomNavBar::kHeight);
    });
}

void NextRegisterMainView::viewTap(qint64 rowTag)
{
    switch (rowTag) {
    case kBirthdayRowTag:
        // pickerViewType selects what the data source serves: 0 is height (151 rows), 2 is sex (2
        // rows), and 1 marks the date sheet.
        pickerViewType = 1;
        myDatePickerView->setTitleLable(QStringLiteral("生日"));
        showTheDatePicker();
        break;
    case kSexRowTag:
        pickerViewType = 2;
        myShowPickerView->setTitleLable(QStringLiteral("性别"));
        showThePickerView(nullptr);
        break;
    case kStatureRowTag:
        pickerViewType = 0;
        myShowPickerView->setTitleLable(QStringLiteral("身高"));
        showThePickerView(nullptr);
        break;
    default:
        break;
    }
}

void NextRegisterMainView::showThePickerView(QObject*)
{
    resignFields();
    m_delegate.call(&NextRegisterMainViewDelegate::showTheBlackBg, nullptr);
    PickerView* wheel = myShowPickerView->myPickerView();
    // Reloads first because the row count and titles depend on the pickerViewType just set. Height
    // starts at 170 cm; sex starts at 男.
    wheel->reloadAllComponents();
    wheel->selectRow(pickerViewType == 0 ? kStatureRowOf170 : 0, 0, false);
    BottomSheet::open(myShowPickerView);
    Unity::addBlackBgView(myShowPickerView->parentWidget(), myShowPickerView);
}

void NextRegisterMainView::showTheDatePicker()
{
    resignFields();
    m_delegate.call(&NextRegisterMainViewDelegate::showTheBlackBg, nullptr);
    BottomSheet::open(myDatePickerView);
    Unity::addBlackBgView(myDatePickerView->parentWidget(), myDatePickerView);
}

void NextRegisterMainView::closeSheet(QWidget* sheet)
{
    // Removes every dim view tagged 102 under the sheet's parent. Each tag is cleared before
    // deleteLater because the deletion is deferred; otherwise viewWithTag would keep finding the
    // same view and the loop would never end.
    while (QWidget* dim = ViewTags::viewWithTag(sheet->parentWidget(), 102)) {
        ViewTags::setTag(dim, 0);
        dim->hide();
        dim->deleteLater();
    }
    m_delegate.call(&NextRegisterMainViewDelegate::hiddenTheBlackBg, nullptr);
    BottomSheet::close(sheet);
}

void NextRegisterMainView::cancleBtnClicked(QObject*)
{
    closeSheet(myShowPickerView);
}

void NextRegisterMainView::confirmBtnClicked(QObject*)
{
    closeSheet(myShowPickerView);
    // The row is read after closing, which assumes closing the sheet leaves the wheel's selection
    // intact.
    const int row = myShowPickerView->myPickerView()->selectedRowInComponent(0);
    if (pickerViewType == 0) {
        // Guards the array index. For example, row 120 writes "170 cm".
        if (row >= 0 && row <= 150)
            statureField->setText(QStringLiteral("%1 cm").arg(statureData[size_t(row)]));
    } else if (pickerViewType == 2) {
        // Any row other than 0 means 女. The alert warns that sex cannot be changed after
        // registration.
        const QString sex = row == 0 ? QStringLiteral("男") : QStringLiteral("女");
        sexTextField->setText(sex);
        Unity::showSystemAlertWithMessage(
            QStringLiteral("您当前选择的性别为%1，注册后，资料中的性别将不能修改！").arg(sex));
    }
}

void NextRegisterMainView::dateCancleBtnClicked(QObject*)
{
    closeSheet(myDatePickerView);
}

void NextRegisterMainView::dateConfirmBtnClicked(QObject*)
{
    closeSheet(myDatePickerView);
    const QDate date = myDatePickerView->myPickerView()->date();
    // Writes the date without zero padding, as year-month-day.
    birthDayTextField->setText(QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day()));
    const int birthYear = Unity::getRightDateAccordingLocalTime(date.startOfDay()).date().year();
    const int thisYear = Unity::getRightDateAccordingLocalTime(PlatformClock::instance().now()).date().year();
    // Compares calendar years only. A difference of 17 or less shows the minors' notice even if
    // the birthday has not yet come this year; a difference of 18 never does.
    if (thisYear - birthYear <= 17)
        Unity::showSystemAlertWithMessage(
            QStringLiteral("6-18岁儿童青少年处于生长发育期，体成分波动较大，测量数据仅作参考。"));
}

void NextRegisterMainView::hideTheKeyboard(QObject*)
{
    resignFields();
    if (DeviceScreen::height() < 600)
        setOffset(0);
}

// The sheets write display text into the fields, and this converts it back. Sex becomes "1" or
// "2", or stays empty when none was chosen; height "170 cm" becomes "170". The delegate reads the
// string members afterwards.
void NextRegisterMainView::completeBtnClicked()
{
    nameStr.clear();
    birthStr.clear();
    sexStr.clear();
    statureStr.clear();
    qqStr.clear();
    weixinStr.clear();
    nameStr = field(kNameTag)->text();
    birthStr = field(kBirthdayTag)->text();
    const QString sex = field(kSexTag)->text();
    if (sex == QStringLiteral("男"))
        sexStr = QStringLiteral("1");
    else if (sex == QStringLiteral("女"))
        sexStr = QStringLiteral("2");
    statureStr = field(kStatureTag)->text().section(QLatin1Char(' '), 0, 0);
    qqStr = field(kQQTag)->text();
    weixinStr = field(kWeixinTag)->text();
    m_delegate.call(&NextRegisterMainViewDelegate::completeTheRegister, nullptr);
}

int NextRegisterMainView::numberOfComponents(PickerView*)
{
    return 1;
}

int NextRegisterMainView::numberOfRows(PickerView*, int)
{
    // Both counts follow pickerViewType. Any non-zero type serves the two sex rows.
    return pickerViewType == 0 ? 151 : 2;
}

QString NextRegisterMainView::titleForRow(PickerView*, int row, int)
{
    if (pickerViewType == 0)
        return QStringLiteral("%1 cm").arg(statureData[size_t(qBound(0, row, 150))]);
    return row == 0 ? QStringLiteral("男") : QStringLiteral("女");
}

int NextRegisterMainView::rowHeightForComponent(PickerView*, int)
{
    return 34;
}
