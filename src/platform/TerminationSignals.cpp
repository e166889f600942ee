/*
 * Turns SIGTERM and SIGINT into an orderly close. The signal handler only writes the signal's
 * number into a non-blocking pipe. A socket notifier on the pipe's read end, owned by the
 * application object, drains it inside the event loop, then closes all windows and quits. The pipe
 * is the only state shared between the handler and the loop, so the application object must exist
 * before the one call.
 */
#include "platform/TerminationSignals.h"

#include "platform/LogCategories.h"

#include <QApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_UNIX
// The handler only writes the signal's number here; the event loop reads it.
int g_signalPipe[2] = {-1, -1};

extern "C" void noteSignal(int signal)
{
    // write() may change errno under whatever code the signal interrupted, so the handler restores
    // it.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
    errno = saved;
}
#endif
} // namespace

void TerminationSignals::closeWindowsOnSignals()
{
#ifdef Q_OS_UNIX
    // A second call finds the pipe open and installs nothing again.
    if (g_signalPipe[0] >= 0)
        return;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcPlatform) << "no pipe for termination signals; they end the app without its clean-up";
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        unsigned char number = 0;
        while (::read(g_signalPipe[0], &number, 1) == 1)
            qCInfo(lcPlatform) << "signal" << int(number) << "received: the app closes";
        // Closing the windows before quitting lets their close handling run as after a manual
        // close.
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // The first one closes the app; the next one, should that hang, kills it.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT}) {
        if (::sigaction(signal, &action, nullptr) != 0)
            qCWarning(lcPlatform) << "signal" << signal << "ends the app without its clean-up";
    }
#endif
}
