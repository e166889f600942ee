/*
 * Checks that each way into a profile page from the main screen opens the right user's page, with
 * the right layout and the right requests. The fixture logs in and stores two profiles. SetUp here
 * scripts empty record and girth lists, adds a user lookup that echoes the requested Id, and makes
 * the member the current id. Each test drives an entry, waits for a UserInfoDetailViewController
 * to reach the top of the root stack, and then inspects its user id, whether its layout is
 * editable, the userid sent with the list requests and the home refresh flag. The failure tests
 * script refusals first and check both the alerts and what the refusals leave behind for the next
 * page.
 */
#include "ProfileFixture.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/State/Session.h"

#include <functional>


namespace {

// Paths the backend scripts match. The record and girth list paths are also read back through
// requestsTo, to check which userid each opened page asked for.
const QString kRecordsPath = QStringLiteral("/measurerecord/getpagelist");
const QString kUserPath = QStringLiteral("/User/GetById");
const QString kGirthsPath = QStringLiteral("/fillrecord/getpagelist");

// Builds a user lookup payload from the given id and name, with a fixed birthday, gender 1 and
// height 172, so only the id and the name differ between the two users the lookup can return.
QJsonObject user(const QString& id, const QString& name)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("username"), name},
                       {QStringLiteral("birthdate"), QStringLiteral("1990-01-20T00:00:00")},
                       {QStringLiteral("gender"), 1},
                       {QStringLiteral("height"), 172}};
}

} // namespace

// The main screen's three ways into a profile page.
class ProfileEntries : public ProfileFixture {
protected:
    // Runs after the fixture has logged in, stored both profiles and cleared its requests, so the
    // scripts added here are the only ones a test starts with, apart from the login script.
    void SetUp() override
    {
        ProfileFixture::SetUp();
        // Both list paths answer with an empty items array, so a page opened from any entry gets a
        // well-formed list answer and shows no records.
        backend().on(kRecordsPath, StubReply::json(listAnswer(QJsonArray())));
        backend().on(kGirthsPath, StubReply::json(listAnswer(QJsonArray())));
        // The lookup answers from the request's own Id query. 1024 gets the account's name and any
        // other id gets the member's name, so the returned id always matches the id that was asked
        // for.
        backend().on(kUserPath, [](const RecordedRequest& request) {
            const QString id = request.queryValue(QStringLiteral("Id"));
            return StubReply::envelope(0, user(id, id == QLatin1String("1024") ? QStringLiteral("张三") : QStringLiteral("李四")));
        });
        // The member starts as the current id, since the viewed-profile entries open the current
        // id's page.
        Session::instance()->setCurrentID(QString::fromLatin1(kMember));
    }
    // What the home page's head image and the assessment page's user strip open.
    void openTheViewedProfile() { mainScreenParts()->account()->getTwoItemsUserTestData(false); }
    // Polls up to waitFor's five-second limit for a detail page on top, then advances the clock a
    // second so the push and its requests settle. Returns null when no page came, and callers
    // ASSERT_NE against that.
    UserInfoDetailViewController* waitForPage()
    {
        waitFor([this] { return qobject_cast<UserInfoDetailViewController*>(top()) != nullptr; });
        advance(1000);
        return qobject_cast<UserInfoDetailViewController*>(top());
    }
};

