/*
 * Starts the app. It parses the command-line options and rejects a bad simulated screen height
 * (exit code 2) or a backend base-URL problem (exit code 1) before anything else is set up. It
 * then installs the signal handling, settings location, fonts and style, hands the application to
 * the app delegate and runs the event loop, optionally quitting after a set delay.
 */
#include "App/AppDelegate.h"
#include "App/AppStartup.h"
#include "App/FirstPaintReport.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "platform/AppFonts.h"
#include "platform/AppPaths.h"
#include "platform/DeviceScreen.h"
#include "platform/LogCategories.h"
#include "platform/PhoneStyle.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // These names feed Qt's default settings and standard locations, so they are set before
    // anything reads those.
    QApplication::setApplicationName(QStringLiteral("BodyScale"));
    QApplication::setOrganizationName(QStringLiteral("BodyScale"));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption screenHeight(QStringLiteral("screen-height"),
                                    QStringLiteral("Phone screen height in points: 568 (default), 480, 667 or 736."),
                                    QStringLiteral("points"));
    QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                 QStringLiteral("Quit after the given milliseconds (smoke runs)."),
                                 QStringLiteral("ms"));
    parser.addOption(screenHeight);
    parser.addOption(quitAfter);
    // process() exits by itself for --help and for unknown options.
    parser.process(app);

    // A non-numeric height reads as 0 through toInt and is passed to setHeight like any other
    // number.
    if (parser.isSet(screenHeight) && !DeviceScreen::setHeight(parser.value(screenHeight).toInt())) {
        qCCritical(lcApp, "--screen-height takes 480, 568, 667 or 736");
        return 2;
    }
    // Passwords and session tokens travel to the backend: never in the clear.
    if (const QString problem = BackendSettings::baseURLProblem(); !problem.isEmpty()) {
        qCCritical(lcApp).noquote() << problem;
        return 1;
    }

    // Ended by the system, the app closes as it does when its window closes.
    TerminationSignals::closeWindowsOnSignals();
    AppPaths::keepQtSettingsInDataRoot();
    AppFonts::install();
    PhoneStyle::install();
    FirstPaintReport::installIfAsked(&app);
    // The delegate and the startup object live on main's stack until exec returns, so they last
    // the whole run. The startup object is built with the delegate before application() is called
    // on it.
    AppDelegate delegate;
    AppStartup startup(&delegate);
    delegate.application(&app, {});

    if (parser.isSet(quitAfter))
        QTimer::singleShot(parser.value(quitAfter).toInt(), &app, &QCoreApplication::quit);

    return app.exec();
}
