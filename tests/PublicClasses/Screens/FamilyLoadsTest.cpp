/*
 * Tests how the main screen loads the family group of account 1024 against a stubbed backend: at
 * the start, on returning to the home tab, and after an expired session. FamilyLoads remembers a
 * login together with the stored phone and encrypted password, so that a silent re-login can
 * succeed, and it stores the account's own profile. Each test installs stub answers and launches,
 * then reads the requests sent, the profiles stored, the pager's page count and current page, and
 * the session's confirmed selection and its file. The two parameterised suites run one flow over
 * several backend answers.
 */
#include "support/LaunchTestCase.h"

#include "Measure/HomeFixtures.h"
#include "Measure/HomeMainView.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/Keychain.h"
#include "platform/PageControl.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

namespace {

const QString kMe = QStringLiteral("1024");
const QString kWang = QStringLiteral("31");
const QString kLi = QStringLiteral("32");

QString listPath() { return NetworkURLManager::getFamilyMembersListURL().path(); }
QString latestPath() { return QString::fromLatin1(BackendPath::MeasureRecord_GetLastByUserId); }
QString loginPath() { return QString::fromLatin1(BackendPath::User_LoginExt); }

QJsonObject member(const QString& id, const QString& name, bool manager = false)
{
    // Ids are sent as JSON numbers although they are kept as strings here; each group puts the
    // account itself first, marked as manager.
    return {{QStringLiteral("id"), id.toInt()}, {QStringLiteral("username"), name},
            {QStringLiteral("ismanager"), manager ? 1 : 0}};
}

// The account's group with the given others.
QJsonArray groupWith(const QStringList& others)
{
    QJsonArray members{member(kMe, QStringLiteral("张三"), true)};
    for (const QString& id : others)
        members.append(member(id, id == kWang ? QStringLiteral("王芳") : QStringLiteral("李娜")));
    return members;
}

bool stored(const QString& id)
{
    // A member counts as stored when the local store returns a profile for that id.
    return CoreDataManager::manager()->queryUserDetailModel(id).has_value();
}

} // namespace

// The main screen of a remembered login of account 1024,
// its family loads answered by the stub.
class FamilyLoads : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        rememberLogin(kMe);
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        // What a silent re-login needs.
        setDefault(USER_LOGIN_TELNUMBER, QStringLiteral("13800000000"));
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
        home_fixtures::storeProfile(kMe, QStringLiteral("张三"));
    }

    void becomeACoach()
    {
        // Dereferencing relies on the profile stored in SetUp, and user type 1 is what makes the
        // session report administrator rights in the coach test.
        UserInfoDetailModel me = *CoreDataManager::manager()->queryUserDetailModel(kMe);
        me.setUser_userType(QStringLiteral("1"));
        CoreDataManager::manager()->addIntoDataSource(me);
    }

    // The start, its requests kept for the test to look at.
    void startAndWait()
    {
        // This keeps the start load's requests, waits until the stub has answered them, and then
        // requires that a main screen exists.
        launchWithTheStartLoadRunning();
        waitUntilAnswered();
        ASSERT_NE(mainScreen(), nullptr);
    }

    HomeMainView* home() const { return child<HomeMainView>(mainScreen(), QStringLiteral("homeMainV")); }
    int pages() const { return home()->pageControl()->numberOfPages(); }
    int currentPage() const { return home()->pageControl()->currentPage(); }

    void clickTab(int index)
    {
        QTest::mouseClick(child<MyCustomTabBar>(mainScreen(), QStringLiteral("tabBar"))->itemButton(index), Qt::LeftButton);
        waitUntilAnswered();
    }

    // The family page's "确认" of earlier in this run: the selection and its file.
    void confirmSelection(const QStringList& ids)
    {
        // The in-memory selection and its stored copy are both set, as the family page's confirm
        // does, because the tests later compare the two separately.
        Session::instance()->setFamilyUserIdArr(ids);
        Session::instance()->storeFamilySelection(ids);
    }
    QStringList fileSelection() const { return Session::instance()->storedFamilySelection(); }
};

TEST_F(FamilyLoads, theStartShowsItsLoadingViewAndAsksForTheViewedUsersGroupWithTheToken)
{
    // A list request that is never answered keeps the loading view up so its text can be read; the
    // token is "0" before any login, and no latest-record request is sent while the list is
    // pending.
    backend().on(listPath(), StubReply::neverAnswer());
    launchWithTheStartLoadRunning();
    ASSERT_TRUE(backend().waitForRequestsTo(listPath(), 1));

    auto* loading = qobject_cast<LoadingView*>(ViewTags::viewWithTag(mainScreen(), LoadingView::kTag));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->loadingLabel->text(), QStringLiteral("正在加载家庭组数据，请稍候..."));
    saveScreenshot(QStringLiteral("family_start_loading"));
    const RecordedRequest request = backend().requestsTo(listPath()).first();
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    EXPECT_EQ(request.queryValue(QStringLiteral("UserId")), kMe);
    EXPECT_EQ(request.queryValue(QStringLiteral("token")), QStringLiteral("0"));
    EXPECT_EQ(backend().countTo(latestPath()), 0);
}

