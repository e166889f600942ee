/*
 * Drives the guest-registration route of the in-process backend through the fixture's get and post
 * calls, then reads both the reply envelope and the store. SetUp leaves two valid guest weighings,
 * one kept by the logged-in coach and one by the demo account after it is made a coach, so record
 * ownership can be tested from both sides. fields() builds one valid form around a code sent to
 * the console. Each case overrides a single entry, and guestExists() asks the store for the
 * guest's phone after every call.
 */
#include "StandinFixture.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "platform/PlatformClock.h"

#include <QJsonArray>

namespace {

// The coach seeded by seedCoachDemo; SetUp looks up its id by this phone, so the two must agree.
constexpr char kCoachPhone[] = "13800000002";
constexpr char kRoute[] = "/Visitor/SaveVisitorInfo";
// No account may exist for this phone until a registration succeeds, which guestExists() checks
// after each refused call.
const QString kGuestPhone = QStringLiteral("13900000123");
const QString kGuestPassword = QStringLiteral("guest123");

// The demo coach with a guest weighing of its own, and another coach (the
// demo account) with one.
class GuestRegistrationRoutes : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        ASSERT_TRUE(backend().seedCoachDemo(demoCoach(demoId())));
        StandinStore& store = backend().store();
        m_coachId = store.accountByPhone(QString::fromLatin1(kCoachPhone))->id;
        const QDateTime now = PlatformClock::instance().now();
        // The coach's own valid guest weighing of 55.5 kg; the valid form points measureRecordId
        // at it.
        m_record = store.addGuestRecord(m_coachId, now, true, {{QStringLiteral("weight"), 55.5}});
        // The demo account becomes a coach with a group so it can hold a guest weighing too, which
        // the logged-in coach may not claim.
        ASSERT_TRUE(store.makeCoach(demoId(), QStringLiteral("默认分组")));
        m_foreignRecord = store.addGuestRecord(demoId(), now, true, {{QStringLiteral("weight"), 70.0}});
        ASSERT_GT(m_record, 0);
        ASSERT_GT(m_foreignRecord, 0);
        // Logged in last, so every route call in the tests runs as this coach unless a test logs
        // in as someone else.
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kPassword))), 0);
    }
    // A registration code for the guest's phone, from the console.
    QString code()
    {
        // Type 1 asks for a registration code. EXPECT is used because the helper returns a value,
        // so on failure the test goes on with whatever lastSmsCode() holds.
        EXPECT_EQ(ReplyEnvelope::status(get("/User/GetVerifyCode", {{QStringLiteral("Phone"), kGuestPhone}, {QStringLiteral("type"), QStringLiteral("1")}})), 0);
        return lastSmsCode();
    }
    QVariantMap fields(const QString& code) const
    {
        // Every field is valid for the guest; tests replace one entry with insert, which
        // overwrites the value under the same key.
        return {{QStringLiteral("UserName"), QStringLiteral("访客甲")}, {QStringLiteral("Phone"), kGuestPhone},
                {QStringLiteral("Birthdate"), QStringLiteral("1990-1-20")}, {QStringLiteral("Gender"), QStringLiteral("2")},
                {QStringLiteral("Height"), QStringLiteral("165")}, {QStringLiteral("DeviceNumber"), QStringLiteral("DEVICE")},
                {QStringLiteral("Source"), QStringLiteral("1")}, {QStringLiteral("code"), code},
                {QStringLiteral("pwd"), kGuestPassword}, {QStringLiteral("weight"), QStringLiteral("55.5")},
                {QStringLiteral("measureRecordId"), QString::number(m_record)}};
    }
    // Reads -1 when data or its status is absent, so a missing field never passes for 0 or 1.
    static int dataStatus(const QJsonObject& answer) { return answer[QStringLiteral("data")][QStringLiteral("status")].toInt(-1); }
    bool guestExists() { return backend().store().accountByPhone(kGuestPhone).has_value(); }

    qint64 m_coachId = 0;
    qint64 m_record = 0;
    qint64 m_foreignRecord = 0;
};

