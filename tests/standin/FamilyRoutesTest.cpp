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
    void SetUp() override
    {
        StandinFixture::SetUp();
        ProfileUpdate profile = demoProfile();
        profile.userName = QStringLiteral("家人演示");
        m_familyId = backend().seedAccount(QString::fromLatin1(kFamilyPhone), kFamilyPassword, profile);
        ASSERT_NE(m_familyId, 0);
    }
    void asDemo() { ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0); }
    void asFamily()
    {
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kFamilyPhone), QString::fromLatin1(kFamilyPassword))), 0);
    }
    static QString id(qint64 value) { return QString::number(value); }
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
    QJsonObject eliminate(qint64 loginId, qint64 memberId)
    {
        return post("/FamilyNew/EliminateMember",
                    {{QStringLiteral("LoginUserId"), id(loginId)}, {QStringLiteral("MemberUserId"), id(memberId)}});
    }
    int userStatus(qint64 userId)
    {
        return ReplyEnvelope::status(get("/User/GetById", {{QStringLiteral("Id"), id(userId)}}));
    }
    static int error(const QJsonObject& answer) { return answer.value(QStringLiteral("error")).toInt(); }
    // Both accounts in the demo's group, the demo managing it.
    void makeGroup()
    {
        asDemo();
        ASSERT_EQ(ReplyEnvelope::status(invite(demoId(), QString::fromLatin1(kFamilyPhone))), 0);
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
    EXPECT_EQ(userStatus(m_familyId), 1);

    // Refused numbers create nothing.
    EXPECT_EQ(error(invite(demoId(), QStringLiteral("+8613800000001"))), 1001);
    EXPECT_EQ(error(invite(demoId(), QStringLiteral("13900000009"))), 1012);
    EXPECT_EQ(ReplyEnvelope::status(invite(demoId(), QString::fromLatin1(kPhone))), 1);
    EXPECT_TRUE(summary(demoId()).isEmpty());

    ASSERT_EQ(ReplyEnvelope::status(invite(demoId(), QString::fromLatin1(kFamilyPhone))), 0);
    EXPECT_EQ(console().filter(QStringLiteral("家庭邀请码（13800000001）：")).size(), 1);
    const QString code = lastSmsCode();
    EXPECT_EQ(summary(demoId()), QStringList{QStringLiteral("%1:1").arg(demoId())});
    EXPECT_EQ(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))[QStringLiteral("data")][QStringLiteral("familystatus")].toInt(), 2);

    asFamily();
    EXPECT_EQ(error(join(m_familyId, QString())), 1001);
    EXPECT_EQ(error(join(m_familyId, code == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000"))), 1006);
    // Another account's id is no way in.
    EXPECT_EQ(error(join(demoId(), code)), 2003);
    EXPECT_EQ(userStatus(demoId()), 1);
    ASSERT_EQ(ReplyEnvelope::status(join(m_familyId, code)), 0);
    EXPECT_EQ(ReplyEnvelope::status(join(m_familyId, code)), 1);

    // The viewer's own record first; the two may now read each other.
    EXPECT_EQ(summary(m_familyId), (QStringList{QStringLiteral("%1:0").arg(m_familyId), QStringLiteral("%1:1").arg(demoId())}));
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
    advance(601 * 1000);
    asFamily();
    EXPECT_EQ(error(join(m_familyId, code)), 1006);
    EXPECT_TRUE(summary(m_familyId).isEmpty());
}

TEST_F(FamilyRoutes, onlyTheManagerRemovesOthersAndOnlyFromItsOwnSession)
{
    makeGroup();
    // The member is no manager.
    EXPECT_EQ(ReplyEnvelope::status(eliminate(m_familyId, demoId())), 1);
    // Another account's name in LoginUserId.
    EXPECT_EQ(error(eliminate(demoId(), m_familyId)), 2003);
    asDemo();
    EXPECT_EQ(ReplyEnvelope::status(eliminate(demoId(), demoId())), 1);
    ASSERT_EQ(ReplyEnvelope::status(eliminate(demoId(), m_familyId)), 0);
    EXPECT_EQ(summary(demoId()), QStringList{QStringLiteral("%1:1").arg(demoId())});
    EXPECT_EQ(userStatus(m_familyId), 1);
    EXPECT_EQ(error(eliminate(demoId(), m_familyId)), 2003);
}

TEST_F(FamilyRoutes, aMemberLeavesAManagerDissolvesAndACancelledManagerTakesTheGroup)
{
    const auto quit = [this](qint64 userId) { return post("/FamilyNew/QuitFamily", {{QStringLiteral("UserId"), id(userId)}}); };
    makeGroup();
    ASSERT_EQ(ReplyEnvelope::status(quit(m_familyId)), 0);
    EXPECT_TRUE(summary(m_familyId).isEmpty());
    EXPECT_EQ(ReplyEnvelope::status(quit(m_familyId)), 1);

    makeGroup();
    asDemo();
    ASSERT_EQ(ReplyEnvelope::status(quit(demoId())), 0);
    EXPECT_TRUE(summary(demoId()).isEmpty());
    EXPECT_EQ(userStatus(m_familyId), 1);

    makeGroup();
    asDemo();
    ASSERT_EQ(ReplyEnvelope::status(get("/User/GetUnregisterVerifyCode", {})), 0);
    ASSERT_EQ(ReplyEnvelope::status(post("/User/UnregisterUser", {{QStringLiteral("code"), lastSmsCode()}})), 0);
    asFamily();
    EXPECT_TRUE(summary(m_familyId).isEmpty());
    EXPECT_EQ(userStatus(demoId()), 1);
    EXPECT_EQ(error(get("/User/GetById", {{QStringLiteral("Id"), id(demoId())}})), 1002);
}
