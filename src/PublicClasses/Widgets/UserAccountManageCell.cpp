/*
 * Builds and fills the person rows of the client and family lists. dequeueClientRow hands out a
 * spare cell, or makes one from the registered layout and wires it once. fillClient then sets what
 * the row shows each time it is reused. The check button carries the row and group as string
 * properties, which the list reads back through carriedRow and carriedGroup when the button is
 * tapped. resizeEvent lays the subviews out by hand for any cell size.
 */
#include "PublicClasses/Widgets/UserAccountManageCell.h"

#include "PublicClasses/Widgets/CellLabel.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageLoader.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

namespace {
namespace account_manage_cell {

constexpr const char* kCarriedRow = "carriedRow";
constexpr const char* kCarriedGroup = "carriedGroup";

// A missing property converts to an empty string, toInt fails and the result is -1. A null button
// also gives -1.
int carried(const QObject* button, const char* name)
{
    bool ok = false;
    const int value = button ? button->property(name).toString().toInt(&ok) : -1;
    return ok ? value : -1;
}

} // namespace account_manage_cell
} // namespace

UserAccountManageCell* UserAccountManageCell::dequeueClientRow(TableView* table, const ClientRowActions& actions)
{
    const QString identifier = QString::fromLatin1(kClientReuseIdentifier);
    // A reused cell already has its button, long press and separator, so the set-up below runs
    // only for new cells. Connecting again on reuse would add a second connection, and each tap
    // would fire the action twice.
    if (auto* reused = qobject_cast<UserAccountManageCell*>(table->dequeueReusableCellWithIdentifier(identifier)))
        return reused;
    auto* cell = qobject_cast<UserAccountManageCell*>(LayoutLoader::load(QStringLiteral("UserAccountManageCell"), nullptr));
    if (!cell)
        cell = new UserAccountManageCell;
    cell->setReuseIdentifier(identifier);
    cell->setSelectionStyle(SelectionStyle::None);
    // The lambdas hold a QPointer, so a tap or press that arrives after the cell is gone does
    // nothing. The actions are captured by value.
    QPointer<UserAccountManageCell> self(cell);
    connect(cell->m_checkButton, &QPushButton::clicked, cell, [self, action = actions.selectBtnClicked] {
        if (self && action)
            action(self->m_checkButton);
    });
    ViewStyle::setCornerRadius(cell->userHeadImageV, 24);
    ViewStyle::setMasksToBounds(cell->userHeadImageV, true);
    auto* separator = new QWidget(cell);
    separator->setObjectName(QStringLiteral("separator"));
    ViewTags::setTag(separator, kSeparatorTag);
    ViewStyle::setBackgroundColor(separator, QColor(0xde, 0xde, 0xde));
    // It is placed on the bottom pixel of a 66-pixel row (y 65), starting 20 in from the left.
    // fillClient moves it for each row.
    separator->setGeometry(kSeparatorInset, kRowHeight - 1, DeviceScreen::width() - kSeparatorInset, 1);
    GestureRecognizer::addLongPress(cell, [self, action = actions.longClickedCell] {
        if (self && action)
            action(self);
    });
    return cell;
}