TEST_F(GuestRegistrationRoutes, badFieldsAndUnknownRecordsCreateNothing)
{
    const QString sent = code();
    ASSERT_EQ(sent.size(), 6);
    struct Case {
        const char* name;
        QString value;
        int error;
    };
    // The wrong code is chosen against the real one: 000000 unless that is what was sent, then
    // 111111, so it can never match.
    const Case refused[] = {
        {"code", QStringLiteral("000000") == sent ? QStringLiteral("111111") : QStringLiteral("000000"), 1006},
        {"Phone", QString::fromLatin1(kDemoPhone), 1011},
        {"Phone", QStringLiteral("2390000012"), 1001},
        {"pwd", QStringLiteral("abc12"), 1007},
        {"pwd", QStringLiteral("abc 123"), 1007},
        {"pwd", QString(), 1007},
        {"Birthdate", QStringLiteral("1990/1/20"), 1001},
        {"Birthdate", QStringLiteral("1990-2-30"), 1001},
        {"Gender", QStringLiteral("3"), 1001},
        {"Height", QStringLiteral("10"), 1001},
        {"weight", QStringLiteral("abc"), 1001},
        {"UserName", QString(), 1001},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value.toStdString());
        QVariantMap call = fields(sent);
        call.insert(QString::fromLatin1(c.name), c.value);
        const QJsonObject answer = post(kRoute, call);
        // Every refusal must have status 1, the case's error and a non-empty message, and must
        // leave no guest account behind.
        EXPECT_EQ(ReplyEnvelope::status(answer), 1);
        EXPECT_EQ(ReplyEnvelope::error(answer), c.error);
        EXPECT_FALSE(ReplyEnvelope::errorMessage(answer).isEmpty());
        EXPECT_FALSE(guestExists());
    }
    // The silent case: the call succeeds, its data says no.
    for (const QString& record : {QString::number(m_foreignRecord), QStringLiteral("999999"), QStringLiteral("abc"), QString()}) {
        SCOPED_TRACE(record.toStdString());
        QVariantMap call = fields(sent);
        call.insert(QStringLiteral("measureRecordId"), record);
        const QJsonObject answer = post(kRoute, call);
        // These four ids fail without an error envelope: the call has status 0 and only
        // data.status says no.
        EXPECT_EQ(ReplyEnvelope::status(answer), 0);
        EXPECT_EQ(dataStatus(answer), 1);
        EXPECT_FALSE(guestExists());
    }
    EXPECT_TRUE(backend().store().guestRecord(demoId(), m_foreignRecord).has_value());
    // A coach only.
    ASSERT_NE(backend().seedAccount(QStringLiteral("13800000009"), kPassword, demoProfile()), 0);
    ASSERT_EQ(ReplyEnvelope::status(login(QStringLiteral("13800000009"), QString::fromLatin1(kPassword))), 0);
    EXPECT_EQ(ReplyEnvelope::status(post(kRoute, fields(sent))), 1);
    EXPECT_FALSE(guestExists());
    EXPECT_TRUE(backend().store().guestRecord(m_coachId, m_record).has_value());
}

TEST_F(GuestRegistrationRoutes, theGuestBecomesAClientThatLogsInAndOwnsTheRecord)
{
    // code() asks for a fresh code, and the valid form carries it together with the coach's own
    // record.
    const QJsonObject answer = post(kRoute, fields(code()));
    ASSERT_EQ(ReplyEnvelope::status(answer), 0) << ReplyEnvelope::errorMessage(answer).toStdString();
    EXPECT_EQ(dataStatus(answer), 0);
    const std::optional<Account> guest = backend().store().accountByPhone(kGuestPhone);
    ASSERT_TRUE(guest.has_value());
    EXPECT_EQ(guest->userName, QStringLiteral("访客甲"));
    EXPECT_EQ(guest->birthDate, QDate(1990, 1, 20));
    EXPECT_EQ(guest->gender, 2);
    EXPECT_EQ(guest->height, 165);
    EXPECT_DOUBLE_EQ(guest->weight, 55.5);
    // The stored hash must differ from the password, and the console, which also carries the SMS
    // codes, must never show it.
    EXPECT_NE(guest->passwordHash, kGuestPassword.toUtf8());
    for (const QString& line : console())
        EXPECT_FALSE(line.contains(kGuestPassword)) << line.toStdString();
    // In the coach's default group.
    const QJsonArray groups = get("/CoachGroup/Get", {})[QStringLiteral("data")].toArray();
    ASSERT_FALSE(groups.isEmpty());
    bool inDefault = false;
    // Only the first group is searched; the guest counts if any user in it has the guest's id.
    for (const QJsonValue& user : groups[0][QStringLiteral("users")].toArray())
        inDefault = inDefault || user[QStringLiteral("id")].toInteger() == guest->id;
    EXPECT_TRUE(inDefault);
    // Saved once: the record is the guest's now; another number gets the silent answer.
    EXPECT_EQ(ReplyEnvelope::error(post(kRoute, fields(lastSmsCode()))), 1011);
    const QString other = QStringLiteral("13900000124");
    ASSERT_EQ(ReplyEnvelope::status(get("/User/GetVerifyCode", {{QStringLiteral("Phone"), other}, {QStringLiteral("type"), QStringLiteral("1")}})), 0);
    QVariantMap second = fields(lastSmsCode());
    second.insert(QStringLiteral("Phone"), other);
    // The code here is fresh and valid, so the silent refusal can only come from the record, which
    // now belongs to the guest.
    const QJsonObject saved = post(kRoute, second);
    EXPECT_EQ(ReplyEnvelope::status(saved), 0);
    EXPECT_EQ(dataStatus(saved), 1);
    EXPECT_FALSE(backend().store().accountByPhone(other).has_value());

    // Logged in with its own password, the guest sees exactly one record on its list: the coach's
    // weighing.
    ASSERT_EQ(ReplyEnvelope::status(login(kGuestPhone, kGuestPassword)), 0);
    const QJsonObject page = get("/measurerecord/getpagelist", {{QStringLiteral("userid"), QString::number(guest->id)},
                                                                {QStringLiteral("pagesize"), QStringLiteral("10")},
                                                                {QStringLiteral("currentpage"), QStringLiteral("1")}});
    const QJsonArray items = page[QStringLiteral("data")][QStringLiteral("items")].toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0][QStringLiteral("id")].toInteger(), m_record);
}

} // namespace
