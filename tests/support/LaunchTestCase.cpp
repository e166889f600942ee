/*
 * Starts the real app against the stub backend and gives tests helpers to reach its screens, fill
 * in the login form, move manual time, read and close alerts, and pick a simulated scale. SetUp
 * resets the app's shared objects, switches to the manual clock with instant animations, and
 * registers fallback answers for the start requests. A test then calls launch, or
 * launchWithTheStartLoadRunning followed by waitUntilAnswered, before looking at rootStack,
 * loginScreen or mainScreen. The clock is manual, so app work tied to it moves when a test calls
 * advance, which also runs pending events. TearDown resets the application and push client and
 * flushes deferred deletes before animations return to normal.
 */
#include "LaunchTestCase.h"

#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "platform/ViewTags.h"

#include "UiTestCase.h"

#include "Account/LoginMainView.h"
#include "Account/LoginViewController.h"
#include "App/AppDelegate.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "Social/GeTuiHelper.h"
#include "platform/AlertView.h"
#include "platform/AppInfo.h"
#include "platform/NavigationController.h"
#include "platform/PhoneApplication.h"
#include "platform/PhoneWindow.h"
#include "platform/PlatformClock.h"
#include "platform/PushClient.h"
#include "platform/SimulatedBle.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

void LaunchTestCase::SetUp()
{
    // The base set-up comes first because it provides the backend() that
    // answerTheStartRequestsByDefault registers fallbacks on.
    BackendTestCase::SetUp();
    PhoneApplication::shared().reset();
    PushClient::shared().reset();
    GeTuiHelper::helper().reset();
    useManualClock();
    PlatformClock::instance().setAnimationsInstant(true);
    // These are fallbacks, so any on() script a test adds for the same path is used first, because
    // StubBackend checks scripts before fallbacks.
    answerTheStartRequestsByDefault();
}

void LaunchTestCase::answerTheStartRequestsByDefault()
{
    // A status-0 envelope whose data is an empty array, which reads as a family list with no
    // members.
    backend().fallback(QStringLiteral("/FamilyNew/GetFamilyMembers"), StubReply::envelope(0, QJsonArray()));
    // The reply is built per request: the user id is taken from the query, or from the form when
    // the query lacks it, and looked up among the records stored on the phone.
    backend().fallback(QString::fromLatin1(BackendPath::MeasureRecord_GetLastByUserId), [](const RecordedRequest& request) {
        const auto result = CoreDataManager::manager()->queryUserTestDataModel(request.value(QStringLiteral("userid")));
        // With no stored record, the envelope has status 0 and no data key at all.
        if (!result)
            return StubReply::envelope(0);
        QJsonObject record;
// The macro expands once per field that USER_BODY_TEST_INFO_MODEL_FIELDS lists, copying each
// non-null field under its key, so null fields are left out of the record rather than sent as
// null.
#define BODYSCALE_STORED_FIELD(field, setter, key)                                                                \
    if (!result->field().isNull())                                                                               \
        record.insert(QLatin1String(key), result->field());
        USER_BODY_TEST_INFO_MODEL_FIELDS(BODYSCALE_STORED_FIELD)
#undef BODYSCALE_STORED_FIELD
        return StubReply::envelope(0, record);
    });
    backend().fallback(QString::fromLatin1(BackendPath::User_UploadClientID), StubReply::envelope(0));
    backend().fallback(QString::fromLatin1(BackendPath::Message_HasMessage), StubReply::envelope(0, 0));
}

void LaunchTestCase::TearDown()
{
    PhoneApplication::shared().reset();
    PushClient::shared().reset();
    BackendTestCase::TearDown();
    // Objects scheduled with deleteLater are destroyed now, so widgets from this test do not
    // outlive it into the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PlatformClock::instance().setAnimationsInstant(false);
}

QString LaunchTestCase::defaultsValue(const char* key)
{
    return UserDefaults::standard().stringForKey(QString::fromLatin1(key));
}

void LaunchTestCase::setDefault(const char* key, const QString& value)
{
    UserDefaults::standard().setObject(value, QString::fromLatin1(key));
}

void LaunchTestCase::launch()
{
    // The request count before launching marks where the start-up's requests begin in the record,
    // so only those are forgotten and any the test recorded earlier stay. For example, with 2
    // already recorded, entries from index 2 onward go.
    const qsizetype firstRecorded = backend().requests().size();
    launchWithTheStartLoadRunning();
    waitUntilAnswered();
    backend().forgetRequestsFrom(firstRecorded);
}

void LaunchTestCase::launchWithTheStartLoadRunning()
{
    // The delegate's launch entry is called with no application object and empty options;
    // processEvents then runs the work the launch queued.
    appDelegate()->application(nullptr, {});
    QCoreApplication::processEvents();
}

void LaunchTestCase::waitUntilAnswered()
{
    // Polls for up to 10 s of real time while processing events. On timeout, ASSERT_TRUE returns
    // only from this helper, so the calling test continues unless it checks for a fatal failure.
    ASSERT_TRUE(QTest::qWaitFor([] { return RequestManager::unfinishedRequests() == 0; }, 10000));
    // One more pass runs the handlers for the last answer that came in.
    QCoreApplication::processEvents();
}

PhoneWindow* LaunchTestCase::window() const
{
    return AppScreens::window();
}

QList<ViewController*> LaunchTestCase::rootStack() const
{
    // With no window or no root controller the stack is empty, so loginScreen and mainScreen give
    // null before a launch.
    NavigationController* root = window() ? window()->rootViewController() : nullptr;
    return root ? root->viewControllers() : QList<ViewController*>();
}

