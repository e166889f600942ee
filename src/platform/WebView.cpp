#include "platform/WebView.h"

#include "platform/GestureRecognizer.h"
#include "platform/LogCategories.h"
#include "platform/PlatformClock.h"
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

// Run in every page: a press of the primary button that moves further than
// a tap may turns into a drag of the page (or of the scrolling box it began
// in) under the finger; it selects nothing, drags no link or picture away,
// and is no tap of what it began on. A press in a field is left to the field.
const char* const kDragScrollsScript = R"JS((() => {
  const slop = %1;
  let press = null;
  let dragged = false;
  const inField = (node) => node instanceof Element
      && node.closest('input, textarea, select, [contenteditable]:not([contenteditable="false"])') !== null;
  const scrollerOf = (node) => {
    for (let box = node instanceof Element ? node : node.parentElement; box; box = box.parentElement) {
      const style = getComputedStyle(box);
      if (/(auto|scroll)/.test(style.overflowX + style.overflowY)
          && (box.scrollHeight > box.clientHeight || box.scrollWidth > box.clientWidth))
        return box;
    }
    return document.scrollingElement || document.documentElement;
  };
  addEventListener('mousedown', (event) => {
    dragged = false;
    press = event.button === 0 && !inField(event.target)
        ? {x: event.clientX, y: event.clientY, box: scrollerOf(event.target), moving: false}
        : null;
  }, true);
  addEventListener('mousemove', (event) => {
    if (!press)
      return;
    if (!(event.buttons & 1)) {
      press = null;
      return;
    }
    const dx = event.clientX - press.x;
    const dy = event.clientY - press.y;
    if (!press.moving && Math.hypot(dx, dy) < slop)
      return;
    press.moving = true;
    dragged = true;
    press.box.scrollBy(-dx, -dy);
    press.x = event.clientX;
    press.y = event.clientY;
    event.preventDefault();
  }, true);
  addEventListener('mouseup', () => { press = null; }, true);
  for (const kind of ['selectstart', 'dragstart']) {
    addEventListener(kind, (event) => {
      if (press)
        event.preventDefault();
    }, true);
  }
  addEventListener('click', (event) => {
    if (!dragged)
      return;
    dragged = false;
    event.preventDefault();
    event.stopImmediatePropagation();
  }, true);
})();)JS";

} // namespace web_view
} // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent)
    , m_noProgress(new PlatformTimer(this))
    , m_deadline(new PlatformTimer(this))
{
    ViewStyle::setBackgroundColor(this, m_background);
    connect(m_noProgress, &PlatformTimer::timeout, this,
            [this] { loadFailed(QStringLiteral("the page made no progress")); });
    connect(m_deadline, &PlatformTimer::timeout, this,
            [this] { loadFailed(QStringLiteral("the page did not load in time")); });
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
    hooks.loadStarted = [this] { loadBegan(); };
    hooks.loadProgress = [this] { loadMovedOn(); };
    hooks.loadFinished = [this](bool ok) { loadFinished(ok); };
    hooks.refused = [](const QUrl& url) {
        qCInfo(lcWeb) << "not following a link away from the page's site:" << url;
    };
    hooks.console = [](const QString& line) { qCDebug(lcWeb).noquote() << "page:" << line; };
    {
        web_view::EngineStartNotices notices;
        auto* module = PlatformModule::load<WebPageEngineModule>(QString::fromLatin1(PlatformModule::kWebPage));
        if (!module) {
            m_engineMissing = true;
            loadFailed(QStringLiteral("the web engine did not load"));
            return;
        }
        m_engine = module->createPage(this, hooks, lcWeb().isDebugEnabled());
    }
    m_engine->addScript(QString::fromUtf8(web_view::kDragScrollsScript).arg(GestureRecognizer::kTapSlop));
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
    loadBegan();
    if (m_engineMissing) {
        // Told on the next turn, as a load's end always is: the asker may
        // set up its delegate and its overlay after asking.
        QTimer::singleShot(0, this, [this] { loadFailed(QStringLiteral("the web engine did not load")); });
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

void WebView::loadBegan()
{
    // A load the page starts while one is under way belongs to it (a
    // redirect, a script's): the time since the first one counts on.
    if (!m_loading) {
        m_loading = true;
        m_deadline->start(kDeadlineMs, false);
    }
    loadMovedOn();
}

void WebView::loadMovedOn()
{
    if (m_loading)
        m_noProgress->start(kNoProgressMs, false);
}

void WebView::endLoad()
{
    m_loading = false;
    m_noProgress->stop();
    m_deadline->stop();
}

void WebView::loadFinished(bool ok)
{
    // What a load stopped here for its time reports afterwards is not news.
    if (!m_loading)
        return;
    if (!ok) {
        loadFailed(QStringLiteral("the page did not load"));
        return;
    }
    endLoad();
    m_delegate.call(&WebViewDelegate::webViewDidFinishLoad, this);
}

void WebView::loadFailed(const QString& why)
{
    if (!m_loading)
        return;
    endLoad();
    if (m_engine)
        m_engine->stop();
    qCWarning(lcPlatform).noquote() << QStringLiteral("web page failed to load (%1):").arg(why) << url();
    m_delegate.call(&WebViewDelegate::webViewDidFailLoadWithError, this, why);
}
