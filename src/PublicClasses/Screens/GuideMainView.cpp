/*
 * Builds the content of a guide page through a layout registered under the name "GuideMainView".
 * The registered function takes the page as its owner and casts it to GuideMainView. It creates a
 * white content widget holding the picture, three centred labels and the start button, and stores
 * each of them in the page's public fields. Every child is pinned with a function of the content's
 * rect, so positions follow the page size. The labels are placed from the picture's bottom edge,
 * which has to stay in step with pictureFrame.
 */
#include "PublicClasses/Screens/GuideMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Every guide label is centred, with its colour set by style sheet from the given hex text;
// geometry is left to the caller's pin.
QLabel* guideLabel(QWidget* parent, const QFont& font, const char* color, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    return label;
}

// The picture takes the upper half; the texts follow it; the start button
// sits just above the page dots (52 points above the bottom).
const bool kGuideLayout = LayoutLoader::registerLayout(QStringLiteral("GuideMainView"), [](QWidget* owner) -> QWidget* {
    auto* page = static_cast<GuideMainView*>(owner);
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, Qt::white);
    // This must equal pictureFrame's bottom edge (top 24 plus half the height). For a page 600
    // tall it gives 324, so topLabel spans 336 to 372, bottomLabel 378 to 400 and bottomLabel1 400
    // to 422, each line directly under the one before.
    const auto pictureBottom = [](const QRect& r) { return 24 + r.height() / 2; };

    page->myImageView = new ImageView(content);
    page->myImageView->setObjectName(QStringLiteral("myImageView"));
    ViewStyle::pin(page->myImageView, &GuideMainView::pictureFrame);

    page->topLabel = guideLabel(content, Unity::getBoldFont(28), "#75b826", "topLabel");
    ViewStyle::pin(page->topLabel, [pictureBottom](const QRect& r) {
        return QRect(0, pictureBottom(r) + 12, r.width(), 36);
    });
    page->bottomLabel = guideLabel(content, Unity::getCurrentFont(16), "#6b6b6b", "bottomLabel");
    ViewStyle::pin(page->bottomLabel, [pictureBottom](const QRect& r) {
        return QRect(0, pictureBottom(r) + 54, r.width(), 22);
    });
    page->bottomLabel1 = guideLabel(content, Unity::getCurrentFont(16), "#6b6b6b", "bottomLabel1");
    ViewStyle::pin(page->bottomLabel1, [pictureBottom](const QRect& r) {
        return QRect(0, pictureBottom(r) + 76, r.width(), 22);
    });

    page->bottomBtn = new QPushButton(QStringLiteral("立即体验"), content);
    page->bottomBtn->setObjectName(QStringLiteral("bottomBtn"));
    page->bottomBtn->setFont(Unity::getCurrentFont(17));
    page->bottomBtn->setStyleSheet(QStringLiteral(
        "QPushButton { color: #75b826; background: white; border: 1px solid #75b826; border-radius: 19px; }"));
    ViewStyle::pin(page->bottomBtn, [](const QRect& r) {
        // The button's top is height minus 112. For a 375 by 600 page that puts it at x 112, y
        // 488, and its bottom 74 points above the page's bottom.
        return QRect((r.width() - 150) / 2, r.height() - 62 - 12 - 38, 150, 38);
    });
    return content;
});

} // namespace

// The picture has 30-point side margins, starts 24 points down and takes half the page's height;
// the layout's pictureBottom repeats this arithmetic.
QRect GuideMainView::pictureFrame(const QRect& page)
{
    return QRect(30, 24, page.width() - 60, page.height() / 2);
}

GuideMainView::GuideMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    // Referencing kGuideLayout ties the constructor to the registration; the registration itself
    // already ran when the variable was initialized at static initialization.
    Q_UNUSED(kGuideLayout);
}