LoginViewController* LaunchTestCase::loginScreen() const
{
    const QList<ViewController*> stack = rootStack();
    // Only the bottom controller is checked; qobject_cast gives null when it is some other kind of
    // screen.
    return stack.isEmpty() ? nullptr : qobject_cast<LoginViewController*>(stack.first());
}

AllControlViewController* LaunchTestCase::mainScreen() const
{
    const QList<ViewController*> stack = rootStack();
    return stack.isEmpty() ? nullptr : qobject_cast<AllControlViewController*>(stack.first());
}

MainScreenParts* LaunchTestCase::mainScreenParts() const
{
    return MainScreenParts::of(mainScreen());
}

void LaunchTestCase::rememberLogin(const QString& loginId)
{
    // All three defaults must be set before launch so the start-up reads them: the marker set to
    // "1", the current login id, and the first-use flag set to "1".
    UserDefaults::standard().setObject(QStringLiteral("1"), loginMarkerKey());
    setDefault(APP_LOGIN_USER_CURRENT_LOGIN_ID, loginId);
    setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
}

void LaunchTestCase::logIn(const QString& tel, const QString& password)
{
    LoginViewController* login = loginScreen();
    // A failure here returns from the helper before any field is touched.
    ASSERT_NE(login, nullptr);
    auto* telTextField = child<QLineEdit>(login, QStringLiteral("telTextField"));
    auto* passwordField = child<QLineEdit>(login, QStringLiteral("passwordField"));
    ASSERT_TRUE(telTextField && passwordField);
    // The fields are cleared first because keyClicks appends to whatever text is already there.
    telTextField->clear();
    QTest::keyClicks(telTextField, tel);
    passwordField->clear();
    QTest::keyClicks(passwordField, password);
    QTest::mouseClick(child<QPushButton>(login, QStringLiteral("loginBtn")), Qt::LeftButton);
    // Moves the clock by the login view's own delay so that what the tap scheduled runs before
    // this returns.
    advance(LoginMainView::kLoginDelayMs);
}

QJsonObject LaunchTestCase::loginAnswer(const QString& token, const QString& userId, const QString& name,
                                        int userType, int familyStatus)
{
    return {
        {QStringLiteral("status"), 0},
        {QStringLiteral("token"), token},
        {QStringLiteral("data"),
         QJsonObject{{QStringLiteral("id"), userId},
                     {QStringLiteral("username"), name},
                     {QStringLiteral("usertype"), userType},
                     {QStringLiteral("familystatus"), familyStatus}}},
    };
}

void LaunchTestCase::advance(qint64 ms)
{
    PlatformClock::instance().advance(ms);
    // Events are processed after the clock moves so that timers which came due can run their
    // handlers.
    QCoreApplication::processEvents();
}

QStringList LaunchTestCase::alertMessages()
{
    QStringList messages;
    for (AlertView* alert : AlertView::visibleAlerts())
        messages.append(alert->message());
    return messages;
}

void LaunchTestCase::dismissAlerts()
{
    // Each visible alert gets a click on button 0; processEvents then runs what those clicks
    // trigger.
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->clickButtonAtIndex(0);
    QCoreApplication::processEvents();
}

QString LaunchTestCase::saveScreenshot(const QString& name) const
{
    return UiTestCase::saveScreenshotOf(window(), name);
}

void LaunchTestCase::waitForAnswer(QWidget* over)
{
    // A view that goes away (a session ended on the login screen) waits no more.
    QPointer<QWidget> view = over ? over : mainScreen();
    // The QPointer becomes null if the view is deleted, which also ends the wait. Otherwise the
    // wait lasts until no child carries LoadingView::kTag, for up to 10 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view || ViewTags::viewWithTag(view, LoadingView::kTag) == nullptr; }, 10000));
    QCoreApplication::processEvents();
}

SimulatedScale* LaunchTestCase::shakeAndPickScale(SimulatedScaleConfig config)
{
    // A negative delay keeps the scale from stepping on by itself, so stepOn decides when weighing
    // starts.
    config.stepOnAfterMs = -1;
    auto* scale = new SimulatedScale(config);
    SimulatedRadio::instance().addPeripheral(scale);
    window()->shake();
    // One advertising interval plus a 10 ms margin gives the scan started by the shake time to
    // hear the scale.
    advance(SimulatedRadio::instance().advertisingIntervalMs() + 10);
    QListWidget* table = AppScreens::blueManager()->mainTable();
    // EXPECT rather than ASSERT keeps the helper going, so the scale is still returned and the
    // test can go on.
    EXPECT_NE(table, nullptr);
    if (table) {
        const QList<QListWidgetItem*> found = table->findItems(config.name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (!found.isEmpty())
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(found.first()).center());
    }
    advance(200);
    return scale;
}

void LaunchTestCase::stepOn(SimulatedScale* scale)
{
    scale->stepOn();
    // The scale's measuring time plus 500 ms, so the measurement has finished and been handled.
    advance(scale->config().measuringMs + 500);
}

void LaunchTestCase::pressAndWaitForTheAlert(QWidget* card, const char* button)
{
    QTest::mouseClick(card->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    advance(300);
    // After 300 ms of manual time, waits in real time, for up to kSlowAnswerWaitMs, until any
    // alert is visible.
    ASSERT_TRUE(QTest::qWaitFor([] { return !alertMessages().isEmpty(); }, kSlowAnswerWaitMs));
}
