#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QWidget;

// One page of the web engine (Chromium), made by the engine's module. It
// follows links only within the origin of the address it was asked to load.
class WebPageEngine {
public:
    struct Hooks {
        // A load began: the one asked for or one the page made itself.
        std::function<void()> loadStarted;
        // The load under way moved on.
        std::function<void()> loadProgress;
        std::function<void(bool ok)> loadFinished;
        // A navigation away from the page's origin, not followed.
        std::function<void(const QUrl& url)> refused;
        // The page's own console lines.
        std::function<void(const QString& line)> console;
    };

    virtual ~WebPageEngine() = default;
    // The page's view; the web view owns it.
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    // Ends the load under way, if any.
    virtual void stop() = 0;
    // A script run in every document of the page (frames too) as it is
    // made, before the page's own, in a world of its own beside theirs.
    virtual void addScript(const QString& source) = 0;
    virtual QUrl url() const = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
};

// The web engine lives in a module of its own, loaded when the first page
// opens, so that the app starts without Chromium, Qt Quick or a GL driver.
class WebPageEngineModule {
public:
    virtual ~WebPageEngineModule() = default;
    // engineLogs: whether Chromium's own log lines should reach the console.
    virtual WebPageEngine* createPage(QWidget* parent, WebPageEngine::Hooks hooks, bool engineLogs) = 0;
};

#define WebPageEngineModule_iid "com.bodyscale.WebPageEngineModule/1"
Q_DECLARE_INTERFACE(WebPageEngineModule, WebPageEngineModule_iid)
