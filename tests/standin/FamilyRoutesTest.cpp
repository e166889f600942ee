/*
 * Drives the family-group routes of the backend through StandinFixture: inviting by phone, joining
 * with the code sent by SMS, the manager's removals, quitting, member lists, and what a member's
 * session may do to the manager's data. SetUp seeds a second account beside the demo one. The
 * helpers wrap each route as a get or post and return the JSON answer, which the tests read
 * through ReplyEnvelope status and the "error" field. Each call acts as whichever account logged
 * in last, so asDemo or asFamily must come before the route it is meant for. makeGroup first moves
 * the clock past the one-minute invitation limit, so one test may call it several times.
 */
#include "StandinFixture.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"

#include <QJsonArray>

namespace {

constexpr char kFamilyPhone[] = "13800000001";
constexpr char kFamilyPassword[] = "family123456";

} // namespace

// Family groups: invitation by phone, joining by the printed code, the
// manager's removals, quitting, and what a member may read of the others.
class FamilyRoutes : public StandinFixture {
protected:
    // Seeds the second account with the demo profile under another name; an id of 0 fails the
    // setup, since every test needs this account.
    void SetUp() override
    {
        StandinFixture::SetUp();
        ProfileUpdate profile = demoProfile();
        profile.userName = QStringLiteral("家人演示");
        m_familyId = backend().seedAccount(QString::fromLatin1(kFamilyPhone), kFamilyPassword, profile);
        ASSERT_NE(m_familyId, 0);
    }
    // A fatal ASSERT inside a helper only leaves the helper, not the test, so a failed login is
    // recorded but the test goes on with the old session.
    void asDemo() { ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0); }
    void asFamily()
    {
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kFamilyPhone), QString::fromLatin1(kFamilyPassword))), 0);
    }
    static QString id(qint64 value) { return QString::number(value); }
    // Uses EXPECT, not ASSERT, because gtest's fatal assertions need a void function; on a refused
    // call the "data" value is absent and the array comes back empty.
    QJsonArray members(qint64 userId)
    {
        const QJsonObject answer = get("/FamilyNew/GetFamilyMembers", {{QStringLiteral("UserId"), id(userId)}});
        EXPECT_EQ(ReplyEnvelope::status(answer), 0);
        return answer.value(QStringLiteral("data")).toArray();
    }
    // "id:ismanager" of each record, in order.
    QStringList summary(qint64 userId)
    {
        QStringList lines;
        // Keeps the server's order, which the tests check: the viewer's own record comes first.
        for (const QJsonValue& record : members(userId)) {
            lines << QStringLiteral("%1:%2").arg(record[QStringLiteral("id")].toInteger()).arg(record[QStringLiteral("ismanager")].toInt());
        }
        return lines;
    }
    QJsonObject invite(qint64 userId, const QString& phone)
    {
        return post("/FamilyNew/InviteMember", {{QStringLiteral("UserId"), id(userId)}, {QStringLiteral("ReceivemMobile"), phone}});
    }
    QJsonObject join(qint64 userId, const QString& code)
    {
        return post("/FamilyNew/JoinFamily", {{QStringLiteral("UserId"), id(userId)}, {QStringLiteral("KeyCode"), code}});
    }
    // LoginUserId must name the session's account; the tests get 2003 otherwise.
    QJsonObject eliminate(qint64 loginId, qint64 memberId)
    {
        return post("/FamilyNew/EliminateMember",
                    {{QStringLiteral("LoginUserId"), id(loginId)}, {QStringLiteral("MemberUserId"), id(memberId)}});
    }
    // The tests use this as a test of reading access: 0 when the session may read that account, 1
    // when it may not.
    int userStatus(qint64 userId)
    {
        return ReplyEnvelope::status(get("/User/GetById", {{QStringLiteral("Id"), id(userId)}}));
    }
    // toInt gives 0 when the answer carries no "error" field.
    static int error(const QJsonObject& answer) { return answer.value(QStringLiteral("error")).toInt(); }
    // Both accounts in the demo's group, the demo managing it. (An
    // invitation goes to a number once a minute at most.)
    void makeGroup()
    {
        // Without this, a second invitation to the same number within a minute is refused with
        // 1014, as the last test shows.
        advance(61 * 1000);
        asDemo();
        ASSERT_EQ(ReplyEnvelope::status(invite(demoId(), QString::fromLatin1(kFamilyPhone))), 0);
        // lastSmsCode returns the most recent message's code, so it must be read before anything
        // else is sent.
        const QString code = lastSmsCode();
        asFamily();
        ASSERT_EQ(ReplyEnvelope::status(join(m_familyId, code)), 0);
    }

    qint64 m_familyId = 0;
};

