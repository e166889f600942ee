// What makes test_webengine the one test process that starts the web engine
// (Chromium). Set here, in the executable itself, before anything runs: the
// sanitizers read their options at start-up, and the engine reads its
// variables when the first page is made.
#include <QtGlobal>

#include <unistd.h>

// The engine's own (uninstrumented) code frees with a delete that does not
// match its new; the app's code stays checked for everything else. Dynamic
// TLS is not recorded, as in every test program (support/test_main.cpp).
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0:intercept_tls_get_addr=0";
}

// What the engine and the font configuration it loads keep until exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\n"
           "leak:libfontconfig.so\n";
}

namespace {

const bool kWebEngineProcess = [] {
    // Read by the shared test main: web views here load for real.
    qputenv("BODYSCALE_TEST_WEB_ENGINE", "1");
    // As root (CI) the engine starts only without its sandbox.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

} // namespace
