/*
 * Drives the body assessment tab of the main screen against the stub backend and checks how each
 * answer to the latest-record request lands: a record is shown and stored, empty data clears the
 * stored result, and errors either fall back to the stored result or end on the login screen.
 * Before each test the fixture stores an older result of the account. launchMain puts a
 * BindCounter in place of the social screens before the main screen starts, because that start
 * already refreshes the assessment; TearDown takes it out again. Further tests cover session
 * renewal, a single push-client binding, answers acting on the person they were asked for, what
 * triggers a refresh, the head image thumbnail and the page at two screen heights.
 */
#include "HomeFixtures.h"
#include "PlanOnMainScreen.h"

#include "Measure/BodyAssessmentMainView.h"
#include "Measure/HomeMainPage.h"
#include "Measure/HomeMainView.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "support/RecordingScreens.h"
#include "PublicClasses/Widgets/LoadingFrameView.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/PlatformClock.h"
#include "platform/ProgressHud.h"

#include <QLabel>

namespace {

// The logged-in account, and a family member whose result some tests store.
const QString kMe = QStringLiteral("1024");
const QString kMember = QStringLiteral("77");

QString lastPath()
{
    // Latest record by user id; its only query pair is userid.
    return QString::fromLatin1(BackendPath::MeasureRecord_GetLastByUserId);
}

// A latest record as the backend sends it.
QJsonObject record(const QString& userId, int id, double weight, const QString& created)
{
    // userid is sent as a number though ids are strings here; created carries date and time, and
    // the page shows only the date part.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("userid"), userId.toInt()},
            {QStringLiteral("created"), created},
            {QStringLiteral("weight"), weight},
            {QStringLiteral("bodyfatrate"), 21.3},
            {QStringLiteral("musclemass"), 48.1},
            {QStringLiteral("basalmetabolicrate"), 1500},
            {QStringLiteral("physicalage"), 30},
            {QStringLiteral("gender"), 1},
            {QStringLiteral("bodytype"), 5},
            {QStringLiteral("bodytypedescription"), QStringLiteral("身体各项指标均衡，请继续保持。")},
            {QStringLiteral("height"), 172}};
}

// Counts the push client's bindings to the account.
class BindCounter : public NoSocialScreens {
public:
    // Only counts the calls.
    void bindClientIDToUser() override { ++binds; }

    int binds = 0;
};

} // namespace

class AssessmentTab : public PlanOnMainScreen {
protected:
    void SetUp() override
    {
        PlanOnMainScreen::SetUp();
        // A new counter in each SetUp, so every case starts from zero binds.
        m_counter = std::make_shared<BindCounter>();
        // A stored result of the account, older than anything the backend sends.
        home_fixtures::storeResult(kMe, QStringLiteral("70.0"), QStringLiteral("25.0"), QStringLiteral("40.0"),
                                   QStringLiteral("1400"), QStringLiteral("35"));
        auto stored = CoreDataManager::manager()->queryUserTestDataModel(kMe);
        // The stored result gets test time and id 400 and is added again, so an answered record
        // (id 501) can be told from it.
        stored->setUser_testTime(QStringLiteral("2026-01-02T07:00:00"));
        stored->setUser_testid(QStringLiteral("400"));
        CoreDataManager::manager()->addTestDataIntoDataSourve(*stored);
    }
    void TearDown() override
    {
        ScreenSeams::setSocial(nullptr);
        PlanOnMainScreen::TearDown();
    }

    // The counter takes the push client's place (the main screen's start
    // already refreshes the assessment, and so binds).
    void launchMain()
    {
        // Installed before launch because the start's own refresh already binds.
        ScreenSeams::setSocial(m_counter);
        PlanOnMainScreen::launchMain();
    }
    void launchMainWithTheStartLoadRunning()
    {
        ScreenSeams::setSocial(m_counter);
        // The main screen is taken while its start load is still running, not after it.
        launchWithTheStartLoadRunning();
        ASSERT_NE(mainScreen(), nullptr);
    }

