/*
 * Drives the two ways into the coach area against the stub backend and checks which screen ends on
 * top, what is fetched and which flags change. One way is the home button; the other is the
 * settings row, reached through managerTheUser. The CoachEntries tests launch as a coach or not
 * and follow each entry to the workspace, the coach page or the verification screen. The
 * Verification tests add helpers that open the verification screen, fill its two fields and press
 * complete, then follow each reply through re-login, the stored profile and the client fetch.
 * Every test starts with launchAs, which forgets the launch's own requests, so each countTo counts
 * only what that test caused.
 */
#include "CoachFixture.h"

#include "Coach/TarveloUserLoginViewController.h"
#include "Coach/UserAccountManageViewController.h"
#include "Coach/UserManagerNewViewController.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/ImageView.h"

namespace {

// Recorded requests are keyed by path, so both routes come from the shared BackendPath constants
// the app itself sends to.
const QString kCoachPath = QString::fromLatin1(BackendPath::User_GetCustomerCoach);
const QString kDeleteCoachPath = QString::fromLatin1(BackendPath::User_DeleteCoach);
// The whole notice shown after a successful verification; it is compared whole against the alert's
// message, so any change to the wording must be made here too.
const QString kSuccessText =
    QStringLiteral("您已成为营养顾问账户，不再是其它营养顾问的客户，将从其它营养顾问的客户管理列表中移除。");

// Adds nothing to CoachLaunch; it only gives these tests their own suite name.
class CoachEntries : public CoachLaunch {};

TEST_F(CoachEntries, aCoachGoesStraightToTheWorkspaceFromBothEntriesAndOnlyTheHomeEntryMarksTheHomePager)
{
    launchAs(true);
    // An empty group list lets the workspace's first fetch finish without raising an error alert
    // over the checks below.
    backend().replace(groupsPath(), StubReply::envelope(0, QJsonArray()));
    mainScreen()->managerTheUser(nullptr);
    advance(600);
    EXPECT_STREQ(top()->metaObject()->className(), "CoashManageViewController");
    // Entering from settings leaves the home pager's refresh flag at 0; the home-button entry
    // below sets it to 1.
    EXPECT_EQ(mainScreenParts()->home()->getNeedRefreshTheHomeView(), 0);
    // Back to the main screen without animation, so the second entry starts from the same place as
    // the first.
    navigation()->popToRootViewControllerAnimated(false);

    QTest::mouseClick(child<QPushButton>(mainScreen()->getHomeMainV(), QStringLiteral("addWaistLinesBtn")), Qt::LeftButton);
    advance(600);
    EXPECT_STREQ(top()->metaObject()->className(), "CoashManageViewController");
    EXPECT_EQ(mainScreenParts()->home()->getNeedRefreshTheHomeView(), 1);
    // A coach is never asked for its own coach by either entry: the coach route gets no request at
    // all.
    EXPECT_EQ(backend().countTo(kCoachPath), 0);
}

TEST_F(CoachEntries, anAccountThatIsNoCoachIsAskedForItsCoachOnlyFromTheSettingsRow)
{
    launchAs(false);
    // For an account that is no coach, the home button goes straight to the verification screen
    // without asking the backend anything.
    QTest::mouseClick(child<QPushButton>(mainScreen()->getHomeMainV(), QStringLiteral("addWaistLinesBtn")), Qt::LeftButton);
    advance(600);
    EXPECT_STREQ(top()->metaObject()->className(), "TarveloUserLoginViewController");
    EXPECT_EQ(titleOf(top()), QStringLiteral("登录"));
    EXPECT_EQ(backend().countTo(kCoachPath), 0);
    navigation()->popToRootViewControllerAnimated(false);

    struct Case {
        const char* name;
        StubReply reply;
        const char* opens;
    };
    const QJsonObject coach{{QStringLiteral("id"), 77}, {QStringLiteral("username"), QStringLiteral("李教练")},
                            {QStringLiteral("phone"), QStringLiteral("13911112222")},
                            {QStringLiteral("headimg"), QStringLiteral("abc")}};
    // A coach object opens the client-management page; a status-0 reply whose data is missing or
    // null falls back to the verification screen, as for an account with no coach.
    const Case cases[] = {
        {"with a coach", StubReply::envelope(0, coach), "UserManagerNewViewController"},
        {"without data", StubReply::json({{QStringLiteral("status"), 0}}), "TarveloUserLoginViewController"},
        {"with null data", StubReply::json({{QStringLiteral("status"), 0}, {QStringLiteral("data"), QJsonValue::Null}}),
         "TarveloUserLoginViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // replace swaps the single stub answer, so each managerTheUser call meets only its own
        // case's reply.
        backend().replace(kCoachPath, c.reply);
        mainScreen()->managerTheUser(nullptr);
        settle();
        // ASSERT rather than EXPECT: the page checks below would read the wrong screen if the
        // class differs.
        ASSERT_STREQ(top()->metaObject()->className(), c.opens);
        // Only the first case reaches this page; for the others the cast is null and the block is
        // skipped.
        if (auto* page = qobject_cast<UserManagerNewViewController*>(top())) {
            EXPECT_EQ(titleOf(page), QStringLiteral("客户管理"));
            EXPECT_EQ(page->getMainView()->nameLabel->text(), QStringLiteral("李教练"));
            EXPECT_EQ(page->getMainView()->telLabel->text(), QStringLiteral("13911112222"));
            // A head-image text that is too short shows the placeholder.
            EXPECT_FALSE(page->getMainView()->headerImgView->image().isNull());
            EXPECT_EQ(ViewStyle::cornerRadius(page->getMainView()->cancelCoashView), 12.5);
            EXPECT_EQ(ViewStyle::cornerRadius(page->getMainView()->cancelCoashFrame), 13.5);
            saveScreenshot(QStringLiteral("coach_page"));
        }
        // Each case returns to the main screen and lets the 600 ms transition finish, so the next
        // case's push starts from the root.
        navigation()->popToRootViewControllerAnimated(false);
        advance(600);
    }
    // One coach request per case, three in all: the settings entry asks every time and caches
    // nothing.
    EXPECT_EQ(backend().countTo(kCoachPath), 3);
}

TEST_F(CoachEntries, endingTheBindingAsksFirstAndPopsWithItsNoticeOnlyAfterSuccess)
{
    launchAs(false);
    // Only id and username, which is enough for the coach page to open.
    backend().replace(kCoachPath, StubReply::envelope(0, QJsonObject{{QStringLiteral("id"), 77},
                                                                 {QStringLiteral("username"), QStringLiteral("李教练")}}));
    mainScreen()->managerTheUser(nullptr);
    settle();
    auto* page = qobject_cast<UserManagerNewViewController*>(top());
    ASSERT_NE(page, nullptr);
    // Fires the first gesture recognizer of the cancel view directly, then runs queued events so
    // the confirmation alert exists before the next check reads it.
    const auto tapCancel = [&] {
        GestureRecognizer::recognizersOf(page->getMainView()->cancelCoashView).first()->trigger();
        QCoreApplication::processEvents();
    };
    tapCancel();
    ASSERT_EQ(alertMessages(), QStringList{QStringLiteral("解除绑定后，您将从该营养顾问的客户列表中移除。不在是该营养顾问的客户。")});
    EXPECT_EQ(AlertView::lastAlert()->buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
    // Index 0 is the cancel button; answering with it must send no delete request.
    AlertView::lastAlert()->clickButtonAtIndex(0);
    // A short real wait gives a wrongly sent request time to reach the stub before it is counted.
    QTest::qWait(50);
    EXPECT_EQ(backend().countTo(kDeleteCoachPath), 0);

    // Status 1 with a message: the page stays on top and shows the server's message rather than
    // popping.
    backend().replace(kDeleteCoachPath, StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("您还没有营养顾问！")));
    tapCancel();
    AlertView::lastAlert()->clickButtonAtIndex(1);
    settle();
    EXPECT_EQ(top(), page);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("您还没有营养顾问！")});
    dismissAlerts();

