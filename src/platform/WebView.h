#pragma once

#include "platform/DelegatePointer.h"
#include "platform/LimitedReply.h"

#include <QColor>
#include <QUrl>
#include <QWidget>

class PlatformTimer;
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
// the end of each load, finished or failed, once. A load ends failed when
// the engine's module does not load, when it makes no progress for
// kNoProgressMs, or when it has not finished kDeadlineMs after it began (the
// limits every answer the app takes is held to); it is stopped then, and
// whatever the page reports of it later is not passed on. A drag moves the
// page under the finger and selects nothing, as on the phone. Pages keep
// nothing on disk: no cookies, cache or storage outlive the process.
//
// The engine (Chromium, in helper processes) is a module loaded when the
// first view has shown its background, so the app starts without it and the
// view stays white while it starts. A process that must not start it (tests
// other than the web view's) turns it off first: a view then shows only its
// background and never reports a load.
class WebView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kNoProgressMs = LimitedReply::kNoProgressMs;
    static constexpr qint64 kDeadlineMs = LimitedReply::kDeadlineMs;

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
    void loadBegan();
    void loadMovedOn();
    void loadFinished(bool ok);
    void loadFailed(const QString& why);
    void endLoad();

    WebPageEngine* m_engine = nullptr;
    bool m_engineAsked = false;
    bool m_engineMissing = false;
    // A load is under way whose end the delegate has not heard.
    bool m_loading = false;
    PlatformTimer* m_noProgress;
    PlatformTimer* m_deadline;
    DelegatePointer<WebViewDelegate> m_delegate;
    QColor m_background = Qt::white;
    QUrl m_requested;
};
