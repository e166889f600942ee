/*
 * Runs the built app as a child process with a temporary data root and runtime folder, pointed at
 * the stub backend. For each of SIGTERM and SIGINT, it waits until the runtime folder holds
 * exactly two entries named with the push client's server prefix, one of them carrying the key
 * suffix. It then sends the signal and expects a normal exit with code 0 and no prefixed entries
 * left behind.
 */
#include "support/BackendTestCase.h"

#include "platform/PushClient.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

using Termination = BackendTestCase;

// The app as a process of its own, offscreen, with a data root and a
// private runtime folder of its own, against the stub backend.
TEST_F(Termination, aSignalClosesTheAppAndItsPushSocketAndKeyGoWithIt)
{
    // Each signal gets fresh temporary folders, so entries left by the first run can neither
    // satisfy nor spoil the second.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QTemporaryDir data;
        QTemporaryDir runtime;
        ASSERT_TRUE(data.isValid() && runtime.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("BODYSCALE_DATA_ROOT"), data.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("BODYSCALE_BACKEND_BASE_URL"), backend().baseURL());
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=" BODYSCALE_TEST_SUPPORT_DIR "/lsan.supp"));
        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(BODYSCALE_APP_EXECUTABLE), {});
        ASSERT_TRUE(app.waitForStarted());

        const QString prefix = QLatin1String(PushClient::kServerPrefix);
        const auto pushFiles = [&] {
            // QDir::System is needed because on Unix it lists sockets, so the socket entry is
            // counted next to the key file.
            return QDir(runtime.path()).entryList({prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::System);
        };
        // Allows up to 60 s for the app to start up and create both entries before the signal is
        // sent.
        const bool listening = QTest::qWaitFor([&] { return pushFiles().size() == 2; }, 60000);
        ASSERT_TRUE(listening) << pushFiles().join(u' ').toStdString();
        EXPECT_EQ(pushFiles().filter(QLatin1String(PushClient::kKeySuffix)).size(), 1);

        // The signal goes straight to the child's pid, and waitForFinished then allows it up to 60
        // s to shut down.
        ASSERT_EQ(::kill(pid_t(app.processId()), signal), 0);
        ASSERT_TRUE(app.waitForFinished(60000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0);
        EXPECT_EQ(pushFiles(), QStringList());
    }
}

} // namespace