    // Status 0 pops back to the main screen, and the success notice is shown there rather than on
    // the closed page.
    backend().replace(kDeleteCoachPath, StubReply::envelope(0));
    tapCancel();
    AlertView::lastAlert()->clickButtonAtIndex(1);
    settle();
    EXPECT_EQ(top(), mainScreen());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("解除绑定成功！")});
}

// The verification screen -------------------------------------------------------------

class Verification : public CoachLaunch {
protected:
    // Enters through the home button as an account that is no coach; the cast gives nullptr if
    // anything else ends on top, which every caller asserts against.
    TarveloUserLoginViewController* openVerification()
    {
        QTest::mouseClick(child<QPushButton>(mainScreen()->getHomeMainV(), QStringLiteral("addWaistLinesBtn")), Qt::LeftButton);
        advance(600);
        return qobject_cast<TarveloUserLoginViewController*>(top());
    }
    // Writes both fields with setText; an empty string leaves that field empty for the refusal
    // cases.
    static void fill(TarveloUserLoginViewController* screen, const QString& spid, const QString& pin)
    {
        screen->getMainView()->userIdTextField->setText(spid);
        screen->getMainView()->passwordTextField->setText(pin);
    }
    // Clicks complete and runs queued events once, so checks made before anything is sent, and the
    // alerts they raise, are done when it returns.
    static void complete(TarveloUserLoginViewController* screen)
    {
        QTest::mouseClick(screen->getMainView()->completeBtn, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

TEST_F(Verification, emptyFieldsAreRefusedBeforeAnythingIsSent)
{
    launchAs(false);
    TarveloUserLoginViewController* screen = openVerification();
    ASSERT_NE(screen, nullptr);
    // The pin field hides what is typed.
    EXPECT_EQ(screen->getMainView()->passwordTextField->echoMode(), QLineEdit::Password);
    saveScreenshot(QStringLiteral("coach_verification"));
    const struct {
        const char* spid;
        const char* pin;
        const char* alert;
    } cases[] = {{"", "", "请您输入账号！"}, {"", "123", "请您输入账号！"}, {"YH1", "", "请您输入密码！"}};
    for (const auto& c : cases) {
        fill(screen, QString::fromUtf8(c.spid), QString::fromUtf8(c.pin));
        complete(screen);
        EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8(c.alert)});
        dismissAlerts();
    }
    // None of the three refusals reached the check route.
    EXPECT_EQ(backend().countTo(checkPath()), 0);
}

TEST_F(Verification, successMarksTheStoredAccountPopsOverTheCoachPageAndTheMainScreenFetchesTheClientsOnce)
{
    launchAs(false);
    Session::instance()->setCurrentID(QStringLiteral("2048")); // a family member on the home pager
    // From the settings page, made for an account that is no coach.
    QTest::mouseClick(mainScreen()->getTabBar()->itemButton(3), Qt::LeftButton);
    ASSERT_NE(child(mainScreen()->getSetingMainView(), QStringLiteral("gotoFamilyMemberBtn")), nullptr);
    // A coach object with an id only, enough for the coach page to open from the settings row.
    backend().replace(kCoachPath, StubReply::envelope(0, QJsonObject{{QStringLiteral("id"), 77}}));
    mainScreen()->managerTheUser(nullptr);
    settle();
    auto* page = qobject_cast<UserManagerNewViewController*>(top());
    ASSERT_NE(page, nullptr);
    // The page's become-coach action pushes the verification screen over the coach page.
    page->becomCoash_UserManagerNew(nullptr);
    advance(600);
    auto* screen = qobject_cast<TarveloUserLoginViewController*>(top());
    ASSERT_NE(screen, nullptr);
    // Main screen, coach page, verification screen.
    ASSERT_EQ(navigation()->viewControllers().size(), 3);

    // The first answer says the session expired: re-login, then the same request again.
    int checks = 0;
    // checks counts the requests, so it reaches 2 only if the app repeats the check after the
    // silent re-login; the repeat gets status 0.
    backend().replace(checkPath(), [&](const RecordedRequest&) {
        return ++checks == 1 ? StubReply::envelope(3) : StubReply::envelope(0);
    });
    backend().replace(customersPath(), StubReply::envelope(0, QJsonArray{client(501, QStringLiteral("客户甲"))}));
    LogCapture log;
    fill(screen, QStringLiteral("YH2016"), QStringLiteral("880512"));
    complete(screen);
    // Waits for the repeated request, not just the first, before any answer is judged.
    ASSERT_TRUE(backend().waitForRequestsTo(checkPath(), 2));
    settle();
    // The last request is the repeat, which must carry the token the re-login stub handed out.
    const RecordedRequest sent = backend().requestsTo(checkPath()).last();
    // userid is the current member set above, 2048, not the login id 1024.
    EXPECT_EQ(sent.formValue(QStringLiteral("userid")), QStringLiteral("2048"));
    EXPECT_EQ(sent.formValue(QStringLiteral("spid")), QStringLiteral("YH2016"));
    EXPECT_EQ(sent.formValue(QStringLiteral("pin")), QStringLiteral("880512"));
    EXPECT_EQ(sent.formValue(QStringLiteral("ut")), QStringLiteral("tok-new"));
    // Exactly one re-login for the one expired answer.
    EXPECT_EQ(backend().countTo(loginPath()), 1);
    // The pin never reaches the captured log output.
    EXPECT_FALSE(log.contains(QStringLiteral("880512")));

    // Both pages gone at once; the alert stays over the main screen, which
    // fetched the clients once and shows them in the client list.
    EXPECT_TRUE(alertMessages().contains(kSuccessText));
    EXPECT_TRUE(Session::instance()->isHaveAdminister());
    // The stored profile of the login account now has userType "1", the same value launchAs writes
    // for a coach.
    EXPECT_EQ(CoreDataManager::manager()->queryUserDetailModel(kLoginId)->user_userType(), QStringLiteral("1"));
    ASSERT_TRUE(backend().waitForRequestsTo(customersPath(), 1));
    settle();
    // Both pushed pages are gone together, replaced by the client list: the stack is main screen
    // plus list.
    ASSERT_EQ(navigation()->viewControllers().size(), 2);
    EXPECT_EQ(navigation()->viewControllers().first(), mainScreen());
    auto* list = qobject_cast<UserAccountManageViewController*>(top());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->userArr().size(), 1);
    EXPECT_EQ(list->userArr().first().user_name(), QStringLiteral("客户甲"));
    // The client fetch is also made for the current member, 2048.
    EXPECT_EQ(backend().requestsTo(customersPath()).first().queryValue(QStringLiteral("userid")), QStringLiteral("2048"));
    // The main screen cleared its fetch flag after fetching, and the home pager is marked for
    // refresh.
    EXPECT_EQ(mainScreenParts()->coach()->isGotoTheUserManagerController(), 0);
    EXPECT_EQ(mainScreenParts()->home()->getNeedRefreshTheHomeView(), 1);
    // The fetched client 501 is stored as a profile too.
    EXPECT_TRUE(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("501")).has_value());
    // The alert is on screen over the client list, and stays until it is answered.
    for (const qint64 later : {0, 4000}) {
        SCOPED_TRACE(later);
        advance(later);
        AlertView* alert = AlertView::lastAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->message(), kSuccessText);
        QWidget* box = child(alert, QStringLiteral("alertBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        // Whatever widget lies at the box's centre in the window must be the box or inside it,
        // otherwise something covers the alert.
        QWidget* onTop = window()->childAt(box->mapTo(window(), box->rect().center()));
        EXPECT_TRUE(onTop == box || box->isAncestorOf(onTop)) << (onTop ? onTop->objectName().toStdString() : "nothing");
    }
    saveScreenshot(QStringLiteral("coach_verified_alert_over_the_client_list"));
    dismissAlerts();

    // A later appearance fetches nothing. The settings page is the coach's now.
    navigation()->popToViewController(mainScreen(), false);
    SetingMainView* settings = mainScreen()->getSetingMainView();
    ASSERT_NE(settings, nullptr);
    // After popping, the settings background is still the one showing.
    EXPECT_TRUE(mainScreen()->getSetBgView()->isVisible());
    // The family-member button is gone and the manage-users row is now labelled for client
    // management.
    EXPECT_EQ(child(settings, QStringLiteral("gotoFamilyMemberBtn")), nullptr);
    EXPECT_EQ(child(settings, QStringLiteral("manageUsersBtn"))->findChildren<QLabel*>().first()->text(),
              QStringLiteral("客户管理"));
    saveScreenshot(QStringLiteral("coach_settings_after_verification"));
    // Pushing and popping a plain controller makes the main screen appear again; the client count
    // staying at 1 shows the fetch flag was spent.
    navigation()->pushViewController(new ViewController, false);
    navigation()->popViewControllerAnimated(false);
    QTest::qWait(100);
    EXPECT_EQ(backend().countTo(customersPath()), 1);
}