    BodyAssessmentMainView* page() const { return mainScreen()->findChild<BodyAssessmentMainView*>(); }
    QString weightShown() const
    {
        // The first value label shows the weight with its unit, such as 66.4kg.
        return qobject_cast<QLabel*>(ViewTags::viewWithTag(page(), BodyAssessmentMainView::kValueTagBase))->text();
    }
    // The home page's view, whose first label shows the body fat rate of the latest result.
    HomeMainView* home() const { return dynamic_cast<HomeMainPage*>(mainScreenParts()->home())->homeMainView(); }
    int binds() const { return m_counter->binds; }
    // Empty whenever the HUD is hidden, so a tip that has gone compares equal to no tip.
    QString hudText() const { return ProgressHud::shared()->isShown() ? ProgressHud::shared()->text() : QString(); }

    // Opens the tab (answered with `answer`) and waits for the answer.
    void openWith(const StubReply& answer)
    {
        backend().on(lastPath(), answer);
        clickTab(1);
        waitForAnswer();
    }

private:
    // Shared with the seam while it is installed.
    std::shared_ptr<BindCounter> m_counter;
};

TEST_F(AssessmentTab, eachAnswerShowsTheLatestResultOrFallsBackToTheStoredOne)
{
    // What the page ends up showing after an answer.
    enum class Then { ShowsAnswer, ShowsNothing, ShowsStored, LoginScreen };
    const QString network = QStringLiteral("网络请求失败，请检查您的网络设置！");
    const struct {
        const char* what;
        QString current;
        StubReply answer;
        Then then;
        QString alert;
        QString tip;
        QString stored = QStringLiteral("70.0kg"); // what the page shows from the store
    } cases[] = {
        {"a record", kMe, StubReply::envelope(0, record(kMe, 501, 66.4, QStringLiteral("2026-12-10T08:30:00"))),
         Then::ShowsAnswer, {}, {}},
        {"data missing", kMe, StubReply::envelope(0), Then::ShowsNothing, {}, {}},
        {"data null", kMe, StubReply::envelope(0, QJsonValue::Null), Then::ShowsNothing, {}, {}},
        {"a member's account is gone", kMember,
         StubReply::json({{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1002}}), Then::ShowsStored,
         QStringLiteral("账户：李四 已经注销！"), {}}, // back on the account
        {"the account itself is gone", kMe,
         StubReply::json({{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1002}}), Then::LoginScreen, {}, {}},
        {"2002", kMember, StubReply::json({{QStringLiteral("status"), 1}, {QStringLiteral("error"), 2002}}),
         Then::ShowsStored, QStringLiteral("账户：李四 已经不是您的家庭成员！"), {}, QStringLiteral("55.0kg")},
        {"2003", kMember, StubReply::json({{QStringLiteral("status"), 1}, {QStringLiteral("error"), 2003}}),
         Then::ShowsStored, QStringLiteral("账户：李四 已经不是您的家庭成员！"), {}, QStringLiteral("55.0kg")},
        {"another error with a message", kMe, StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("服务器忙")),
         Then::ShowsStored, {}, QStringLiteral("服务器忙")},
        {"another error without one", kMe, StubReply::envelope(1), Then::ShowsStored,
         QStringLiteral("请求失败，请稍候再试！"), {}},
        {"HTTP 500", kMe, StubReply::html("<html>oops</html>", 500), Then::ShowsStored, network, {}},
        {"not JSON", kMe, StubReply::html("<html>busy</html>"), Then::ShowsStored, network, {}},
        {"a dropped connection", kMe, StubReply::dropConnection(), Then::ShowsStored, network, {}},
    };
    // TearDown and SetUp run again for every case, so each starts from fresh fixture state, with
    // the member's result (55.0) stored once more.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        home_fixtures::storeResult(kMember, QStringLiteral("55.0"), QStringLiteral("30.0"), QStringLiteral("35.0"),
                                   QStringLiteral("1200"), QStringLiteral("28"));
        launchMain();
        // The current person decides the userid asked for.
        Session::instance()->setCurrentID(c.current);
        openWith(c.answer);

        // (Qt sends a GET again once when its connection drops.)
        const auto request = backend().requestsTo(lastPath());
        ASSERT_FALSE(request.isEmpty());
        // The query holds exactly one pair, the userid of the person shown.
        EXPECT_EQ(request[0].query, RecordedRequest::Pairs({{QStringLiteral("userid"), c.current}}));
        EXPECT_EQ(alertMessages(), c.alert.isEmpty() ? QStringList() : QStringList{c.alert});
        EXPECT_EQ(hudText(), c.tip);
        // A gone account ends on the login screen, where the page checks no longer apply.
        if (c.then == Then::LoginScreen) {
            EXPECT_NE(loginScreen(), nullptr);
            continue;
        }
        const auto stored = CoreDataManager::manager()->queryUserTestDataModel(c.current);
        switch (c.then) {
        case Then::ShowsAnswer:
            // The answer is shown, stored under id 501, copied into the account's profile weight,
            // and its body fat rate reaches the home page.
            EXPECT_EQ(weightShown(), QStringLiteral("66.4kg"));
            EXPECT_EQ(page()->birthDayLabel->text(), QStringLiteral("2026-12-10"));
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->user_testid(), QStringLiteral("501"));
            EXPECT_EQ(CoreDataManager::manager()->queryUserDetailModel(kMe)->user_weight(), QStringLiteral("66.4"));
            EXPECT_EQ(home()->firstLabel->text(), QStringLiteral("21.3"));
            break;
        case Then::ShowsNothing:
            // Empty data removes the stored result instead of keeping the older one, and both the
            // page and home show zeros.
            EXPECT_FALSE(stored.has_value());
            EXPECT_EQ(weightShown(), QStringLiteral("0.0kg"));
            EXPECT_EQ(home()->firstLabel->text(), QStringLiteral("0"));
            break;
        default:
            // Otherwise the stored weight shows: the account's 70.0 when a member's account is
            // gone, since the page returns to the account, and the member's own 55.0 for 2002 and
            // 2003.
            EXPECT_EQ(weightShown(), c.stored);
        }
        // The push client id went to the backend once, whatever the answer.
        EXPECT_EQ(binds(), 1);
        if (!c.tip.isEmpty()) {
            // A tip from the server's message stays up for kTipMs and is hidden after it.
            advance(LoadingFrameView::kTipMs);
            EXPECT_EQ(hudText(), QString());
        }
        dismissAlerts();
    }
}