void UserAccountManageCell::fillClient(const UserInfoDetailModel& client, bool picked, int row, int group,
                                       bool fullWidthSeparator)
{
    using namespace account_manage_cell;
    // Clearing first matters: a row of a plain list (group -1) must not keep the group that a
    // previous fill left on the reused button.
    dropCarried(m_checkButton);
    m_checkButton->setProperty(kCarriedRow, QString::number(row));
    if (group >= 0)
        m_checkButton->setProperty(kCarriedGroup, QString::number(group));
    isSelectedImageV->setImage(ImageResources::named(
        picked ? QStringLiteral("btn_list_checkbox_press") : QStringLiteral("btn_list_checkbox_normal")));
    // A load for the row's previous person must not land on this one.
    ImageLoader::shared().cancelLoad(userHeadImageV);
    userHeadImageV->setImage(ImageResources::named(QStringLiteral("pic_info_head_defualt")));
    Unity::setHeaderImageURL(client.user_headImage(), userHeadImageV);
    phoneLabel->setText(client.user_phone());
    nameLabel->setText(client.user_remarkName().isEmpty() ? client.user_name() : client.user_remarkName());
    if (QWidget* separator = ViewTags::viewWithTag(this, kSeparatorTag)) {
        const int inset = fullWidthSeparator ? 0 : kSeparatorInset;
        // The position follows the current height rather than kRowHeight. fullWidthSeparator gives
        // an inset of 0, otherwise 20. raise keeps the separator above the content view.
        separator->setGeometry(inset, height() - 1, DeviceScreen::width() - inset, 1);
        separator->raise();
    }
}

int UserAccountManageCell::carriedRow(const QObject* checkButton)
{
    return account_manage_cell::carried(checkButton, account_manage_cell::kCarriedRow);
}

int UserAccountManageCell::carriedGroup(const QObject* checkButton)
{
    return account_manage_cell::carried(checkButton, account_manage_cell::kCarriedGroup);
}

void UserAccountManageCell::dropCarried(QObject* checkButton)
{
    if (!checkButton)
        return;
    checkButton->setProperty(account_manage_cell::kCarriedRow, QVariant());
    checkButton->setProperty(account_manage_cell::kCarriedGroup, QVariant());
}

UserAccountManageCell::UserAccountManageCell(QWidget* parent)
    : TableViewCell(QString(), parent)
{
    QWidget* content = contentView();
    userHeadImageV = new ImageView(content);
    userHeadImageV->setObjectName(QStringLiteral("userHeadImageV"));
    nameLabel = CellLabel::make(content, "nameLabel", 16, QColor(0x33, 0x33, 0x33));
    phoneLabel = CellLabel::make(content, "phoneLabel", 13, QColor(0x99, 0x99, 0x99));
    isSelectedImageV = new ImageView(content);
    isSelectedImageV->setObjectName(QStringLiteral("isSelectedImageV"));
    m_checkButton = new QPushButton(content);
    m_checkButton->setObjectName(QStringLiteral("checkButton"));
    m_checkButton->setFlat(true);
    m_checkButton->setFocusPolicy(Qt::NoFocus);
    m_checkButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    ViewTags::setTag(m_checkButton, kCheckButtonTag);
    resize(320, kRowHeight);
}

void UserAccountManageCell::setSelected(bool selected, bool animated)
{
    TableViewCell::setSelected(selected, animated);
}

void UserAccountManageCell::resizeEvent(QResizeEvent* event)
{
    TableViewCell::resizeEvent(event);
    const int w = width();
    const int h = height();
    // For a 320 by 66 row: the head is a 48-pixel square at (15, 9), the name sits at y 11 and the
    // phone at y 35, both 185 wide, and the check image is at (276, 21).
    userHeadImageV->setGeometry(15, (h - 48) / 2, 48, 48);
    nameLabel->setGeometry(75, h / 2 - 22, qMax(0, w - 135), 22);
    phoneLabel->setGeometry(75, h / 2 + 2, qMax(0, w - 135), 18);
    isSelectedImageV->setGeometry(w - 44, (h - 24) / 2, 24, 24);
    // The button spans the right 60 pixels at full height, so it catches taps well around the
    // 24-pixel check image.
    m_checkButton->setGeometry(w - 60, 0, 60, h);
}

namespace {
// Registered while static objects are initialised, so LayoutLoader::load finds
// "UserAccountManageCell" before any table asks for a row.
const bool kAccountManageCellLayout =
    LayoutLoader::registerLayout(QStringLiteral("UserAccountManageCell"), [](QWidget* owner) -> QWidget* {
        auto* cell = new UserAccountManageCell(owner);
        cell->awakeFromNib();
        return cell;
    });
} // namespace
