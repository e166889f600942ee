#include "platform/WebView.h"

#include "platform/LogCategories.h"
#include "platform/ViewStyle.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
namespace web_view {

bool& engineAllowed()
{
    static bool allowed = true;
    return allowed;
}

// One profile for every page: off the record, so nothing of a page is
// written outside the app's data root (or anywhere).
QWebEngineProfile* profile()
{
    static QPointer<QWebEngineProfile> shared;
    if (!shared)
        shared = new QWebEngineProfile(QCoreApplication::instance());
    return shared;
}

// A link that asks for a new window opens here instead.
class SameViewEngine : public QWebEngineView {
public:
    using QWebEngineView::QWebEngineView;

protected:
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override { return this; }
};

} // namespace web_view
} // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent)
{
    ViewStyle::setBackgroundColor(this, m_background);
    if (!web_view::engineAllowed())
        return;
    auto* engine = new web_view::SameViewEngine(this);
    engine->setPage(new QWebEnginePage(web_view::profile(), engine));
    engine->page()->setBackgroundColor(m_background);
    engine->setObjectName(QStringLiteral("webEngineView"));
    ViewStyle::pinToEdges(engine);
    connect(engine, &QWebEngineView::loadFinished, this, &WebView::loadFinished);
    m_engine = engine;
}

WebView::~WebView() = default;

void WebView::setEngineAllowed(bool allowed)
{
    web_view::engineAllowed() = allowed;
}

bool WebView::isEngineAllowed()
{
    return web_view::engineAllowed();
}

void WebView::loadRequest(const QUrl& url)
{
    m_requested = url;
    if (!m_engine) {
        qCDebug(lcPlatform) << "no web engine in this process; not loading" << url;
        return;
    }
    m_engine->load(url);
}

QUrl WebView::url() const
{
    return m_engine ? m_engine->url() : m_requested;
}

void WebView::setBackgroundColor(const QColor& color)
{
    m_background = color;
    ViewStyle::setBackgroundColor(this, color);
    if (m_engine)
        m_engine->page()->setBackgroundColor(color);
}

void WebView::loadFinished(bool ok)
{
    if (ok) {
        m_delegate.call(&WebViewDelegate::webViewDidFinishLoad, this);
        return;
    }
    qCWarning(lcPlatform) << "web page failed to load:" << m_engine->url();
    m_delegate.call(&WebViewDelegate::webViewDidFailLoadWithError, this,
                    QStringLiteral("the page did not load"));
}