TEST_F(FamilyRoutes, anInvitationCreatesTheGroupAndItsCodeLetsTheInviteeJoinOnce)
{
    asDemo();
    EXPECT_TRUE(summary(demoId()).isEmpty());
    // Before any group the two accounts cannot read each other.
    EXPECT_EQ(userStatus(m_familyId), 1);

    // Refused numbers create nothing.
    EXPECT_EQ(error(invite(demoId(), QStringLiteral("+8613800000001"))), 1001);
    // A well-formed number with no account gets 1012, unlike the malformed one above, which gets
    // 1001.
    EXPECT_EQ(error(invite(demoId(), QStringLiteral("13900000009"))), 1012);
    // Inviting one's own number is refused with status 1.
    EXPECT_EQ(ReplyEnvelope::status(invite(demoId(), QString::fromLatin1(kPhone))), 1);
    EXPECT_TRUE(summary(demoId()).isEmpty());

    ASSERT_EQ(ReplyEnvelope::status(invite(demoId(), QString::fromLatin1(kFamilyPhone))), 0);
    // Exactly one invitation message for that number is written to the console.
    EXPECT_EQ(console().filter(QStringLiteral("家庭邀请码（13800000001）：")).size(), 1);
    const QString code = lastSmsCode();
    // The invitation alone makes a group: the demo is its only record, with ismanager 1.
    EXPECT_EQ(summary(demoId()), QStringList{QStringLiteral("%1:1").arg(demoId())});
    EXPECT_EQ(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))[QStringLiteral("data")][QStringLiteral("familystatus")].toInt(), 2);

    asFamily();
    EXPECT_EQ(error(join(m_familyId, QString())), 1001);
    // Picks a six-digit string that cannot equal the real code: if the code is 000000, the test
    // sends 000001.
    EXPECT_EQ(error(join(m_familyId, code == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000"))), 1006);
    // Another account's id is no way in.
    EXPECT_EQ(error(join(demoId(), code)), 2003);
    // The refused joins left the demo unreadable to the family account.
    EXPECT_EQ(userStatus(demoId()), 1);
    ASSERT_EQ(ReplyEnvelope::status(join(m_familyId, code)), 0);
    // Joining again with the same code fails with status 1.
    EXPECT_EQ(ReplyEnvelope::status(join(m_familyId, code)), 1);

    // The viewer's own record first; the two may now read each other.
    EXPECT_EQ(summary(m_familyId), (QStringList{QStringLiteral("%1:0").arg(m_familyId), QStringLiteral("%1:1").arg(demoId())}));
    // Membership opens the manager's profile and, below, the manager's measure records to the
    // member.
    EXPECT_EQ(userStatus(demoId()), 0);
    EXPECT_EQ(ReplyEnvelope::status(get("/measurerecord/getpagelist",
                                        {{QStringLiteral("userid"), id(demoId())}, {QStringLiteral("pagesize"), QStringLiteral("10")},
                                         {QStringLiteral("currentpage"), QStringLiteral("1")}})),
              0);
    EXPECT_EQ(login(QString::fromLatin1(kFamilyPhone), QString::fromLatin1(kFamilyPassword))[QStringLiteral("data")][QStringLiteral("familystatus")].toInt(), 0);
}

TEST_F(FamilyRoutes, anExpiredCodeIsRefused)
{
    asDemo();
    ASSERT_EQ(ReplyEnvelope::status(invite(demoId(), QString::fromLatin1(kFamilyPhone))), 0);
    const QString code = lastSmsCode();
    // 601 seconds later the real code gets 1006, the same error as a wrong code.
    advance(601 * 1000);
    asFamily();
    EXPECT_EQ(error(join(m_familyId, code)), 1006);
    // The family account is still in no group.
    EXPECT_TRUE(summary(m_familyId).isEmpty());
}

TEST_F(FamilyRoutes, onlyTheManagerRemovesOthersAndOnlyFromItsOwnSession)
{
    // makeGroup leaves the family account logged in, so the next two calls come from the member.
    makeGroup();
    // The member is no manager.
    EXPECT_EQ(ReplyEnvelope::status(eliminate(m_familyId, demoId())), 1);
    // Another account's name in LoginUserId.
    EXPECT_EQ(error(eliminate(demoId(), m_familyId)), 2003);
    asDemo();
    // The manager cannot remove itself this way; status 1.
    EXPECT_EQ(ReplyEnvelope::status(eliminate(demoId(), demoId())), 1);
    ASSERT_EQ(ReplyEnvelope::status(eliminate(demoId(), m_familyId)), 0);
    EXPECT_EQ(summary(demoId()), QStringList{QStringLiteral("%1:1").arg(demoId())});
    // Once removed, the member can no longer read the manager.
    EXPECT_EQ(userStatus(m_familyId), 1);
    // Removing the same account a second time gets 2003, now that it is outside the group.
    EXPECT_EQ(error(eliminate(demoId(), m_familyId)), 2003);
}

TEST_F(FamilyRoutes, aMemberLeavesAManagerDissolvesAndACancelledManagerTakesTheGroup)
{
    // The quit route takes only UserId; who leaves depends on the session, as later tests show.
    const auto quit = [this](qint64 userId) { return post("/FamilyNew/QuitFamily", {{QStringLiteral("UserId"), id(userId)}}); };
    makeGroup();
    // A member quitting empties its own list. A second quit finds no group and returns status 1.
    ASSERT_EQ(ReplyEnvelope::status(quit(m_familyId)), 0);
    EXPECT_TRUE(summary(m_familyId).isEmpty());
    EXPECT_EQ(ReplyEnvelope::status(quit(m_familyId)), 1);

    makeGroup();
    asDemo();
    // The manager quitting ends the group for both: the demo's list is empty and the former member
    // is unreadable.
    ASSERT_EQ(ReplyEnvelope::status(quit(demoId())), 0);
    EXPECT_TRUE(summary(demoId()).isEmpty());
    EXPECT_EQ(userStatus(m_familyId), 1);

    makeGroup();
    asDemo();
    // Unregistering needs a code from a separate SMS request first.
    ASSERT_EQ(ReplyEnvelope::status(get("/User/GetUnregisterVerifyCode", {})), 0);
    ASSERT_EQ(ReplyEnvelope::status(post("/User/UnregisterUser", {{QStringLiteral("code"), lastSmsCode()}})), 0);
    asFamily();
    // The group went away with the manager's account, and reading the deleted account now gets
    // 1002.
    EXPECT_TRUE(summary(m_familyId).isEmpty());
    EXPECT_EQ(userStatus(demoId()), 1);
    EXPECT_EQ(error(get("/User/GetById", {{QStringLiteral("Id"), id(demoId())}})), 1002);
}

TEST_F(FamilyRoutes, theListStartsWithTheSessionsAccountWhoeverItIsAskedFor)
{
    // The family session asks for the demo's list and still finds its own record first.
    makeGroup();
    // The member's phone with the home pager on the manager, and the other way round.
    EXPECT_EQ(summary(demoId()), (QStringList{QStringLiteral("%1:0").arg(m_familyId), QStringLiteral("%1:1").arg(demoId())}));
    asDemo();
    EXPECT_EQ(summary(m_familyId), (QStringList{QStringLiteral("%1:1").arg(demoId()), QStringLiteral("%1:0").arg(m_familyId)}));
}

// Whatever UserId says (the person the home pager shows), a member's
// session acts as the member: it may weigh the manager and invite into the
// group, but not dissolve it, edit the manager's profile or delete the
// manager's records; quitting takes only the member out.
TEST_F(FamilyRoutes, aMembersSessionActsAsTheMemberWhateverUserIdSays)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Both records belong to the manager and are written straight into the store, with no route
    // involved.
    const qint64 record = backend().store().addRecord(demoId(), now, true, {{QStringLiteral("weight"), 70.0}});
    const qint64 girth = backend().store().addGirthRecord(demoId(), now, {80, 70, 90, 25, 50, 35});
    ProfileUpdate third = demoProfile();
    third.userName = QStringLiteral("第三人");
    // The third account is invited later, through the member's session.
    const qint64 thirdId = backend().seedAccount(QStringLiteral("13800000009"), kFamilyPassword, third);
    ASSERT_NE(thirdId, 0);
    makeGroup();
    // Passed as the target id in every request below, as a client showing the manager would send
    // it.
    const QString manager = id(demoId());

    // Four writes on the manager's data from the member's session; each must fail with 2007 and a
    // non-empty message.
    const struct {
        const char* what;
        const char* path;
        QVariantMap fields;
    } refused[] = {
        {"renaming", "/User/UpdateById", {{QStringLiteral("id"), manager}, {QStringLiteral("UserName"), QStringLiteral("改名")}}},
        {"a head image", "/Image/Upload", {{QStringLiteral("userid"), manager}, {QStringLiteral("group"), QStringLiteral("1")}}},
        {"deleting a weighing", "/User/UpdateRecordStatus", {{QStringLiteral("recordId"), id(record)}, {QStringLiteral("isValid"), QStringLiteral("0")}}},
        {"deleting a girth record", "/FillRecord/UpdateRecordStatus", {{QStringLiteral("recordId"), id(girth)}, {QStringLiteral("isValid"), QStringLiteral("0")}}},
    };
    for (const auto& c : refused) {
        const QJsonObject answer = post(c.path, c.fields);
        EXPECT_EQ(error(answer), 2007) << c.what;
        EXPECT_FALSE(ReplyEnvelope::errorMessage(answer).isEmpty()) << c.what;
    }
    // The store still holds the name from the demo profile, and both records are still valid.
    EXPECT_EQ(backend().store().accountById(demoId())->userName, QStringLiteral("演示用户"));
    EXPECT_TRUE(backend().store().record(record)->valid);
    EXPECT_TRUE(backend().store().girthRecord(girth)->valid);

    // Weighing the manager on this phone, and keeping an abnormal result.
    QVariantMap weighing{{QStringLiteral("userid"), manager}, {QStringLiteral("Weight"), QStringLiteral("70.000000")}};
    // Weight 70 with all ten R values at 0 makes the upload answer 1420, with the pending record's
    // id in error_message.id.
    for (const char* key : {"R10", "R11", "R12", "R13", "R14", "R20", "R21", "R22", "R23", "R24"})
        weighing.insert(QString::fromLatin1(key), QStringLiteral("0.000000"));
    const QJsonObject abnormal = post("/User/UserDataUploadNew", weighing);
    ASSERT_EQ(error(abnormal), 1420);
    const qint64 pending = abnormal[QStringLiteral("error_message")][QStringLiteral("id")].toInteger();
    // Confirming that pending record with isValid 1 succeeds from the member's session, although
    // deleting a record with isValid 0 was refused above.
    EXPECT_EQ(ReplyEnvelope::status(post("/User/UpdateRecordStatus", {{QStringLiteral("recordId"), id(pending)},
                                                                     {QStringLiteral("isValid"), QStringLiteral("1")}})),
              0);
    EXPECT_TRUE(backend().store().record(pending)->valid);

    // A member invites into the group it is in; the manager stays the manager.
    ASSERT_EQ(ReplyEnvelope::status(invite(demoId(), QStringLiteral("13800000009"))), 0);
    const QString code = lastSmsCode();
    ASSERT_EQ(ReplyEnvelope::status(login(QStringLiteral("13800000009"), QString::fromLatin1(kFamilyPassword))), 0);
    ASSERT_EQ(ReplyEnvelope::status(join(thirdId, code)), 0);
    EXPECT_EQ(backend().store().familyOf(thirdId)->managerId, demoId());

    // Quitting with the manager's id takes the member out, nobody else.
    asFamily();
    // Only the session's account leaves; the manager and the third account stay in the group, in
    // that order.
    ASSERT_EQ(ReplyEnvelope::status(post("/FamilyNew/QuitFamily", {{QStringLiteral("UserId"), manager}})), 0);
    EXPECT_FALSE(backend().store().familyOf(m_familyId).has_value());
    const std::optional<FamilyGroup> group = backend().store().familyOf(demoId());
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(group->managerId, demoId());
    EXPECT_EQ(group->members, (QList<qint64>{demoId(), thirdId}));
    // The member may still edit the profile of its own account.
    EXPECT_EQ(ReplyEnvelope::status(post("/User/UpdateById", {{QStringLiteral("id"), id(m_familyId)}, {QStringLiteral("UserName"), QStringLiteral("新名字")}})), 0)
        << "its own profile";
}

TEST_F(FamilyRoutes, onlyTheManagersSessionDissolvesAndAnInvitationMakesNobodyElseAManager)
{
    makeGroup();
    asDemo();
    // The manager's session quitting with the member's id dissolves the whole group.
    ASSERT_EQ(ReplyEnvelope::status(post("/FamilyNew/QuitFamily", {{QStringLiteral("UserId"), id(m_familyId)}})), 0);
    EXPECT_FALSE(backend().store().familyOf(demoId()).has_value());
    EXPECT_FALSE(backend().store().familyOf(m_familyId).has_value());

    // A coach viewing its client invites into a group of the coach's own.
    ASSERT_TRUE(backend().seedCoachDemo(demoCoach(demoId())));
    const qint64 coachId = backend().store().accountByPhone(QStringLiteral("13800000002"))->id;
    ASSERT_EQ(ReplyEnvelope::status(login(QStringLiteral("13800000002"), QString::fromLatin1(kPassword))), 0);
    // The family number was invited a moment ago in makeGroup.
    advance(61 * 1000);
    // The coach's session names its client in UserId, yet the group is created under the coach,
    // who becomes its manager; the client still has no group.
    ASSERT_EQ(ReplyEnvelope::status(invite(demoId(), QString::fromLatin1(kFamilyPhone))), 0);
    EXPECT_EQ(backend().store().familyOf(coachId)->managerId, coachId);
    EXPECT_FALSE(backend().store().familyOf(demoId()).has_value());
}

TEST_F(FamilyRoutes, anInvitationCodeIsSpentAfterFiveWrongGuessesAndGoesOutOnceAMinute)
{
    const QString wrongText = QStringLiteral("邀请码错误或已过期！");
    asDemo();
    ASSERT_EQ(ReplyEnvelope::status(invite(demoId(), QString::fromLatin1(kFamilyPhone))), 0);
    const QString first = lastSmsCode();
    // A second invitation within the minute gets 1014 with the too-frequent message, and no new
    // code is sent.
    const QJsonObject again = invite(demoId(), QString::fromLatin1(kFamilyPhone));
    EXPECT_EQ(error(again), 1014);
    EXPECT_EQ(ReplyEnvelope::errorMessage(again), QStringLiteral("邀请码发送过于频繁，请稍后再试！"));
    EXPECT_EQ(lastSmsCode(), first);
    const QString wrong = first == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");

    // Three wrong, a new invitation, two more wrong: spent.
    asFamily();
    // Three wrong guesses against the first code.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReplyEnvelope::errorMessage(join(m_familyId, wrong)), wrongText);
    advance(61 * 1000);
    asDemo();
    // A new invitation a minute later does not reset the count. One more wrong guess is the
    // fourth, and the fifth gets 1006 with the too-many-errors message.
    ASSERT_EQ(ReplyEnvelope::status(invite(demoId(), QString::fromLatin1(kFamilyPhone))), 0);
    const QString second = lastSmsCode();
    asFamily();
    const QString wrongSecond = second == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    EXPECT_EQ(ReplyEnvelope::errorMessage(join(m_familyId, wrongSecond)), wrongText);
    const QJsonObject spent = join(m_familyId, wrongSecond);
    EXPECT_EQ(error(spent), 1006);
    EXPECT_EQ(ReplyEnvelope::errorMessage(spent), QStringLiteral("邀请码错误次数过多，请让家人重新邀请！"));
    // Once spent, even the correct second code gets the wrong-code message and joins no group.
    EXPECT_EQ(ReplyEnvelope::errorMessage(join(m_familyId, second)), wrongText);
    EXPECT_FALSE(backend().store().familyOf(m_familyId).has_value());

    advance(61 * 1000);
    asDemo();
    // A further invitation after another minute gives a code that works.
    ASSERT_EQ(ReplyEnvelope::status(invite(demoId(), QString::fromLatin1(kFamilyPhone))), 0);
    const QString third = lastSmsCode();
    asFamily();
    EXPECT_EQ(ReplyEnvelope::status(join(m_familyId, third)), 0);
}
