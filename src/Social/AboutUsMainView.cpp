/*
 * Builds the about page's content through a registered layout and forwards taps on the new-version
 * button to a delegate. The layout fills the view's vertionLabel and newVersionBtn outlets, which
 * the constructor then uses, so the load has to come first.
 */
#include "Social/AboutUsMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/AppInfo.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {
namespace about_page {

const bool kAboutUsMainViewLayout = LayoutLoader::registerLayout(QStringLiteral("AboutUsMainView"), [](QWidget* owner) -> QWidget* {
    // The cast assumes the owner is an AboutUsMainView. That holds when the constructor loads this
    // layout with itself as owner.
    auto* view = static_cast<AboutUsMainView*>(owner);
    auto* content = new QWidget(view);
    ViewStyle::setBackgroundColor(content, QColor(248, 248, 248));

    auto* logo = new ImageView(content);
    logo->setObjectName(QStringLiteral("logoImageView"));
    logo->setImage(ImageResources::named(QStringLiteral("pic_about_logo")));
    // Positions inside the content: the 80-pixel logo is centred at y 50, the version line sits at
    // y 145, and the button starts at y 200 and is 44 tall.
    ViewStyle::pin(logo, [](const QRect& r) { return QRect((r.width() - 80) / 2, 50, 80, 80); });

    view->vertionLabel = new QLabel(content);
    view->vertionLabel->setObjectName(QStringLiteral("vertionLabel"));
    view->vertionLabel->setAlignment(Qt::AlignCenter);
    view->vertionLabel->setFont(Unity::getCurrentFont(15));
    QPalette palette = view->vertionLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(0x66, 0x66, 0x66));
    view->vertionLabel->setPalette(palette);
    ViewStyle::pin(view->vertionLabel, [](const QRect& r) { return QRect(0, 145, r.width(), 22); });

    view->newVersionBtn = new QPushButton(QStringLiteral("检查新版本"), content);
    view->newVersionBtn->setObjectName(QStringLiteral("newVersionBtn"));
    view->newVersionBtn->setFlat(true);
    view->newVersionBtn->setFocusPolicy(Qt::NoFocus);
    view->newVersionBtn->setFont(Unity::getCurrentFont(16));
    view->newVersionBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: #3d3d3d; background: white; border: none; text-align: left;"
                       " padding-left: 15px; }"));
    ViewStyle::pin(view->newVersionBtn, [](const QRect& r) { return QRect(0, 200, r.width(), 44); });
    return content;
});

} // namespace about_page
} // namespace

AboutUsMainView::AboutUsMainView(QWidget* parent)
    : QWidget(parent)
{
    QWidget* content = LayoutLoader::load(QStringLiteral("AboutUsMainView"), this);
    ViewTags::setTag(content, kContentTag);
    ViewStyle::pinToEdges(content);
    // The label shows the short version string; for a version of "1.2" it reads "iPhone 1.2 版本".
    vertionLabel->setText(QStringLiteral("iPhone %1 版本").arg(AppInfo::shortVersionString()));
    // A tap passes the button itself as sender to newVersionBtnClicked.
    connect(newVersionBtn, &QPushButton::clicked, this, [this] { newVersionBtnClicked(newVersionBtn); });
}

void AboutUsMainView::newVersionBtnClicked(QObject* sender)
{
    m_delegate.call(&AboutUsMainViewDelegate::checkTheNewVersion, sender);
}
