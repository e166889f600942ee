/*
 * Drives the join-family screen against a stubbed backend. Each test logs in, pushes a fresh join
 * screen onto the main screen's navigation stack, taps the join button, then checks the recorded
 * POST form, the alert text and whether the screen is still on top. Requests recorded during login
 * are cleared first, so the join request is the first one counted.
 */
#include "support/LaunchTestCase.h"

#include "Account/JoinFamilyVC.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/PublicConstants.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kJoinPath = QStringLiteral("/FamilyNew/JoinFamily");

// Gives the value of the first pair with that name, or an empty string when there is none, so a
// missing field and an empty one read alike.
QString formValue(const RecordedRequest& request, const QString& name)
{
    for (const auto& pair : request.form) {
        if (pair.first == name)
            return pair.second;
    }
    return QString();
}

} // namespace

// The join screen: the code goes out as typed, success alerts and goes back.
class JoinFamilyScreen : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        PlatformClock::instance().setManual(true, QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
        setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        launch();
        backend().on(QStringLiteral("/User/LoginExt"), StubReply::json(loginAnswer(QStringLiteral("tok-1"))));
        logIn(QStringLiteral("13800000000"), QStringLiteral("abc123"));
        ASSERT_TRUE(waitFor([&] { return mainScreen() != nullptr; }));
        dismissAlerts();
        // Cleared here so that the join request is the first one recorded, which value(0) in the
        // tests relies on.
        backend().clearRequests();
        auto* screen = new JoinFamilyVC;
        screen->setTitle(QStringLiteral("申请加入家庭"));
        mainScreen()->navigationController()->pushViewController(screen, false);
        // Pushed without animation; the second of advanced time lets the screen settle before a
        // test touches it.
        advance(1000);
        m_screen = screen;
    }
    ViewController* top() const { return rootStack().isEmpty() ? nullptr : rootStack().last(); }
    static bool waitFor(std::function<bool()> condition) { return QTest::qWaitFor(condition, 5000); }
    void join()
    {
        QTest::mouseClick(child<QPushButton>(m_screen, QStringLiteral("joinBtn")), Qt::LeftButton);
        // Waits up to 5 s for both the request and an alert, so the checks after join() see the
        // server's answer already handled.
        ASSERT_TRUE(waitFor([&] { return backend().countTo(kJoinPath) > 0 && !alertMessages().isEmpty(); }));
    }

    QPointer<JoinFamilyVC> m_screen;
};

TEST_F(JoinFamilyScreen, anEmptyCodeIsSentAndSuccessAlertsAndGoesBack)
{
    ASSERT_EQ(top(), m_screen.data());
    saveScreenshot(QStringLiteral("join-family"));
    // Status 0 with null data is the answer the screen must treat as success.
    backend().on(kJoinPath, StubReply::json(QJsonObject{{QStringLiteral("status"), 0}, {QStringLiteral("data"), QJsonValue::Null}}));
    join();
    const RecordedRequest request = backend().requestsTo(kJoinPath).value(0);
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_EQ(formValue(request, QStringLiteral("UserId")), QStringLiteral("1024"));
    EXPECT_TRUE(formValue(request, QStringLiteral("KeyCode")).isEmpty());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("成功加入家庭组！")});
    advance(1000);
    EXPECT_NE(top(), m_screen.data());
}

TEST_F(JoinFamilyScreen, aRefusalShowsTheServerTextAndStaysAndARightSwipeGoesBack)
{
    backend().on(kJoinPath, StubReply::json(QJsonObject{{QStringLiteral("status"), 1},
                                                        {QStringLiteral("error"), 1006},
                                                        {QStringLiteral("error_message"), QStringLiteral("邀请码错误或已过期！")}}));
    // The leading space checks that the code goes out exactly as typed, untrimmed.
    QTest::keyClicks(child<QLineEdit>(m_screen, QStringLiteral("textField")), QStringLiteral(" 123456"));
    join();
    EXPECT_EQ(formValue(backend().requestsTo(kJoinPath).value(0), QStringLiteral("KeyCode")), QStringLiteral(" 123456"));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("邀请码错误或已过期！")});
    dismissAlerts();
    advance(1000);
    ASSERT_EQ(top(), m_screen.data());
    // A press near the left edge, moved 60 points and released 150 points to the right with little
    // vertical drift, is a right swipe; the move in between makes it a drag rather than a tap.
    const QPoint start(20, 300);
    QTest::mousePress(m_screen->view(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(m_screen->view(), start + QPoint(60, 2));
    QTest::mouseRelease(m_screen->view(), Qt::LeftButton, Qt::NoModifier, start + QPoint(150, 5));
    advance(1000);
    EXPECT_NE(top(), m_screen.data());
}
