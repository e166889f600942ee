#include "platform/AppFonts.h"
#include "platform/AppPaths.h"
#include "platform/PhoneStyle.h"
#include "platform/WebView.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Where undefined behaviour was found (it ends the process: the build does
// not recover from it).
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

// The leak check at exit walks each thread's dynamic TLS as ASan saw it
// handed out; a plugin's block freed when it is unloaded leaves a stale range
// there, and the walk then crashes ("Tracer caught signal 11") in whichever
// program's layout meets it. Not recording those blocks keeps the check and
// its static TLS roots. Weak: a test program may give options of its own.
extern "C" __attribute__((weak)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test does may reach a real profile, even before a fixture
    // sets its own data root.
    // Nor the user's own configuration, where Qt's settings would go by
    // default (before the data root's own are set below).
    QTemporaryDir configFolder;
    qputenv("XDG_CONFIG_HOME", configFolder.path().toLocal8Bit());
    QTemporaryDir processRoot;
    AppPaths::setDataRoot(processRoot.path());
    // Nor the user's runtime folder (the push socket's): a private one of
    // this process, as a desktop session gives each user.
    QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", runtimeFolder.path().toLocal8Bit());

    // Only the web view's own tests start the web engine (test_webengine);
    // elsewhere a web view stays empty.
    WebView::setEngineAllowed(qEnvironmentVariableIsSet("BODYSCALE_TEST_WEB_ENGINE"));
    QApplication app(argc, argv);
    AppFonts::install();
    PhoneStyle::install();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A request the last test left open ends while the event loop still
    // runs, so the network thread's objects go with it instead of being
    // stranded when the application object dies.
    qDeleteAll(app.findChildren<QNetworkAccessManager*>(Qt::FindDirectChildrenOnly));
    // Objects whose deletion was deferred by the last test go now, not never.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return result;
}
