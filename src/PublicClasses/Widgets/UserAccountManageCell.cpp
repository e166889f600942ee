#include "PublicClasses/Widgets/UserAccountManageCell.h"

#include "PublicClasses/Widgets/CellLabel.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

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
    userHeadImageV->setGeometry(15, (h - 48) / 2, 48, 48);
    nameLabel->setGeometry(75, h / 2 - 22, qMax(0, w - 135), 22);
    phoneLabel->setGeometry(75, h / 2 + 2, qMax(0, w - 135), 18);
    isSelectedImageV->setGeometry(w - 44, (h - 24) / 2, 24, 24);
    m_checkButton->setGeometry(w - 60, 0, 60, h);
}

namespace {
const bool kAccountManageCellLayout =
    LayoutLoader::registerLayout(QStringLiteral("UserAccountManageCell"), [](QWidget* owner) {
        auto* cell = new UserAccountManageCell(owner);
        cell->awakeFromNib();
        return cell;
    });
} // namespace
