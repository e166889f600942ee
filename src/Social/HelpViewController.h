#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"
#include "platform/WebView.h"

class HelpMainView;

// "使用帮助": the help page the backend serves, under a loading overlay
// until its load ends. The app holds no help text of its own.
class HelpViewController : public MyBaseViewController, public WebViewDelegate {
    Q_OBJECT
public:
    explicit HelpViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void webViewDidFinishLoad(WebView* webView) override;
    void webViewDidFailLoadWithError(WebView* webView, const QString& error) override;

    HelpMainView* getMainView() const { return mainView; }

private:
    HelpMainView* mainView = nullptr;
};
