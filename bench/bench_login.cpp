// Leaves a remembered login of an account in a data root, made the way a
// person makes it: the app starts, its own login screen takes the phone
// number and password, and its own code logs in against the backend
// (BODYSCALE_BACKEND_BASE_URL) and stores the session. The start-up
// benchmark then launches the app on a copy of that root.
//
//   BODYSCALE_DATA_ROOT=<root> BODYSCALE_BACKEND_BASE_URL=<url> bench_login <phone> <password>
#include "Account/LoginViewController.h"
#include "App/AppDelegate.h"
#include "App/AppStartup.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/AppScreens.h"
#include "platform/AppFonts.h"
#include "platform/NavigationController.h"
#include "platform/PhoneWindow.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BodyScale"));
    QApplication::setOrganizationName(QStringLiteral("BodyScale"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: bench_login <phone> <password>\n");
        return 2;
    }
    if (const QString problem = BackendSettings::baseURLProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    // The guide pages belong to the very first launch, not to this login.
    UserDefaults::standard().setObject(QStringLiteral("1"), QString::fromLatin1(USER_FIRST_USING_APP));

    AppFonts::install();
    AppDelegate delegate;
    AppStartup startup(&delegate);
    delegate.application(&app, {});

    NavigationController* root = AppScreens::window() ? AppScreens::window()->rootViewController() : nullptr;
    auto* login = root && !root->viewControllers().isEmpty()
                      ? qobject_cast<LoginViewController*>(root->viewControllers().first())
                      : nullptr;
    auto* tel = login ? login->findChild<QLineEdit*>(QStringLiteral("telTextField")) : nullptr;
    auto* password = login ? login->findChild<QLineEdit*>(QStringLiteral("passwordField")) : nullptr;
    auto* button = login ? login->findChild<QPushButton*>(QStringLiteral("loginBtn")) : nullptr;
    if (!tel || !password || !button) {
        std::fprintf(stderr, "bench_login: the app did not open its login screen\n");
        return 1;
    }
    tel->setText(arguments.at(1));
    password->setText(arguments.at(2));
    button->click();

    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    int result = 1;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (AppScreens::mainScreen()) {
            result = 0;
            app.quit();
        } else if (waited.elapsed() > 60000) {
            std::fprintf(stderr, "bench_login: no main screen after 60 s (wrong account or backend?)\n");
            app.quit();
        }
    });
    poll.start(50);
    app.exec();
    return result;
}