// Whatever the answer, the assessment is refreshed after it and no message
// is shown; only a list of records is stored, and paged (the family file of
// an earlier run names 31).
struct FamilyStartCase {
    const char* name;
    StubReply reply;
    bool storesTheGroup;
};

void PrintTo(const FamilyStartCase& c, std::ostream* os) { *os << c.name; }

class FamilyStartLoad : public FamilyLoads, public ::testing::WithParamInterface<FamilyStartCase> {};

TEST_P(FamilyStartLoad, storesAnyListAnsweredAndRefreshesTheAssessmentSilently)
{
    const FamilyStartCase& c = GetParam();
    // The family file names only 31, so the pager gains a second page only when the answer has
    // stored 31's profile.
    home_fixtures::writeHomeList(USER_FAMILY_USERS_PATH, kMe, {kWang});
    backend().on(listPath(), c.reply);
    startAndWait();

    EXPECT_EQ(stored(kWang), c.storesTheGroup);
    EXPECT_EQ(stored(kLi), c.storesTheGroup);
    EXPECT_EQ(pages(), c.storesTheGroup ? 2 : 1);
    EXPECT_EQ(backend().countTo(latestPath()), 1);
    EXPECT_EQ(ViewTags::viewWithTag(mainScreen(), LoadingView::kTag), nullptr);
    EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FamilyStartLoad,
    ::testing::Values(FamilyStartCase{"success", StubReply::envelope(0, groupWith({kWang, kLi})), true},
                      FamilyStartCase{"errorStatusWithAList", StubReply::envelope(5, groupWith({kWang, kLi}), QStringLiteral("出错了")), true},
                      FamilyStartCase{"noList", StubReply::envelope(0, QJsonObject{{QStringLiteral("id"), 31}}), false},
                      FamilyStartCase{"notJson", StubReply::raw(200, "application/json", "<html>"), false},
                      FamilyStartCase{"transportFailure", StubReply::dropConnection(), false}),
    [](const ::testing::TestParamInfo<FamilyStartCase>& info) { return std::string(info.param.name); });

TEST_F(FamilyLoads, anExpiredSessionAtTheStartLogsInSilentlyAndLoadsAgain)
{
    // Two answers are registered for one path, and the test relies on getting status 3 first,
    // which sets off the login, and then the group.
    backend().on(listPath(), StubReply::envelope(3));
    backend().on(listPath(), StubReply::envelope(0, groupWith({kWang})));
    backend().on(loginPath(), StubReply::json(loginAnswer(QStringLiteral("t2"), kMe)));
    startAndWait();

    EXPECT_EQ(backend().countTo(loginPath()), 1);
    ASSERT_EQ(backend().countTo(listPath()), 2);
    // The retried list request carries the token from the login answer rather than "0".
    EXPECT_EQ(backend().requestsTo(listPath()).last().queryValue(QStringLiteral("token")), QStringLiteral("t2"));
    EXPECT_TRUE(stored(kWang));
    EXPECT_EQ(backend().countTo(latestPath()), 1);
}

TEST_F(FamilyLoads, aCoachLoadsTheGroupOnceAtTheStartAndNeverOnTabSwitches)
{
    becomeACoach();
    startAndWait();
    // User type 1 from becomeACoach must give administrator rights, and the one request at the
    // start then stays the only list request across four tab switches.
    ASSERT_TRUE(Session::instance()->isHaveAdminister());
    EXPECT_EQ(backend().countTo(listPath()), 1);

    clickTab(1);
    clickTab(0);
    clickTab(3);
    clickTab(0);
    EXPECT_EQ(backend().countTo(listPath()), 1);
}

TEST_F(FamilyLoads, choosingTheHomeTabWhileItShowsSendsNothing)
{
    // launch() lets the start load finish; choosing the home tab while it already shows sends
    // nothing.
    launch();
    clickTab(0);
    EXPECT_TRUE(backend().requests().isEmpty());

    clickTab(2);
    // Requests from the start and from leaving the tab are cleared, so only those sent by coming
    // back are counted.
    backend().clearRequests();
    clickTab(0);
    EXPECT_EQ(backend().countTo(listPath()), 1);
    EXPECT_EQ(backend().requestsTo(listPath()).first().queryValue(QStringLiteral("UserId")), kMe);
}

// The home tab chosen again after the family page confirmed 31 and 32, the
// pager on its third page. Only a successful answer prunes; pruning writes
// the shorter list and brings the pager back to the account's own page.
// (The file is rewritten in another order before the switch, so that a
// write shows.)
struct FamilyReloadCase {
    const char* name;
    StubReply reply;
    QStringList kept;
    bool pruned;
};

