/*
 * Builds one page of the measuring guide. A registered layout makes a near-opaque black root
 * holding a picture and a wrapped white hint, and the constructor loads that layout into the page
 * and stretches it to fill. The builder fills the page's myImageView and bottomLabel, so callers
 * set the picture and text only after construction.
 */
#include "History/GirthEntry/BodyLinesGuideView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QLabel>

namespace {
namespace girth_guide_page {

const bool kGuidePageLayout = LayoutLoader::registerLayout(QStringLiteral("BodyLinesGuideView"), [](QWidget* owner) -> QWidget* {
    auto* page = static_cast<BodyLinesGuideView*>(owner);
    // A dark veil over the entry screen, the picture in its upper part and
    // the hint below it.
    auto* root = new QWidget(owner);
    ViewStyle::setBackgroundColor(root, QColor(0, 0, 0, 225));
    page->myImageView = new ImageView(root);
    page->myImageView->setObjectName(QStringLiteral("myImageView"));
    ViewStyle::pin(page->myImageView, [](const QRect& r) {
        // side is the picture's height: the smaller of the width less 80 and two thirds of the
        // height less 200. The width is two thirds of side, centred. On a 375 by 667 page, side =
        // min(295, 311) = 295, so the picture is 196 by 295 at x 89, y 70.
        const int side = qMin(r.width() - 80, (r.height() - 200) * 2 / 3);
        return QRect((r.width() - side * 2 / 3) / 2, 70, side * 2 / 3, side);
    });
    page->bottomLabel = new QLabel(root);
    page->bottomLabel->setObjectName(QStringLiteral("bottomLabel"));
    page->bottomLabel->setWordWrap(true);
    page->bottomLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    page->bottomLabel->setFont(Unity::getCurrentFont(15));
    page->bottomLabel->setStyleSheet(QStringLiteral("color: #ffffff; background: transparent;"));
    // The hint is a 100-point box whose top sits 170 above the bottom edge, inset 30 on each side.
    ViewStyle::pin(page->bottomLabel, [](const QRect& r) { return QRect(30, r.height() - 170, r.width() - 60, 100); });
    return root;
});

} // namespace girth_guide_page
} // namespace

BodyLinesGuideView::BodyLinesGuideView(QWidget* parent)
    : QWidget(parent)
{
    // Loading runs the registered builder with this page as its owner, which sets both outlets.
    QWidget* root = LayoutLoader::load(QStringLiteral("BodyLinesGuideView"), this);
    ViewStyle::pinToEdges(root);
}