TEST_F(AssessmentTab, anExpiredSessionIsRenewedAndTheRefreshRepeatedOnce)
{
    launchMain();
    // Login answers with tok-new; the latest-record path answers status 3 first, then the record.
    backend().on(loginPath(), StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
    backend().on(lastPath(), StubReply::envelope(3));
    backend().on(lastPath(), StubReply::envelope(0, record(kMe, 502, 64.0, QStringLiteral("2026-12-11T09:00:00"))));
    clickTab(1);
    // Waiting for two requests makes sure the renewal and the repeat have both gone out before
    // waitForAnswer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend().requestsTo(lastPath()).size() == 2; }, 10000));
    waitForAnswer();

    EXPECT_EQ(backend().requestsTo(loginPath()).size(), 1);
    EXPECT_EQ(weightShown(), QStringLiteral("64.0kg"));
    EXPECT_EQ(alertMessages(), QStringList());
    // The renewal does not add a second binding.
    EXPECT_EQ(binds(), 1);
}

TEST_F(AssessmentTab, theClientIdIsNotBoundAfterAnExpiredSessionAlone)
{
    // The start's refresh finds the session expired; the re-login hangs.
    backend().on(loginPath(), StubReply::neverAnswer());
    backend().on(lastPath(), StubReply::envelope(3));
    launchMainWithTheStartLoadRunning();
    // The re-login is sent but never answered, so that refresh never completes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend().requestsTo(loginPath()).size() == 1; }, 10000));
    waitForAnswer();
    // A refresh that ends only in an expired session does not bind.
    EXPECT_EQ(binds(), 0);

    // The next refresh that is answered binds it, and no later one.
    backend().clearScripts();
    backend().on(lastPath(), StubReply::envelope(0));
    mainScreenParts()->measure()->refreshTheBodyAssessmentView();
    waitForAnswer();
    mainScreenParts()->measure()->refreshTheBodyAssessmentView();
    waitForAnswer();
    // Two answered refreshes give one binding in all.
    EXPECT_EQ(binds(), 1);
}

TEST_F(AssessmentTab, aBrokenSessionEndsOnTheLoginScreen)
{
    const struct {
        const char* what;
        bool dropToken;
        bool dropLoginProfile;
        QStringList alerts;
    } cases[] = {
        {"no token", true, false, {QStringLiteral("程序数据异常！请重新登录！")}},
        {"no stored profile of the account", false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        launchMain();
        // An empty token brings the data-error alert; with no stored profile of the account the
        // page goes to login silently.
        if (c.dropToken)
            Session::instance()->setToken(QString());
        if (c.dropLoginProfile)
            CoreDataManager::manager()->deleteUserDetailInfo(kMe);
        clickTab(1);
        EXPECT_EQ(alertMessages(), c.alerts);
        EXPECT_NE(loginScreen(), nullptr);
        // Either way nothing is asked of the backend.
        EXPECT_TRUE(backend().requestsTo(lastPath()).isEmpty());
        dismissAlerts();
    }
}

TEST_F(AssessmentTab, anAnswerActsOnThePersonItWasAskedFor)
{
    home_fixtures::storeResult(kMember, QStringLiteral("55.0"), QStringLiteral("30.0"), QStringLiteral("35.0"),
                               QStringLiteral("1200"), QStringLiteral("28"));
    launchMain();
    Session::instance()->setCurrentID(kMember);
    // The 300 ms delay lets the current person change before the answer lands.
    backend().on(lastPath(), StubReply::envelope(0).after(300));
    clickTab(1);
    // The pager moves on to the account before the answer comes.
    Session::instance()->setCurrentID(kMe);
    waitForAnswer();

    // The empty answer removes the member's stored result, not that of the account now shown.
    EXPECT_FALSE(CoreDataManager::manager()->queryUserTestDataModel(kMember).has_value());
    EXPECT_TRUE(CoreDataManager::manager()->queryUserTestDataModel(kMe).has_value());

    // A member who left is named, not the person now shown.
    backend().clearScripts();
    backend().on(lastPath(), StubReply::json({{QStringLiteral("status"), 1}, {QStringLiteral("error"), 2003}}).after(300));
    Session::instance()->setCurrentID(kMember);
    mainScreenParts()->measure()->refreshTheBodyAssessmentView();
    Session::instance()->setCurrentID(kMe);
    waitForAnswer();
    // The alert names the member the request was made for.
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("账户：李四 已经不是您的家庭成员！")});
}