TEST_F(Verification, anExpiredSessionOnTheClientFetchRepeatsTheFetchItself)
{
    launchAs(true);
    int fetches = 0;
    backend().replace(customersPath(), [&](const RecordedRequest&) {
        return ++fetches == 1 ? StubReply::envelope(3) : StubReply::envelope(0, QJsonArray());
    });
    // Sets the flag a successful verification sets, then calls viewDidAppear by hand as a return
    // to the main screen would.
    mainScreenParts()->coach()->setIsGotoTheUserManagerController(1);
    mainScreen()->viewDidAppear(false);
    // The flag is already 0 before any answer is in, so it does not wait on the fetch's outcome.
    EXPECT_EQ(mainScreenParts()->coach()->isGotoTheUserManagerController(), 0);
    ASSERT_TRUE(backend().waitForRequestsTo(customersPath(), 2));
    settle();
    // Exactly two fetches: the first, answered with status 3, and its single repeat.
    EXPECT_EQ(backend().countTo(customersPath()), 2);
    EXPECT_EQ(mainScreenParts()->home()->getNeedRefreshTheHomeView(), 1);
}

TEST_F(Verification, failuresLeaveTheScreenAndTheAccountAsTheyWere)
{
    launchAs(false);
    TarveloUserLoginViewController* screen = openVerification();
    ASSERT_NE(screen, nullptr);
    // One fill serves every case, since a failure must leave the fields as they are.
    fill(screen, QStringLiteral("YH1"), QStringLiteral("1"));
    const QString network = QStringLiteral("网络请求失败，请检查您的网络设置！");
    // Status 1 shows the server's message or a generic one; a body that is not JSON and a dropped
    // connection both end in the network alert.
    const struct {
        const char* name;
        StubReply reply;
        QString alert;
    } cases[] = {
        {"refused with a message", StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("营养顾问账号或密码错误！")),
         QStringLiteral("营养顾问账号或密码错误！")},
        {"refused without one", StubReply::envelope(1), QStringLiteral("数据请求错误！请稍候再试！")},
        {"not JSON", StubReply::raw(200, "application/json", "<html>"), network},
        {"no answer", StubReply::dropConnection(), network},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend().replace(checkPath(), c.reply);
        complete(screen);
        // Replies arrive asynchronously, so the alert is waited for before it is compared.
        ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
        settle();
        EXPECT_EQ(alertMessages(), QStringList{c.alert});
        // Each failure leaves the verification screen on top and the account without coach rights.
        EXPECT_EQ(top(), screen);
        EXPECT_FALSE(Session::instance()->isHaveAdminister());
        dismissAlerts();
    }
    // The main screen's fetch flag was never set by any of the failures.
    EXPECT_EQ(mainScreenParts()->coach()->isGotoTheUserManagerController(), 0);
}

