// The web view's engine (Qt WebEngine, Chromium), built as a module that the
// web view loads when its first page opens; the app itself links none of it.
#include "platform/WebPageEngine.h"

#include <QCoreApplication>
#include <QObject>
#include <QOpenGLContext>
#include <QPointer>
#include <QQuickWindow>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

// Qt's setter of the shared GL context: exported by Qt GUI, declared only in
// its private headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {
namespace web_engine_module {

int defaultPort(const QString& scheme)
{
    if (scheme == QLatin1String("http"))
        return 80;
    if (scheme == QLatin1String("https"))
        return 443;
    return -1;
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host() == b.host()
        && a.port(defaultPort(a.scheme())) == b.port(defaultPort(b.scheme()));
}

// Started here, after the application object exists: the engine then asks
// for a shared GL context that the app never made (and warns). The page is
// drawn in software instead, so neither the window nor the app needs GL;
// the shared context the engine reads is one that is never created.
void prepareEngine(bool engineLogs)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (!QOpenGLContext::globalShareContext())
        qt_gl_set_global_share_context(new QOpenGLContext(QCoreApplication::instance()));

    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Chromium writes its own lines to stderr: fatal ones only, unless the
    // web area's debug lines are asked for.
    if (!engineLogs)
        flags += " --log-level=3";
    // Without the sandbox nothing needs the zygote processes, which would
    // outlive every page; each page's process then ends with the page.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") || flags.contains("--no-sandbox"))
        flags += " --no-zygote";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

// One off-the-record profile for the pages that are open (nothing of a page
// is written anywhere); it goes with the last of them.
class SharedProfile {
public:
    static QWebEngineProfile* take()
    {
        if (!s_profile)
            s_profile = new QWebEngineProfile(QCoreApplication::instance());
        ++s_users;
        return s_profile;
    }
    static void release()
    {
        if (--s_users == 0 && s_profile)
            s_profile->deleteLater();
    }

private:
    static inline QPointer<QWebEngineProfile> s_profile;
    static inline int s_users = 0;
};

// Follows navigations within the origin of the address it was asked to load.
class FilteredPage : public QWebEnginePage {
public:
    FilteredPage(QWebEngineProfile* profile, const WebPageEngine::Hooks& hooks, QObject* parent)
        : QWebEnginePage(profile, parent)
        , m_hooks(hooks)
    {
    }

    void loadWithin(const QUrl& url)
    {
        m_origin = url;
        load(url);
    }
    bool allows(const QUrl& url) const { return sameOrigin(url, m_origin); }
    void refuse(const QUrl& url)
    {
        m_refused = url;
        m_hooks.refused(url);
    }
    bool refused(const QUrl& url) const { return !m_refused.isEmpty() && url == m_refused; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (allows(url))
            return true;
        refuse(url);
        return false;
    }

    // A link that asks for a new window opens here instead, if at all: the
    // new window's page only passes on where it was sent.
    QWebEnginePage* createWindow(WebWindowType) override { return new NewWindowPage(this); }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                  const QString& source) override
    {
        m_hooks.console(QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message));
    }

private:
    class NewWindowPage : public QWebEnginePage {
    public:
        explicit NewWindowPage(FilteredPage* opener)
            : QWebEnginePage(opener->profile(), opener)
            , m_opener(opener)
        {
        }

    protected:
        bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
        {
            if (m_opener->allows(url))
                m_opener->load(url);
            else
                m_opener->refuse(url);
            deleteLater();
            return false;
        }

    private:
        FilteredPage* m_opener;
    };

    WebPageEngine::Hooks m_hooks;
    QUrl m_origin;
    QUrl m_refused;
};

class EnginePage : public QWebEngineView, public WebPageEngine {
public:
    EnginePage(QWidget* parent, const Hooks& hooks)
        : QWebEngineView(parent)
        , m_hooks(hooks)
        , m_page(new FilteredPage(SharedProfile::take(), hooks, this))
    {
        setPage(m_page);
        connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            switch (info.status()) {
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                m_hooks.loadFinished(true);
                break;
            case QWebEngineLoadingInfo::LoadFailedStatus:
                m_hooks.loadFinished(false);
                break;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
                // A navigation the filter refused ends the load stopped (a
                // script's, during the page's own load): the page shown
                // stays, so its load has ended, and nothing failed.
                m_hooks.loadFinished(m_page->refused(info.url()));
                break;
            case QWebEngineLoadingInfo::LoadStartedStatus:
                m_hooks.loadStarted();
                break;
            }
        });
        connect(m_page, &QWebEnginePage::loadProgress, this, [this](int) { m_hooks.loadProgress(); });
    }
    ~EnginePage() override
    {
        // The page goes before the profile it uses.
        delete m_page;
        SharedProfile::release();
    }

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override { m_page->loadWithin(url); }
    void stop() override { m_page->triggerAction(QWebEnginePage::Stop); }
    void addScript(const QString& source) override
    {
        QWebEngineScript script;
        script.setSourceCode(source);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setRunsOnSubFrames(true);
        m_page->scripts().insert(script);
    }
    QUrl url() const override { return QWebEngineView::url(); }
    void setBackgroundColor(const QColor& color) override { m_page->setBackgroundColor(color); }

private:
    Hooks m_hooks;
    FilteredPage* m_page;
};

} // namespace web_engine_module
} // namespace

class WebEngineModule : public QObject, public WebPageEngineModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WebPageEngineModule_iid)
    Q_INTERFACES(WebPageEngineModule)

public:
    WebPageEngine* createPage(QWidget* parent, WebPageEngine::Hooks hooks, bool engineLogs) override
    {
        if (!m_prepared) {
            web_engine_module::prepareEngine(engineLogs);
            m_prepared = true;
        }
        return new web_engine_module::EnginePage(parent, hooks);
    }

private:
    bool m_prepared = false;
};

#include "WebEngineModule.moc"
