/*
 * Prepares every profile test. It fixes the clock, sets the first-use defaults, launches, logs in
 * with a scripted answer, waits for the main screen and its start requests, then stores the
 * account's and the member's profiles and starts counting home refresh notifications. Requests are
 * cleared last, so each test sees only its own. The helpers open a detail page as the app's
 * openers do, read stored profiles back, build list answers, tap widgets at their centre and poll
 * conditions, with every age and time text computed against the same manual clock.
 */
#pragma once

#include "support/LaunchTestCase.h"

#include "Account/UserInfoDetailViewController.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ImageView.h"
#include "platform/PlatformClock.h"

#include <QJsonArray>
#include <QTest>

// The app logged in as 1024 (张三, the stub's login answer) on 10 March 2026,
// with stored profiles of the account and of a family member 2048.
class ProfileFixture : public LaunchTestCase {
protected:
    // Ids of the logged-in account and of the stored family member. Tests compare page ids and
    // request userids against them.
    static constexpr const char* kSelf = "1024";
    static constexpr const char* kMember = "2048";

    void SetUp() override
    {
        LaunchTestCase::SetUp();
        PlatformClock::instance().setManual(false);
        // Manual time is set before launch, so every age and weekday the app computes uses this
        // fixed moment and not the real clock.
        PlatformClock::instance().setManual(true, QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        // Both first-use defaults are written before launch() so the app reads them as it starts.
        setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        launch();
        // The login answer must be scripted before logIn, so that the login request it sends finds
        // a reply and returns token tok-1.
        backend().on(QStringLiteral("/User/LoginExt"), StubReply::json(loginAnswer(QStringLiteral("tok-1"))));
        logIn(QStringLiteral("13800000000"), QStringLiteral("abc123"));
        // Waits up to five seconds for the main screen, and fails the setup if it never appears.
        ASSERT_TRUE(QTest::qWaitFor([&] { return mainScreen() != nullptr; }, 5000));
        // The main screen's start requests all answered.
        waitUntilAnswered();
        // Alerts raised while the main screen started are dismissed, so every test begins with an
        // empty alert list.
        dismissAlerts();
        // The account's stored profile has a head image URL. The member's, stored next with gender
        // 2 and height 160, has an empty one.
        storeProfile(QString::fromLatin1(kSelf), QStringLiteral("张三"), QStringLiteral("1990-01-20T00:00:00"),
                     QStringLiteral("1"), QStringLiteral("172"), QStringLiteral("http://img.test/h/a.jpg"));
        storeProfile(QString::fromLatin1(kMember), QStringLiteral("李四"), QStringLiteral("2010-06-15T00:00:00"),
                     QStringLiteral("2"), QStringLiteral("160"), QString());
        // Every REFRESH_HOME_SCROLLVIEW post increments m_refreshes. m_observer only supplies the
        // observer object the center registers.
        NotificationCenter::defaultCenter().addObserver(&m_observer, QString::fromLatin1(REFRESH_HOME_SCROLLVIEW),
                                                        [this](const Notification&) { ++m_refreshes; });
        // Cleared last, so the login and start-up requests never show up in a test's requestsTo or
        // requests.
        backend().clearRequests();
    }

    // Runs the fields through UserInfoDetailModel's own parser, as with a server answer, and adds
    // the model to the store. Tests call it again with an existing id before opening a page, to
    // change what that page reads.
    static void storeProfile(const QString& id, const QString& name, const QString& birthday, const QString& gender,
                             const QString& height, const QString& headImage)
    {
        UserInfoDetailModel model;
        model.parseDataFromDataDict(QJsonObject{{QStringLiteral("id"), id},
                                                {QStringLiteral("username"), name},
                                                {QStringLiteral("birthdate"), birthday},
                                                {QStringLiteral("gender"), gender},
                                                {QStringLiteral("height"), height},
                                                {QStringLiteral("headimg"), headImage}});
        CoreDataManager::manager()->addIntoDataSource(model);
    }
    // Returns an empty optional when the store holds no profile for the id, so callers dereference
    // it only where a profile was stored.
    static std::optional<UserInfoDetailModel> stored(const char* id)
    {
        return CoreDataManager::manager()->queryUserDetailModel(QString::fromLatin1(id));
    }

    // {"status":0,"data":{"items":[...]}}
    static QJsonObject listAnswer(const QJsonArray& items)
    {
        // The same shape serves as a scripted list reply and as the dictionaries handed to open().
        return QJsonObject{{QStringLiteral("status"), 0},
                           {QStringLiteral("data"), QJsonObject{{QStringLiteral("items"), items}}}};
    }

    // The page pushed as an opener pushes it.
    UserInfoDetailViewController* open(const char* id, bool isSelfChangeInfo = false,
                                       const QJsonObject& measurements = {}, const QJsonObject& girths = {})
    {
        // The id, the self flag and both data dictionaries are all set before the push. Empty
        // objects are the defaults and stand for no records handed over.
        auto* screen = new UserInfoDetailViewController;
        screen->setUserID(QString::fromLatin1(id));
        screen->setIsSelfChangeInfo(isSelfChangeInfo);
        screen->setDataDict(measurements);
        screen->setDataLineDict(girths);
        // Pushed without animation, then a second of clock lets the page lay out before tests read
        // its widgets.
        mainScreen()->navigationController()->pushViewController(screen, false);
        advance(1000);
        return screen;
    }
    // The last controller on the root stack, or null when the stack is empty.
    ViewController* top() const { return rootStack().isEmpty() ? nullptr : rootStack().last(); }
    // Presses and releases at the widget's centre, never less than one pixel in, then processes
    // events so handlers have run before the test asserts. For example, a 0×0 widget is tapped at
    // (1,1) and a 100×40 one at (50,20).
    static void tap(QWidget* widget)
    {
        const QPoint at(qMax(1, widget->width() / 2), qMax(1, widget->height() / 2));
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // Polls for up to 5000 ms and returns false on timeout, which callers wrap in ASSERT_TRUE when
    // the rest of the test depends on it.
    static bool waitFor(std::function<bool()> condition) { return QTest::qWaitFor(condition, 5000); }

    // Used only as the observer object passed to addObserver and holds no data. m_refreshes counts
    // the notifications since SetUp.
    QObject m_observer;
    int m_refreshes = 0;
};