TEST_F(Verification, withoutAStoredProfileTheFlagIsStillSetAndNothingIsWritten)
{
    launchAs(false);
    TarveloUserLoginViewController* screen = openVerification();
    ASSERT_NE(screen, nullptr);
    // The profile is removed only after the screen is open, so the launch itself still had one.
    CoreDataManager::manager()->deleteUserDetailInfo(kLoginId);
    backend().replace(checkPath(), StubReply::envelope(0));
    backend().replace(customersPath(), StubReply::envelope(0, QJsonArray()));
    fill(screen, QStringLiteral("YH1"), QStringLiteral("1"));
    complete(screen);
    // Success still returns to the main screen without a stored profile.
    ASSERT_TRUE(waitFor([this] { return top() == mainScreen(); }));
    EXPECT_TRUE(Session::instance()->isHaveAdminister());
    // No profile is created for the login id when none was stored.
    EXPECT_FALSE(CoreDataManager::manager()->queryUserDetailModel(kLoginId).has_value());
}

TEST_F(Verification, thePinGoesNowhereButToHttpsOrThisMachine)
{
    launchAs(false);
    TarveloUserLoginViewController* screen = openVerification();
    ASSERT_NE(screen, nullptr);
    // A plain-http base that is not this machine.
    BackendSettings::setBaseURL(QStringLiteral("http://backend.example.com"));
    fill(screen, QStringLiteral("YH1"), QStringLiteral("1"));
    complete(screen);
    // Restored straight away, so nothing after this meets the http base.
    BackendSettings::setBaseURL(backend().baseURL());
    // Checked without waiting: the refusal and its alert happen while complete runs, before any
    // request leaves.
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("网络请求失败，请检查您的网络设置！")});
    EXPECT_EQ(backend().countTo(checkPath()), 0);
    // https is accepted for any host, plain http only for the loopback address; a private-network
    // address over http is refused.
    EXPECT_TRUE(BackendSettings::maySendSecretsTo(QStringLiteral("https://backend.example.com/user/checkcoach")));
    EXPECT_TRUE(BackendSettings::maySendSecretsTo(QStringLiteral("http://127.0.0.1:9/user/checkcoach")));
    EXPECT_FALSE(BackendSettings::maySendSecretsTo(QStringLiteral("http://10.0.0.1/user/checkcoach")));
}

} // namespace