void PrintTo(const FamilyReloadCase& c, std::ostream* os) { *os << c.name; }

class FamilyHomeReload : public FamilyLoads, public ::testing::WithParamInterface<FamilyReloadCase> {};

TEST_P(FamilyHomeReload, prunesTheConfirmedSelectionOfWhoeverLeftTheGroup)
{
    const FamilyReloadCase& c = GetParam();
    backend().on(listPath(), StubReply::envelope(0, groupWith({kWang, kLi})));
    launch();
    confirmSelection({kWang, kLi});
    clickTab(1);
    home()->setRealCurrentPage(2);
    // Memory keeps 31, 32 while the file is rewritten as 32, 31, so a file still reading 32, 31
    // proves that no write happened.
    Session::instance()->storeFamilySelection({kLi, kWang});
    // replace swaps the start's answer for this case's, so only the reload receives it.
    backend().replace(listPath(), c.reply);
    clickTab(0);

    // (A dropped connection is sent once more by the network layer.)
    EXPECT_GE(backend().countTo(listPath()), 1);
    EXPECT_EQ(Session::instance()->familyUserIdArr(), c.kept);
    EXPECT_EQ(fileSelection(), c.pruned ? c.kept : (QStringList{kLi, kWang}));
    // Pruning brings the current person back to 1024 on page 0; otherwise the viewed person stays
    // 31 and the pager stays on page 2.
    EXPECT_EQ(Session::instance()->currentID(), c.pruned ? kMe : kWang);
    EXPECT_EQ(currentPage(), c.pruned ? 0 : 2);
    // After pruning, the pager holds the account plus the kept members (1 + 1 = 2 pages when 32
    // left, or 1 when the group is gone); unpruned, it keeps its 3 pages.
    EXPECT_EQ(pages(), c.pruned ? 1 + c.kept.size() : 3);
    EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FamilyHomeReload,
    ::testing::Values(FamilyReloadCase{"aMemberLeft", StubReply::envelope(0, groupWith({kWang})), {kWang}, true},
                      FamilyReloadCase{"theGroupIsGone", StubReply::envelope(0, QJsonArray()), {}, true},
                      FamilyReloadCase{"everybodyStayed", StubReply::envelope(0, groupWith({kLi, kWang})), {kWang, kLi}, false},
                      FamilyReloadCase{"anErrorStatus", StubReply::envelope(5, QJsonArray(), QStringLiteral("出错了")), {kWang, kLi}, false},
                      FamilyReloadCase{"aTransportFailure", StubReply::dropConnection(), {kWang, kLi}, false}),
    [](const ::testing::TestParamInfo<FamilyReloadCase>& info) { return std::string(info.param.name); });

TEST_F(FamilyLoads, anExpiredSessionOnTheHomeTabLogsInSilentlyThenPrunes)
{
    backend().on(listPath(), StubReply::envelope(0, groupWith({kWang, kLi})));
    launch();
    confirmSelection({kWang, kLi});
    clickTab(1);
    // After the replace, status 3 is answered first and the group holding only 31 second, so the
    // pruning follows the silent login.
    backend().replace(listPath(), StubReply::envelope(3));
    backend().on(listPath(), StubReply::envelope(0, groupWith({kWang})));
    backend().on(loginPath(), StubReply::json(loginAnswer(QStringLiteral("t2"), kMe)));
    clickTab(0);

    EXPECT_EQ(backend().countTo(loginPath()), 1);
    EXPECT_EQ(backend().countTo(listPath()), 2);
    EXPECT_EQ(Session::instance()->familyUserIdArr(), QStringList{kWang});
    EXPECT_EQ(fileSelection(), QStringList{kWang});
    // Pruned to 31, the pager has the account's page and 31's.
    EXPECT_EQ(pages(), 2);
}

// The start empties the confirmed selection; what an earlier run wrote into
// the family file stays on the pager, even when the group is gone.
TEST_F(FamilyLoads, aSelectionFromAnEarlierRunIsNotPruned)
{
    // Profiles for 31 and 32 are stored so that an earlier run's file naming both gives 3 pages.
    home_fixtures::storeProfile(kWang, QStringLiteral("王芳"));
    home_fixtures::storeProfile(kLi, QStringLiteral("李娜"));
    home_fixtures::writeHomeList(USER_FAMILY_USERS_PATH, kMe, {kWang, kLi});
    launch();
    ASSERT_TRUE(Session::instance()->familyUserIdArr().isEmpty());
    clickTab(1);
    // Pruning works on the confirmed selection, which the start left empty, so even an empty group
    // removes nothing from the file.
    backend().replace(listPath(), StubReply::envelope(0, QJsonArray()));
    clickTab(0);

    EXPECT_EQ(backend().countTo(listPath()), 1);
    EXPECT_EQ(fileSelection(), (QStringList{kWang, kLi}));
    EXPECT_EQ(pages(), 3);
}
