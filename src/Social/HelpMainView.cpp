/*
 * Registers the help view's layout: a content widget holding a web view pinned to its edges, which
 * is stored in the view's contentWebView outlet. The lambda receives the view being built as its
 * owner and returns the widget that holds its content.
 */
#include "Social/HelpMainView.h"

#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"
#include "platform/WebView.h"

namespace {
namespace help_page {

const bool kHelpMainViewLayout = LayoutLoader::registerLayout(QStringLiteral("HelpMainView"), [](QWidget* owner) -> QWidget* {
    auto* view = static_cast<HelpMainView*>(owner);
    auto* content = new QWidget(view);
    view->contentWebView = new WebView(content);
    view->contentWebView->setObjectName(QStringLiteral("contentWebView"));
    ViewStyle::pinToEdges(view->contentWebView);
    return content;
});

} // namespace help_page
} // namespace

HelpMainView::HelpMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    Q_UNUSED(help_page::kHelpMainViewLayout);
}
