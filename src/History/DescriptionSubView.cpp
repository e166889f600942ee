#include "History/DescriptionSubView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <cmath>

namespace {
namespace description_box {

// The see-all row at the bottom: 32 points, below the body.
constexpr int kSeeAllHeight = 32;

constexpr int kCollapsedLines = 2;

// The height of that many lines of a wrapping label in this font; a sample
// with a Chinese and a Latin letter, since a line takes the taller of the
// two fonts that draw them.
int linesHeight(const QFont& font, int lines)
{
    const QString sample = QStringList(lines, QStringLiteral("国A")).join(QLatin1Char('\n'));
    return int(std::ceil(QFontMetricsF(font).boundingRect(QRectF(0, 0, 10000, 10000), Qt::TextWordWrap, sample).height()));
}

QPixmap arrowPicture(bool up)
{
    QPixmap picture(12, 8);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (up)
        painter.drawPolyline(QPolygonF({QPointF(1, 7), QPointF(6, 2), QPointF(11, 7)}));
    else
        painter.drawPolyline(QPolygonF({QPointF(1, 1), QPointF(6, 6), QPointF(11, 1)}));
    return picture;
}

const bool kDescriptionLayout = LayoutLoader::registerLayout(QStringLiteral("DescriptionSubView"), [](QWidget* owner) -> QWidget* {
    auto* box = static_cast<DescriptionSubView*>(owner);
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, QColor(0xf7, 0xf7, 0xf7));

    box->label_top_descrip = new QLabel(content);
    box->label_top_descrip->setObjectName(QStringLiteral("label_top_descrip"));
    box->label_top_descrip->setFont(Unity::getBoldFont(15));
    box->label_top_descrip->setStyleSheet(QStringLiteral("color: #6fbc4a;"));
    ViewStyle::pin(box->label_top_descrip, [](const QRect& r) {
        return QRect(20, 6, r.width() - 40, DescriptionSubView::kTitleRowHeight - 6);
    });

    // As wide as the expanded height is reckoned for: the screen less 40.
    // Collapsed (the arrow not highlighted) it is as tall as two whole lines,
    // or the room below them shows the top of a third.
    box->label_bottom_descrip = new QLabel(content);
    box->label_bottom_descrip->setObjectName(QStringLiteral("label_bottom_descrip"));
    box->label_bottom_descrip->setFont(Unity::getSystemFont(DescriptionSubView::kBodyFontSize));
    box->label_bottom_descrip->setStyleSheet(QStringLiteral("color: #666666;"));
    box->label_bottom_descrip->setWordWrap(true);
    box->label_bottom_descrip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ViewStyle::pin(box->label_bottom_descrip, [box](const QRect& r) {
        int height = qMax(0, r.height() - DescriptionSubView::kTitleRowHeight - kSeeAllHeight);
        if (!box->imageV_descrip || !box->imageV_descrip->isHighlighted())
            height = qMin(height, linesHeight(box->label_bottom_descrip->font(), kCollapsedLines));
        return QRect(20, DescriptionSubView::kTitleRowHeight, DeviceScreen::width() - 40, height);
    });

    box->seeAllArea = new QWidget(content);
    box->seeAllArea->setObjectName(QStringLiteral("seeAllArea"));
    ViewStyle::pin(box->seeAllArea, [](const QRect& r) { return QRect(0, r.height() - kSeeAllHeight, r.width(), kSeeAllHeight); });
    box->btn_seeAllContent = new QPushButton(QStringLiteral("查看全文"), box->seeAllArea);
    box->btn_seeAllContent->setObjectName(QStringLiteral("btn_seeAllContent"));
    box->btn_seeAllContent->setFont(Unity::getSystemFont(13));
    box->btn_seeAllContent->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; color: #999999; }"));
    // The tap falls through to the area that holds it.
    box->btn_seeAllContent->setEnabled(false);
    box->btn_seeAllContent->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewStyle::pin(box->btn_seeAllContent, [](const QRect& r) { return QRect(r.width() / 2 - 50, 0, 80, r.height()); });
    box->imageV_descrip = new ImageView(box->seeAllArea);
    box->imageV_descrip->setObjectName(QStringLiteral("imageV_descrip"));
    box->imageV_descrip->setImage(arrowPicture(false));
    box->imageV_descrip->setHighlightedImage(arrowPicture(true));
    box->imageV_descrip->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewStyle::pin(box->imageV_descrip, [](const QRect& r) { return QRect(r.width() / 2 + 30, (r.height() - 8) / 2, 12, 8); });
    return content;
});

} // namespace description_box
} // namespace

DescriptionSubView::DescriptionSubView(QWidget* parent)
    : MyBaseMainView(parent)
{
}
