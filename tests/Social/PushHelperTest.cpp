/*
 * Drives the launched app's push helper against a stubbed backend and the push client's local
 * socket. The fixture answers the last-measure and unread-check calls that launch makes, and tests
 * log in a remembered user or log in through the login screen. The recorded requests then show
 * when the client id is uploaded, where that upload falls among the other calls, and how each kind
 * of upload answer is followed up. Push lines are written to the push client's server behind the
 * bytes of its key file, and the red dot on the settings page is found by its tag.
 */
#include "SocialLaunchFixture.h"
#include "support/LogCapture.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "PublicClasses/Widgets/Unity.h"
#include "Social/GeTuiHelper.h"
#include "platform/Keychain.h"
#include "platform/PhoneApplication.h"
#include "platform/PushClient.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QFile>
#include <QLocalSocket>
#include <QPushButton>
#include <QTest>

namespace {
namespace push_helper_test {

// The paths are kept as QStrings so they compare directly with RecordedRequest::path and the
// backend's counters.
const QString kUploadPath = QString::fromLatin1(BackendPath::User_UploadClientID);
const QString kHasMessagePath = QString::fromLatin1(BackendPath::Message_HasMessage);
const QString kLastPath = QString::fromLatin1(BackendPath::MeasureRecord_GetLastByUserId);
const QString kLoginPath = QString::fromLatin1(BackendPath::User_LoginExt);

} // namespace push_helper_test
} // namespace

using namespace push_helper_test;

// The push helper in the launched app: the device token and the client id
// from the phone and the push client, the upload once per main screen, and
// the pushes that light the red dot.
class PushHelper : public SocialLaunchFixture {
protected:
    void SetUp() override
    {
        SocialLaunchFixture::SetUp();
        // Harmless answers for the calls that launch makes; each test's own scripts are added on
        // top of these.
        backend().on(kLastPath, StubReply::envelope(0, QJsonValue::Null));
        backend().on(kHasMessagePath, StubReply::envelope(0, 0));
    }
    void launchMain()
    {
        rememberLogin(kMe);
        launch();
        ASSERT_NE(mainScreen(), nullptr);
    }
    // The assessment tab, answered: the main screen's first answer uploads.
    void openAssessment()
    {
        // Tab index 1 is the assessment tab, and waitForAnswer waits for its request to be
        // answered.
        QTest::mouseClick(mainScreen()->getTabBar()->itemButton(1), Qt::LeftButton);
        waitForAnswer();
    }
    QWidget* rowDot() const
    {
        SetingMainView* page = mainScreen() ? mainScreen()->getSetingMainView() : nullptr;
        // Returns null when there is no main screen, no settings page, or no view with tag 336
        // under the notification button, so a non-null result means the dot is shown.
        return page ? ViewTags::viewWithTag(page->notificationBtn, 336) : nullptr;
    }
    static void sendPushLine(const QByteArray& line)
    {
        QLocalSocket socket;
        socket.connectToServer(PushClient::shared().serverName());
        ASSERT_TRUE(socket.waitForConnected(2000));
        // The key first, as a local sender reads it beside the socket.
        QFile key(PushClient::shared().keyPath());
        ASSERT_TRUE(key.open(QIODevice::ReadOnly));
        // The key bytes and the line go out in one write, key first, with nothing between them.
        socket.write(key.readAll() + line);
        socket.flush();
        // Waits only for what flush left unsent, and further down waits only if the disconnect has
        // not already completed.
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(2000);
    }
};

