/*
 * Builds the service texts' content view from a layout registered under "PrivacyProtocolMainView".
 * The layout function makes a white content widget holding a scroll view without a horizontal
 * indicator, stores that scroll view in the contentScrollView outlet, and the constructor loads
 * the layout and pins its content to the view's edges.
 */
#include "Social/PrivacyProtocolMainView.h"

#include "platform/LayoutLoader.h"
#include "platform/ScrollView.h"
#include "platform/ViewStyle.h"

namespace {
namespace privacy_page {

const bool kPrivacyProtocolMainViewLayout =
    LayoutLoader::registerLayout(QStringLiteral("PrivacyProtocolMainView"), [](QWidget* owner) -> QWidget* {
        // The owner is cast without a check, so this layout may only be loaded with a
        // PrivacyProtocolMainView as its owner.
        auto* view = static_cast<PrivacyProtocolMainView*>(owner);
        auto* content = new QWidget(view);
        ViewStyle::setBackgroundColor(content, Qt::white);
        view->contentScrollView = new ScrollView(content);
        view->contentScrollView->setObjectName(QStringLiteral("contentScrollView"));
        view->contentScrollView->setShowsHorizontalScrollIndicator(false);
        ViewStyle::pinToEdges(view->contentScrollView);
        return content;
    });

} // namespace privacy_page
} // namespace

PrivacyProtocolMainView::PrivacyProtocolMainView(QWidget* parent)
    : QWidget(parent)
{
    QWidget* content = LayoutLoader::load(QStringLiteral("PrivacyProtocolMainView"), this);
    ViewStyle::pinToEdges(content);
}
