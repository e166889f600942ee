/*
 * Builds the top navigation bar from a registered layout and finds its parts again by tag. The
 * background, back arrow and content are tagged, while the back button and title label are stored
 * on the bar. The constructor hides the back button and arrow until setLeftBtnHiddenNO() shows
 * them. A back tap reaches the delegate through leftBtnClick(). A static helper adds a share
 * button to the bar found in a container.
 */
#include "PublicClasses/Widgets/MyCustomNavBar.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Content (tag 7) holding the bar background (112), the back arrow (8), the
// back button and the title; the status-bar strip is the top 20 points.
const bool kMyCustomNavBarLayout = LayoutLoader::registerLayout(QStringLiteral("MyCustomNavBar"), [](QWidget* owner) -> QWidget* {
    auto* bar = static_cast<MyCustomNavBar*>(owner);
    auto* content = new QWidget(owner);
    auto* background = new QWidget(content);
    // The constructor looks the background up by this tag to colour it.
    ViewTags::setTag(background, MyCustomNavBar::kBackgroundTag);
    ViewStyle::pinToEdges(background);

    auto* arrow = new ImageView(content);
    ViewTags::setTag(arrow, MyCustomNavBar::kBackArrowTag);
    arrow->setImage(ImageResources::named(QStringLiteral("nav_back_arrow")));
    // Fixed frame below the 20-point status strip: 12×20 at (12, 32), centred in the 44-point row.
    ViewStyle::pin(arrow, [](const QRect&) { return QRect(12, 32, 12, 20); });

    bar->leftBtn = new QPushButton(content);
    bar->leftBtn->setObjectName(QStringLiteral("leftBtn"));
    bar->leftBtn->setFlat(true);
    bar->leftBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // Covers the left 60 points of the row, wider than the arrow, so taps beside the arrow also go
    // back.
    ViewStyle::pin(bar->leftBtn, [](const QRect&) { return QRect(0, 20, 60, 44); });
    QObject::connect(bar->leftBtn, &QPushButton::clicked, bar, &MyCustomNavBar::leftBtnClick);

    bar->titleLabel = new QLabel(content);
    bar->titleLabel->setObjectName(QStringLiteral("titleLabel"));
    bar->titleLabel->setAlignment(Qt::AlignCenter);
    bar->titleLabel->setStyleSheet(QStringLiteral("color: white;"));
    // Leaves 60 points on each side for the back and right buttons: on a 375-wide bar it is 255
    // wide.
    ViewStyle::pin(bar->titleLabel, [](const QRect& r) { return QRect(60, 20, r.width() - 120, 44); });
    return content;
});

} // namespace

MyCustomNavBar::MyCustomNavBar(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(kMyCustomNavBarLayout);
    setObjectName(QStringLiteral("MyCustomNavBar"));
    if (QWidget* content = LayoutLoader::load(QStringLiteral("MyCustomNavBar"), this)) {
        // The tagged content is where setLeftBtnHiddenNO() looks for the arrow.
        ViewTags::setTag(content, kContentTag);
        ViewStyle::pinToEdges(content);
    }
    if (leftBtn)
        leftBtn->hide();
    if (QWidget* arrow = ViewTags::viewWithTag(this, kBackArrowTag))
        arrow->hide();
    ViewStyle::setBackgroundColor(ViewTags::viewWithTag(this, kBackgroundTag), Unity::getMainStyleColor());
    if (titleLabel)
        titleLabel->setFont(Unity::getBoldFont(18));
}

void MyCustomNavBar::setLeftBtnHiddenNO()
{
    if (leftBtn)
        leftBtn->show();
    // The arrow is searched under the content; if the layout did not load, only the button is
    // shown.
    if (QWidget* content = ViewTags::viewWithTag(this, kContentTag)) {
        if (QWidget* arrow = ViewTags::viewWithTag(content, kBackArrowTag))
            arrow->show();
    }
}

void MyCustomNavBar::setTitle(const QString& title)
{
    if (titleLabel)
        titleLabel->setText(title);
}

void MyCustomNavBar::setDelegate(MyCustomNavBarDelegate* delegate)
{
    m_delegate = delegate;
}

MyCustomNavBarDelegate* MyCustomNavBar::delegate() const
{
    return m_delegate.get();
}

void MyCustomNavBar::leftBtnClick()
{
    // The delegate receives a null sender, not the button.
    m_delegate.call(&MyCustomNavBarDelegate::leftBtnClicked, nullptr);
}

QPushButton* MyCustomNavBar::addShareButton(QWidget* container)
{
    // The bar is found by kTag inside the container, so whoever adds the bar must tag it.
    QWidget* bar = ViewTags::viewWithTag(container, kTag);
    if (!bar)
        return nullptr;
    auto* shareBtn = new QPushButton(bar);
    shareBtn->setObjectName(QStringLiteral("shareBtn"));
    shareBtn->setFlat(true);
    shareBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    ViewStyle::pin(shareBtn, [](const QRect& r) { return QRect(r.width() - 50, r.height() - 5 - 35, 50, 35); });
    auto* sharePicture = new ImageView(bar);
    sharePicture->setObjectName(QStringLiteral("sharePicture"));
    sharePicture->setImage(ImageResources::named(QStringLiteral("pic_Home_share.png")));
    sharePicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A 27-point picture inset 10 from the right and bottom, inside the 50×35 button area; clicks
    // pass through it to the button.
    ViewStyle::pin(sharePicture, [](const QRect& r) { return QRect(r.width() - 10 - 27, r.height() - 10 - 27, 27, 27); });
    // The bar may already be on screen (a page built on its first selection).
    sharePicture->show();
    shareBtn->show();
    shareBtn->raise();
    return shareBtn;
}
