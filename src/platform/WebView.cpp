#include "platform/WebView.h"

#include "platform/LogCategories.h"
#include "platform/PlatformModule.h"
#include "platform/ViewStyle.h"
#include "platform/WebPageEngine.h"

#include <QTimer>

#include <cstdio>

// bodyscale.web: the web view and its engine.
Q_LOGGING_CATEGORY(lcWeb, "bodyscale.web")

namespace {
namespace web_view {

bool& engineAllowed()
{
    static bool allowed = true;
    return allowed;
}

// What Qt's engine code says while it loads and starts (how it was
// started, its graphics set-up) is the web area's detail, not a warning
// for the person running the app.
class EngineStartNotices {
public:
    EngineStartNotices() { s_previous = qInstallMessageHandler(&EngineStartNotices::handle); }
    ~EngineStartNotices() { qInstallMessageHandler(s_previous); }
    EngineStartNotices(const EngineStartNotices&) = delete;
    EngineStartNotices& operator=(const EngineStartNotices&) = delete;

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (!lcWeb().isDebugEnabled())
            return;
        const QMessageLogContext asDetail(context.file, context.line, context.function, lcWeb().categoryName());
        if (s_previous)
            s_previous(QtDebugMsg, asDetail, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(QtDebugMsg, asDetail, message)));
    }
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace web_view
} // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent)
{
    ViewStyle::setBackgroundColor(this, m_background);
}

WebView::~WebView()
{
    // The page goes while this view can still hear from it.
    if (m_engine)
        delete m_engine->widget();
}

void WebView::setEngineAllowed(bool allowed)
{
    web_view::engineAllowed() = allowed;
}

bool WebView::isEngineAllowed()
{
    return web_view::engineAllowed();
}

void WebView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The engine starts once this white background is on the screen (with
    // whatever lies over it), never before the screen shows.
    if (!m_engineAsked && web_view::engineAllowed()) {
        m_engineAsked = true;
        QTimer::singleShot(0, this, &WebView::startEngine);
    }
}

void WebView::startEngine()
{
    WebPageEngine::Hooks hooks;
    hooks.loadFinished = [this](bool ok) { loadFinished(ok); };
    hooks.refused = [](const QUrl& url) {
        qCInfo(lcWeb) << "not following a link away from the page's site:" << url;
    };
    hooks.console = [](const QString& line) { qCDebug(lcWeb).noquote() << "page:" << line; };
    {
        web_view::EngineStartNotices notices;
        auto* module = PlatformModule::load<WebPageEngineModule>(QString::fromLatin1(PlatformModule::kWebPage));
        if (!module)
            return;
        m_engine = module->createPage(this, hooks, lcWeb().isDebugEnabled());
    }
    m_engine->widget()->setObjectName(QStringLiteral("webEngineView"));
    m_engine->setBackgroundColor(m_background);
    ViewStyle::pinToEdges(m_engine->widget());
    m_engine->widget()->show();
    if (!m_requested.isEmpty())
        m_engine->load(m_requested);
}

void WebView::loadRequest(const QUrl& url)
{
    m_requested = url;
    if (!web_view::engineAllowed()) {
        qCDebug(lcPlatform) << "no web engine in this process; not loading" << url;
        return;
    }
    if (!m_engine) {
        qCDebug(lcWeb) << "loading once the web engine has started:" << url;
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
        m_engine->setBackgroundColor(color);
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