TEST_F(PushHelper, theTokenArrivesFirstTheIdThenAndNothingIsUploadedBeforeTheMainScreensFirstAnswer)
{
    rememberLogin(kMe);
    launchWithTheStartLoadRunning();
    ASSERT_NE(mainScreen(), nullptr);
    QCoreApplication::processEvents();
    const QString token = QString::fromLatin1(PhoneApplication::remoteNotificationDeviceToken().toHex());
    // 64 hex digits, which is the 32-byte token written out in hex.
    ASSERT_EQ(token.size(), 64);
    EXPECT_EQ(GeTuiHelper::helper().deviceToken(), token);
    EXPECT_EQ(PushClient::shared().deviceToken(), token);
    const QString id = PushClient::shared().clientId();
    EXPECT_EQ(defaultsValue(GETUI_CLIENT_ID), id);
    EXPECT_EQ(GeTuiHelper::helper().clientIDD(), id);

    // The main screen's first answer (its start's assessment refresh, after
    // the family list) uploads the id, then the unread check follows.
    ASSERT_TRUE(backend().waitForRequestsTo(kHasMessagePath, 1));
    waitUntilAnswered();
    const auto asked = backend().requests();
    // At least four requests, so the three indexed from the end exist. The last of them is the
    // unread check awaited above.
    ASSERT_GE(asked.size(), 4);
    // The expected order is the last-measure answer, then the upload it triggered, then the unread
    // check.
    EXPECT_EQ(asked.at(asked.size() - 3).path, kLastPath);
    EXPECT_EQ(asked.at(asked.size() - 2).path, kUploadPath);
    ASSERT_EQ(backend().countTo(kUploadPath), 1);
    const RecordedRequest upload = backend().requestsTo(kUploadPath).value(0);
    EXPECT_EQ(upload.method, QStringLiteral("POST"));
    EXPECT_EQ(upload.formValue(QStringLiteral("clientId")), id);
    EXPECT_EQ(upload.formValue(QStringLiteral("DeviceNumber")), Unity::getCurrentDeviceVersion());
    EXPECT_EQ(upload.header("userid"), kMe.toUtf8());

    // A client id reported after the token (a push client that lost it)
    // gets the token again.
    PhoneApplication::shared().enterBackground();
    // While the app is in the background, the push client loses its token and the stored id is
    // removed, so becoming active has to bring both back.
    PushClient::shared().registerDeviceToken(QString());
    UserDefaults::standard().removeObjectForKey(QString::fromLatin1(GETUI_CLIENT_ID));
    PhoneApplication::shared().becomeActive();
    // Straight after becomeActive the token is still empty; it only returns once events have run.
    EXPECT_TRUE(PushClient::shared().deviceToken().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(PushClient::shared().deviceToken(), token);
    EXPECT_EQ(defaultsValue(GETUI_CLIENT_ID), id);

    // Once per main screen, however often its assessment answers.
    openAssessment();
    QTest::mouseClick(mainScreen()->getTabBar()->itemButton(0), Qt::LeftButton);
    openAssessment();
    waitUntilAnswered();
    // Two more assessment answers after the first upload still leave the count at one.
    EXPECT_EQ(backend().countTo(kUploadPath), 1);

    // A new main screen uploads again.
    AppScreens::showMainScreen();
    QCoreApplication::processEvents();
    ASSERT_TRUE(backend().waitForRequestsTo(kUploadPath, 2));
}

TEST_F(PushHelper, eachUploadAnswerIsFollowedByOneUnreadCheckAndAnExpiredSessionByOneRepeat)
{
    // Each case lists the upload answers to queue, in order, and the number of upload requests
    // they must produce.
    const struct {
        const char* name;
        QList<StubReply> answers;
        int uploads;
    } cases[] = {
        {"accepted", {StubReply::envelope(0)}, 1},
        {"refused", {StubReply::envelope(7, QJsonValue::Undefined, QStringLiteral("不行"))}, 1},
        {"transport", {StubReply::dropConnection()}, 1},
        // Expired, then the repeat after the re-login, which asks nothing more.
        {"expired", {StubReply::envelope(3), StubReply::envelope(0)}, 2},
    };
    launchMain();
    QTest::qWait(100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend().clearRequests();
        backend().clearScripts();
        // The re-login is stubbed for the expired case, which logs in again before repeating the
        // upload.
        backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
        backend().on(kHasMessagePath, StubReply::envelope(0, 0));
        for (const StubReply& answer : c.answers)
            backend().on(kUploadPath, answer);
        // An empty store uploads the fake id.
        UserDefaults::standard().removeObjectForKey(QString::fromLatin1(GETUI_CLIENT_ID));
        // Called directly with null arguments, to start an upload without a callback from the push
        // client.
        GeTuiHelper::helper().bindClientIDToUserSuccess(nullptr, nullptr);
        ASSERT_TRUE(backend().waitForRequestsTo(kUploadPath, c.uploads));
        ASSERT_TRUE(backend().waitForRequestsTo(kHasMessagePath, 1));
        // An extra 100 ms, so that a stray second upload or unread check would show up in the
        // counts.
        QTest::qWait(100);
        EXPECT_EQ(backend().countTo(kUploadPath), c.uploads);
        EXPECT_EQ(backend().countTo(kHasMessagePath), 1);
        for (const RecordedRequest& upload : backend().requestsTo(kUploadPath))
            EXPECT_EQ(upload.formValue(QStringLiteral("clientId")), QStringLiteral("plovanterix"));
        // No case shows an alert, not even a refused upload or a dropped connection.
        EXPECT_TRUE(alertMessages().isEmpty());
    }

    // Without a session token the repeat sends nothing.
    backend().clearRequests();
    Session::instance()->setToken(QString());
    GeTuiHelper::helper().postClientIdToSever();
    QTest::qWait(100);
    EXPECT_EQ(backend().countTo(kUploadPath), 0);
}

TEST_F(PushHelper, payloadAndRemoteLinesLightTheDotOnTheMainScreenAndNothingOnTheLoginScreen)
{
    launch();
    ASSERT_NE(loginScreen(), nullptr);
    ASSERT_TRUE(PushClient::shared().isListening());
    // Two newline-separated JSON lines, a payload and a remote notification, arrive while only the
    // login screen exists.
    sendPushLine(R"({"payload": "新消息"})" "\n" R"({"remote": {"aps": {}}})" "\n");
    QTest::qWait(100);
    // Neither push may create the main screen.
    EXPECT_EQ(AppScreens::mainScreenAs<AllControlViewController>(), nullptr);

    backend().on(kLoginPath, StubReply::json(loginAnswer(QStringLiteral("tok-1"), kMe)));
    logIn(QStringLiteral("13800000000"), QStringLiteral("abc123"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainScreen() != nullptr; }, 5000));
    // Its start's unread check (none) answered first.
    waitUntilAnswered();
    LogCapture log;
    sendPushLine(R"({"payload": "新消息", "taskid": "t9"})" "\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowDot() != nullptr; }, 5000));
    EXPECT_TRUE(log.contains(QStringLiteral("taskid=t9")));
    EXPECT_TRUE(log.contains(QStringLiteral("新消息")));

    // The dot is cleared first, so the remote notification that follows has to light it again on
    // its own.
    mainScreen()->closeRedDot();
    sendPushLine(R"({"remote": {"aps": {"alert": "x"}}})" "\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowDot() != nullptr; }, 5000));
}

TEST_F(PushHelper, aFailedRegistrationGivesThePushClientAnEmptyTokenAndNoTokenIsEverLogged)
{
    LogCapture log;
    PhoneApplication::shared().setRemoteRegistrationFails(true);
    launch();
    // The settings' answer, then the registration's.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // After a failed registration, both the push client and the helper hold an empty token.
    EXPECT_TRUE(PushClient::shared().deviceToken().isEmpty());
    EXPECT_TRUE(GeTuiHelper::helper().deviceToken().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("the registration for remote notifications failed")));

    PhoneApplication::shared().setRemoteRegistrationFails(false);
    PhoneApplication::shared().registerForRemoteNotifications();
    QCoreApplication::processEvents();
    const QString token = QString::fromLatin1(PhoneApplication::remoteNotificationDeviceToken().toHex());
    EXPECT_EQ(PushClient::shared().deviceToken(), token);
    // Every captured line is checked, so neither the failed registration nor the later success may
    // write the token to the log.
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(token)) << line.toStdString();
}
