/*
 * Shows the backend's help page. viewDidLoad creates the help view, starts loading the page and
 * covers the screen with a loading overlay. The web view delegate callbacks remove that overlay
 * whether the load finishes or fails, and a failure also shows the network error alert.
 */
#include "Social/HelpViewController.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Widgets/Unity.h"
#include "Social/HelpMainView.h"

HelpViewController::HelpViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("HelpViewController"));
}

void HelpViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("使用帮助"));
    mainView = MyBaseMainView::create<HelpMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    Unity::UIViewControllerAddMainView(this, mainView);
    mainView->contentWebView->loadRequest(QUrl(BackendPath::urlString(BackendPath::html_help_html)));
    mainView->contentWebView->setDelegate(this);
    // The overlay stays until one of the two delegate callbacks below runs.
    Unity::addLoadingView(this, QStringLiteral("加载中，请稍候..."));
    mainView->contentWebView->setBackgroundColor(Qt::white);
}

void HelpViewController::webViewDidFinishLoad(WebView*)
{
    Unity::removeLoadingView(this);
}

void HelpViewController::webViewDidFailLoadWithError(WebView*, const QString&)
{
    Unity::removeLoadingView(this);
    Unity::showTheErrorWhenNetworkConnetFailed();
}