// One table drives all three entries. The settings row must open the logged-in account itself as
// editable, while the head image and the assessment strip, which both go through
// openTheViewedProfile, must open the current member read-only.
TEST_F(ProfileEntries, eachEntryOpensThePageOfItsUser)
{
    // entry labels the trace, open performs the tap, user is the id that the page and both list
    // requests must carry, and editable is the expected layout.
    struct Case {
        const char* entry;
        std::function<void()> open;
        const char* user;
        bool editable;
    };
    const Case cases[] = {
        {"settings row", [this] { mainScreen()->changeTheUserInfo(nullptr); }, kSelf, true},
        {"head image", [this] { openTheViewedProfile(); }, kMember, false},
        {"assessment strip", [this] { openTheViewedProfile(); }, kMember, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Cleared on each pass so requestsTo below sees only the requests of the entry under test,
        // not those of the previous pass.
        backend().clearRequests();
        // The main screen shows the account again when it comes back.
        Session::instance()->setCurrentID(QString::fromLatin1(kMember));
        // Set to 0 before opening, so that reading 1 afterwards proves that opening this page set
        // the home refresh flag.
        mainScreenParts()->home()->setNeedRefreshTheHomeView(0);
        c.open();
        UserInfoDetailViewController* page = waitForPage();
        ASSERT_NE(page, nullptr);
        // The page's userID must be the account for the settings row and the member for both
        // viewed-profile entries, though the member is current in every pass.
        EXPECT_EQ(page->userID(), QString::fromLatin1(c.user));
        EXPECT_EQ(page->getMainView()->isEditableLayout(), c.editable);
        // value(0) returns a default RecordedRequest with an empty userid when the path was never
        // asked, so a missing list request fails the comparison instead of indexing past the end.
        for (const QString& path : {kRecordsPath, kGirthsPath})
            EXPECT_EQ(backend().requestsTo(path).value(0).queryValue(QStringLiteral("userid")), QString::fromLatin1(c.user));
        EXPECT_EQ(mainScreenParts()->home()->getNeedRefreshTheHomeView(), 1);
        // Leaves through the page's back button and advances a second, so the next entry starts
        // again from the main screen.
        page->leftBtnClicked(nullptr);
        advance(1000);
    }
}

// Both ways the settings entry can fail, a refused profile read and an unusable login id, must
// leave no self-change flag set. The proof is that the viewed-profile page opened afterwards is
// read-only.
TEST_F(ProfileEntries, aFailedOwnChainLeavesNoFlagForTheNextPage)
{
    // The account's own profile read is refused, then the login id is unusable.
    backend().clearScripts();
    // Only the record list and a failing lookup are scripted. The lookup's status 1 and its
    // error_message are what produce the alert awaited below.
    backend().on(kRecordsPath, StubReply::json(listAnswer(QJsonArray())));
    backend().on(kUserPath, StubReply::json(QJsonObject{{QStringLiteral("status"), 1},
                                                        {QStringLiteral("error_message"), QStringLiteral("读取失败")}}));
    mainScreen()->changeTheUserInfo(nullptr);
    ASSERT_TRUE(waitFor([] { return alertMessages().contains(QStringLiteral("读取失败")); }));
    dismissAlerts();
    // The real login id is saved here and put back after the second attempt, so the successful
    // open at the end runs with it.
    const QString loginId = Session::instance()->currentLoginID();
    // The literal text (null) as the login id is the second failure. The test expects exactly one
    // generic data alert for it.
    Session::instance()->setCurrentLoginID(QStringLiteral("(null)"));
    mainScreen()->changeTheUserInfo(nullptr);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("程序数据异常！请退出程序再试！")});
    dismissAlerts();
    Session::instance()->setCurrentLoginID(loginId);

    // Fresh scripts for the successful open: both lists empty and a lookup that returns the member
    // by its id.
    backend().clearScripts();
    backend().on(kRecordsPath, StubReply::json(listAnswer(QJsonArray())));
    backend().on(kGirthsPath, StubReply::json(listAnswer(QJsonArray())));
    backend().on(kUserPath, StubReply::envelope(0, user(QString::fromLatin1(kMember), QStringLiteral("李四"))));
    openTheViewedProfile();
    UserInfoDetailViewController* page = waitForPage();
    ASSERT_NE(page, nullptr);
    // A flag left set by either failed attempt would show up here as isSelfChangeInfo being true
    // and the member's page being editable.
    EXPECT_FALSE(page->isSelfChangeInfo());
    EXPECT_FALSE(page->getMainView()->isEditableLayout());
}

// A member that is current and selected but has no stored profile is reported by the backend with
// status 1 and error 1002. The alert must name it by its id, the id must leave the selected list,
// and no page must be pushed.
TEST_F(ProfileEntries, aGoneMemberIsNamedByItsIdWhenThePhoneKeepsNoName)
{
    const QString gone = QStringLiteral("4096");
    Session::instance()->setCurrentID(gone);
    // Added to the selected ids so that the check at the end can show the cancelled member was
    // taken out again.
    Session::instance()->selectedUserIdArr().append(gone);
    backend().clearScripts();
    backend().on(kRecordsPath, StubReply::json(listAnswer(QJsonArray())));
    backend().on(kUserPath, StubReply::json(QJsonObject{{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1002}}));
    openTheViewedProfile();
    // Waits for any alert and then compares the whole list, so an extra alert would also fail the
    // test.
    ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("账户：4096 已经注销！")});
    EXPECT_FALSE(Session::instance()->selectedUserIdArr().contains(gone));
    // qobject_cast gives null when the top controller is not a detail page, so this confirms
    // nothing was pushed for the cancelled member.
    EXPECT_EQ(qobject_cast<UserInfoDetailViewController*>(top()), nullptr);
}