TEST_F(AssessmentTab, aFormerMemberThePhoneKeepsNoProfileOfIsNamedByItsId)
{
    const QString stranger = QStringLiteral("4096");
    ASSERT_FALSE(CoreDataManager::manager()->queryUserDetailModel(stranger).has_value());
    launchMain();
    Session::instance()->setCurrentID(stranger);
    openWith(StubReply::json({{QStringLiteral("status"), 1}, {QStringLiteral("error"), 2003}}));
    // With no stored profile the alert names the member by id.
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("账户：4096 已经不是您的家庭成员！")});
}

TEST_F(AssessmentTab, theTabRefreshesOnceAndASwipeOfTheHomePagerRefreshesItAgain)
{
    launchMain();
    backend().on(lastPath(), StubReply::envelope(0, record(kMe, 501, 66.4, QStringLiteral("2026-12-10T08:30:00"))));
    clickTab(1);
    // The second click adds no request; the tab refreshes once.
    clickTab(1);
    waitForAnswer();
    EXPECT_EQ(backend().requestsTo(lastPath()).size(), 1);
    EXPECT_FALSE(mainScreenParts()->home()->canScale());

    // Back home, a swipe to the member refreshes the page for the member.
    clickTab(0);
    // (Its quiet family reload lands before the member is confirmed.)
    waitUntilAnswered();
    // Writes a family list holding the member, sets the family ids and rebuilds the pager so it
    // has a member page to swipe to.
    home_fixtures::writeHomeList(USER_FAMILY_USERS_PATH, kMe, {kMember});
    Session::instance()->setFamilyUserIdArr({kMember});
    home()->refeshTheScrollViewShow();
    backend().clearScripts();
    backend().clearRequests();
    // Delayed by 200 ms so the loading overlay can be seen before the answer.
    backend().on(lastPath(), StubReply::envelope(0, record(kMember, 601, 52.5, QStringLiteral("2026-12-09T18:00:00"))).after(200));
    // A drag of -150 moves the pager on to the member and makes them current at once.
    home_fixtures::dragPager(window(), home()->getUserScrollView(), -150);
    ASSERT_EQ(Session::instance()->currentID(), kMember);
    auto* overlay = qobject_cast<LoadingView*>(ViewTags::viewWithTag(mainScreen(), LoadingView::kTag));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->loadingLabel->text(), QStringLiteral("正在请求，请稍候..."));
    waitForAnswer();
    const auto asked = backend().requestsTo(lastPath());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].queryValue(QStringLiteral("userid")), kMember);
    EXPECT_EQ(CoreDataManager::manager()->queryUserTestDataModel(kMember)->user_testid(), QStringLiteral("601"));
    EXPECT_EQ(page()->nameLabel->text(), QStringLiteral("李四"));
}

