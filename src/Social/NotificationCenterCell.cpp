#include "Social/NotificationCenterCell.h"

#include "PublicClasses/Widgets/CellLabel.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/TruncatingLabel.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {
namespace notification_cell {

const QColor kAcceptGreen(109, 177, 69);

const bool kLayout = LayoutLoader::registerLayout(QStringLiteral("NotificationCenterCell"), [](QWidget* owner) -> QWidget* {
    auto* cell = new NotificationCenterCell(owner);
    ViewStyle::setBackgroundColor(cell->contentView(), Qt::white);
    return cell;
});

} // namespace notification_cell
} // namespace

NotificationCenterCell::NotificationCenterCell(QWidget* parent)
    : TableViewCell(QString::fromLatin1(kReuseIdentifier), parent)
{
    using namespace notification_cell;
    QWidget* content = contentView();
    headerImageV = new ImageView(content);
    headerImageV->setObjectName(QStringLiteral("headerImageV"));
    titleLabel = CellLabel::make(content, "titleLabel", 15, QColor(0x33, 0x33, 0x33));
    // A request says what accepting it allows: its text takes every line the
    // row holds, and only what still does not fit ends in "…".
    auto* description = new TruncatingLabel(content);
    description->setObjectName(QStringLiteral("descriptionLabel"));
    description->setFont(Unity::getSystemFont(kDescriptionFontSize));
    QPalette grey = description->palette();
    grey.setColor(QPalette::WindowText, QColor(0x99, 0x99, 0x99));
    description->setPalette(grey);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setWordWrap(true);
    descriptionLabel = description;
    agreeBtn = new QPushButton(QStringLiteral("同意"), content);
    agreeBtn->setObjectName(QStringLiteral("agreeBtn"));
    agreeBtn->setFlat(true);
    agreeBtn->setFocusPolicy(Qt::NoFocus);
    agreeBtn->setCursor(Qt::PointingHandCursor);
    agreeBtn->setFont(Unity::getSystemFont(13));
    QPalette palette = agreeBtn->palette();
    palette.setColor(QPalette::ButtonText, kAcceptGreen);
    agreeBtn->setPalette(palette);
    agreeBtn->hide();
    rightLabel = CellLabel::make(content, "rightLabel", 13, QColor(0x99, 0x99, 0x99));
    rightLabel->setText(QStringLiteral("已同意"));
    rightLabel->setAlignment(Qt::AlignCenter);
    rightLabel->hide();
}

// Head image 15 in and centred; the texts after it, up to the button's column:
// the title on top, the text's three lines below it, inside the separator.
void NotificationCenterCell::resizeEvent(QResizeEvent* event)
{
    TableViewCell::resizeEvent(event);
    const int w = width();
    headerImageV->setGeometry(15, (kHeight - 50) / 2, 50, 50);
    titleLabel->setGeometry(75, 7, w - 75 - 70, 20);
    descriptionLabel->setGeometry(75, 28, w - 75 - 70, kHeight - 28 - 2);
    agreeBtn->setGeometry(w - 15 - 50, (kHeight - 26) / 2, 50, 26);
    rightLabel->setGeometry(w - 15 - 50, (kHeight - 26) / 2, 50, 26);
}
