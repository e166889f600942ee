#pragma once

#include "platform/DelegatePointer.h"

#include <QColor>
#include <QUrl>
#include <QWidget>

class QWebEngineView;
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
// that ask for a new window too); the delegate hears the end of each load,
// finished or failed. Pages keep nothing on disk: no cookies, cache or
// storage outlive the process.
//
// The engine runs Chromium in helper processes. A process that must not
// start it (tests other than the web view's) turns it off first: a view then
// shows only its background and never reports a load.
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

private:
    void loadFinished(bool ok);

    QWebEngineView* m_engine = nullptr;
    DelegatePointer<WebViewDelegate> m_delegate;
    QColor m_background = Qt::white;
    QUrl m_requested;
};