TEST_F(AssessmentTab, theStripShowsTheHeadImageThumbnailOnlyForAUsableUrl)
{
    const struct {
        QString headImage;
        bool downloads;
    } cases[] = {{QStringLiteral("h.jp"), false}, {QStringLiteral("/head/me.jpg"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headImage.toStdString());
        TearDown();
        SetUp();
        auto me = CoreDataManager::manager()->queryUserDetailModel(kMe);
        me->setUser_headImage(c.downloads ? backend().baseURL() + c.headImage : c.headImage);
        CoreDataManager::manager()->addIntoDataSource(*me);
        launchMain();
        openWith(StubReply::envelope(0));
        if (c.downloads)
            ASSERT_TRUE(QTest::qWaitFor([&] { return !backend().requestsTo(QStringLiteral("/head/me_x1.jpg")).isEmpty(); }, 10000));
        else
            EXPECT_EQ(backend().requests().size(), backend().requestsTo(lastPath()).size() + backend().requestsTo(planPath()).size());
        // Either way the head image view holds an image.
        EXPECT_FALSE(page()->headImageV->image().isNull());
    }
}

class AssessmentTabLooks : public AssessmentTab, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The height must be accepted before the base SetUp builds anything on it.
        ASSERT_TRUE(DeviceScreen::setHeight(GetParam()));
        AssessmentTab::SetUp();
    }
    void TearDown() override
    {
        AssessmentTab::TearDown();
        // Restores the tall height for the suites that follow.
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
};

TEST_P(AssessmentTabLooks, withAResultAndWithout)
{
    launchMain();
    openWith(StubReply::envelope(0, record(kMe, 501, 66.4, QStringLiteral("2026-12-10T08:30:00"))));
    EXPECT_TRUE(page()->isVisible());
    EXPECT_TRUE(child<QPushButton>(mainScreen()->getBodyAssessmentBgView(), QStringLiteral("shareBtn"))->isVisible());
    saveScreenshot(QStringLiteral("assessment_result_%1").arg(GetParam()));

    backend().clearScripts();
    // A null data answer empties the page, shown as 0.0kg.
    backend().on(lastPath(), StubReply::envelope(0, QJsonValue::Null));
    mainScreenParts()->measure()->refreshTheBodyAssessmentView();
    waitForAnswer();
    EXPECT_EQ(weightShown(), QStringLiteral("0.0kg"));
    saveScreenshot(QStringLiteral("assessment_empty_%1").arg(GetParam()));
}

// Each test runs once at the short height and once at the tall one.
INSTANTIATE_TEST_SUITE_P(BothHeights, AssessmentTabLooks,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)));
