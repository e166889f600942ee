#pragma once

#include "PublicClasses/Widgets/MyBaseMainView.h"

class WebView;

// "使用帮助"'s content: the backend's help page in a web view.
class HelpMainView : public MyBaseMainView {
    Q_OBJECT
public:
    // Outlet.
    WebView* contentWebView = nullptr;

protected:
    friend class MyBaseMainView;
    explicit HelpMainView(QWidget* parent = nullptr);
};
