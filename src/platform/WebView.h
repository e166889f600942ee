#pragma once

#include "platform/DelegatePointer.h"

#include <QColor>
#include <QUrl>
#include <QWidget>

class WebPageEngine;
class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidFinishLoad(WebView* webView) { Q_UNUSED(webView); }
    virtual void webViewDidFailLoadWithError(WebView* webView, const QString& error)
    {
        Q_UNUSED(webView);
        Q_UNUSED(error);
    }
};

// A web page in a view, on Qt WebEngine. Links open in the same view (those
// that ask for a new window too), but only within the origin of the address
// it was asked to load; anything else is not followed. The delegate hears
// the end of each load, finished or failed. Pages keep nothing on disk: no
// cookies, cache or storage outlive the process.
//
// The engine (Chromium, in helper processes) is a module loaded when the
// first view has shown its background, so the app starts without it and the
// view stays white while it starts. A process that must not start it (tests
// other than the web view's) turns it off first: a view then shows only its
// background and never reports a load.
class WebView : public QWidget {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    static void setEngineAllowed(bool allowed);
    static bool isEngineAllowed();

    void setDelegate(WebViewDelegate* delegate) { m_delegate = delegate; }
    void loadRequest(const QUrl& url);
    // The page shown, once a link was followed the page it led to.
    QUrl url() const;
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startEngine();
    void loadFinished(bool ok);

    WebPageEngine* m_engine = nullptr;
    bool m_engineAsked = false;
    DelegatePointer<WebViewDelegate> m_delegate;
    QColor m_background = Qt::white;
    QUrl m_requested;
};
