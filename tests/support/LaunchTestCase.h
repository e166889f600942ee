#pragma once

#include "BackendTestCase.h"
#include "UiTestCase.h"
#include "PublicClasses/Widgets/Unity.h"

#include "PublicClasses/Bluetooth/SimulatedScale.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

class AllControlViewController;
class MainScreenParts;
class SimulatedScale;
class LoginViewController;
class PhoneWindow;
class ViewController;

// The app launched for real (window, root, guide) against the stub backend,
// offscreen, with manual time and instant animations.
class LaunchTestCase : public BackendTestCase {
protected:
    void SetUp() override;
    void TearDown() override;

    static QString loginMarkerKey() { return Unity::loginMarkerKey(); }
    static QString defaultsValue(const char* key);
    static void setDefault(const char* key, const QString& value);

    // The start-up as the process entry runs it; a main screen's start
    // requests (the family list and what follows it) are answered before it
    // returns, and forgotten, so a test counts only its own requests.
    void launch();
    // The same, returning while the start requests are still under way.
    void launchWithTheStartLoadRunning();
    // Until the app has no request under way (RequestManager::unfinishedRequests;
    // a request of an earlier test goes with its stub) and has run the answers.
    static void waitUntilAnswered();
    PhoneWindow* window() const;
    QList<ViewController*> rootStack() const;
    LoginViewController* loginScreen() const;
    AllControlViewController* mainScreen() const;
    // Its pages and the features' entries.
    MainScreenParts* mainScreenParts() const;

    // A stored login under the running version, as a remembered start finds it.
    void rememberLogin(const QString& loginId);

    // Types into the login form and taps login; the form's delay passes.
    void logIn(const QString& tel, const QString& password);
    // {"status": 0, "token": token, "data": the account}.
    static QJsonObject loginAnswer(const QString& token, const QString& userId = QStringLiteral("1024"),
                                   const QString& name = QStringLiteral("张三"), int userType = 0,
                                   int familyStatus = 2);

    // Until the request under way has been answered (its loading view over
    // `over`, the main screen by default, gone).
    void waitForAnswer(QWidget* over = nullptr);

    static void advance(qint64 ms);
    static QStringList alertMessages();

    // How long a test waits for a backend in this process (a login's password
    // digest alone takes over a second under the sanitizers).
    static constexpr int kSlowAnswerWaitMs = 30000;
    // A simulated scale in the air (it steps on only when told), found by a
    // shake and picked in the device list.
    SimulatedScale* shakeAndPickScale(SimulatedScaleConfig config);
    // Steps on; the last card of its kind under `screen` once the answer
    // has come (null, with a failure, if none opens).
    template <typename Card>
    Card* stepOnUntilTheCard(QWidget* screen, SimulatedScale* scale)
    {
        stepOn(scale);
        Card* card = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<Card*> cards = screen->findChildren<Card*>();
                card = cards.isEmpty() ? nullptr : cards.last();
                return card != nullptr;
            },
            kSlowAnswerWaitMs))
            << alertMessages().join(u'|').toStdString();
        advance(300);
        return card;
    }
    // Presses a card's button; an alert shows once its request is answered.
    static void pressAndWaitForTheAlert(QWidget* card, const char* button);
    // Closes every open alert (its first button).
    static void dismissAlerts();
    QString saveScreenshot(const QString& name) const;

    // What the stub answers, unless a test scripts otherwise, to the main
    // screen's own start requests: no family group, the latest result the
    // phone keeps (none: an empty answer), the push client id taken, no
    // unread message.
    void answerTheStartRequestsByDefault();

private:
    static void stepOn(SimulatedScale* scale);
};
