/*
 * Calls the guest weighing route directly as the coach from seedCoachDemo. It checks that a
 * weighing is computed and stored as a record of no account, while the coach's own latest record,
 * record count and weight stay as they were. weighing() builds the form the weighing screen sends,
 * and tests change or drop one field of it. ownRecords() is compared before and after. Status
 * changes go through /User/UpdateRecordStatus, which refuses a coach the weighing does not belong
 * to.
 */
#include "StandinFixture.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"

#include <vector>

namespace {

constexpr char kCoachPhone[] = "13800000002";

// The coach demo's coach weighs guests: records of no account.
class GuestWeighingRoutes : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        ASSERT_TRUE(backend().seedCoachDemo(demoCoach(demoId())));
    }
    qint64 asCoach()
    {
        // Returns the account id from the log-in answer's data.id, which reads 0 when it is
        // missing.
        const QJsonObject answer = login(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kPassword));
        EXPECT_EQ(ReplyEnvelope::status(answer), 0);
        return answer[QStringLiteral("data")][QStringLiteral("id")].toInteger();
    }
    void asDemo() { ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0); }

    // A guest weighing as the weighing screen sends it.
    static QVariantMap weighing(const QString& weight = QStringLiteral("62.500000"))
    {
        QVariantMap fields{{QStringLiteral("Height"), QStringLiteral("170.000000")},
                           {QStringLiteral("Weight"), weight},
                           {QStringLiteral("Gender"), QStringLiteral("1")},
                           {QStringLiteral("Birthdate"), QStringLiteral("1990-01-01")}};
        const char* const impedances[] = {"510.000000", "505.000000", "495.000000", "300.000000", "298.000000"};
        // Both impedance sets get the same five values: for i = 3, R13 and R23 are each
        // 300.000000.
        for (int i = 0; i < 5; ++i) {
            fields.insert(QStringLiteral("R1%1").arg(i), QString::fromLatin1(impedances[i]));
            fields.insert(QStringLiteral("R2%1").arg(i), QString::fromLatin1(impedances[i]));
        }
        return fields;
    }
    QJsonObject weigh(const QVariantMap& fields = weighing()) { return post("/Visitor/UserDataCalculateNew", fields); }
    static qint64 idOf(const QJsonValue& record) { return record[QStringLiteral("id")].toInteger(); }
    // The top-level error code, 0 when the answer has none.
    static int error(const QJsonObject& answer) { return answer.value(QStringLiteral("error")).toInt(); }

    // What the coach's own account shows: its latest record and how many it has.
    QString ownRecords(qint64 coachId)
    {
        const QString user = QString::number(coachId);
        const QJsonObject latest = get("/MeasureRecord/GetLastByUserId", {{QStringLiteral("userid"), user}});
        const QJsonObject page = get("/measurerecord/getpagelist", {{QStringLiteral("userid"), user},
                                                                    {QStringLiteral("pagesize"), QStringLiteral("10")},
                                                                    {QStringLiteral("currentpage"), QStringLiteral("1")}});
        const QJsonObject me = get("/User/GetById", {{QStringLiteral("Id"), user}});
        // All three figures go into one string, so a single comparison before and after catches a
        // change to any of them.
        return QStringLiteral("latest %1, %2 kept, weight %3")
            .arg(idOf(latest[QStringLiteral("data")]))
            .arg(page[QStringLiteral("data")][QStringLiteral("total")].toInt())
            .arg(me[QStringLiteral("data")][QStringLiteral("weight")].toDouble());
    }
};

TEST_F(GuestWeighingRoutes, aGuestWeighingIsComputedAndKeptApartFromTheCoachsOwnRecords)
{
    const qint64 coach = asCoach();
    const QString before = ownRecords(coach);

    const QJsonObject answer = weigh();
    ASSERT_EQ(ReplyEnvelope::status(answer), 0) << ReplyEnvelope::errorMessage(answer).toStdString();
    const QJsonObject record = answer[QStringLiteral("data")].toObject();
    EXPECT_GT(idOf(record), 0);
    // A userid of 0 means the record belongs to no account.
    EXPECT_EQ(record[QStringLiteral("userid")].toInteger(), 0);
    EXPECT_DOUBLE_EQ(record[QStringLiteral("weight")].toDouble(), 62.5);
    EXPECT_GT(record[QStringLiteral("bodyfatrate")].toDouble(), 0.0);
    EXPECT_EQ(record[QStringLiteral("gender")].toInt(), 1);

    // The same weighing as a woman is another person.
    QVariantMap woman = weighing();
    woman.insert(QStringLiteral("Gender"), QStringLiteral("2"));
    const QJsonObject her = weigh(woman)[QStringLiteral("data")].toObject();
    // Weight, height, birth date and impedances are the same and only gender differs, yet the
    // woman's body fat rate must come out higher.
    EXPECT_GT(her[QStringLiteral("bodyfatrate")].toDouble(), record[QStringLiteral("bodyfatrate")].toDouble());

    // Confirmed with a period mark: still no record of the coach's.
    const QJsonObject confirmed = post("/User/UpdateRecordStatus", {{QStringLiteral("recordId"), QString::number(idOf(her))},
                                                                    {QStringLiteral("isValid"), QStringLiteral("1")},
                                                                    {QStringLiteral("isMenstruation"), QStringLiteral("1")}});
    ASSERT_EQ(ReplyEnvelope::status(confirmed), 0);
    // Confirming answers with the same record, and the coach's own figures stay unchanged.
    EXPECT_EQ(idOf(confirmed[QStringLiteral("data")]), idOf(her));
    EXPECT_EQ(ownRecords(coach), before);
}

TEST_F(GuestWeighingRoutes, anAbnormalWeighingIsAnsweredWithItsRecordAndKeptOnlyByItsCoach)
{
    const qint64 coach = asCoach();
    const QString before = ownRecords(coach);

    const QJsonObject answer = weigh(weighing(QStringLiteral("260.000000")));
    // The abnormal weighing fails with error 1420 yet is stored: its record arrives as an object
    // in error_message, with an id and a bodyfatrate.
    ASSERT_EQ(ReplyEnvelope::status(answer), 1);
    EXPECT_EQ(error(answer), 1420);
    const QJsonObject abnormal = answer[QStringLiteral("error_message")].toObject();
    const QString recordId = QString::number(idOf(abnormal));
    ASSERT_GT(idOf(abnormal), 0);
    EXPECT_TRUE(abnormal.contains(QStringLiteral("bodyfatrate")));

    const QVariantMap keep{{QStringLiteral("recordId"), recordId},
                           {QStringLiteral("isValid"), QStringLiteral("1")},
                           {QStringLiteral("isMenstruation"), QStringLiteral("0")}};
    // Another coach (the demo account made one) and an unknown record are refused.
    asDemo();
    // This call must succeed so the demo account really is a coach; otherwise the refusal below
    // could come from it not being one.
    ASSERT_EQ(ReplyEnvelope::status(post("/user/checkcoach", {{QStringLiteral("userid"), QString::number(demoId())},
                                                              {QStringLiteral("spid"), QStringLiteral("YH20161205")},
                                                              {QStringLiteral("pin"), QStringLiteral("880512")}})),
              0);
    EXPECT_EQ(error(post("/User/UpdateRecordStatus", keep)), 1008);
    asCoach();
    QVariantMap unknown = keep;
    unknown.insert(QStringLiteral("recordId"), QStringLiteral("987654"));
    EXPECT_EQ(error(post("/User/UpdateRecordStatus", unknown)), 1008);

    const QJsonObject kept = post("/User/UpdateRecordStatus", keep);
    ASSERT_EQ(ReplyEnvelope::status(kept), 0);
    EXPECT_EQ(idOf(kept[QStringLiteral("data")]), idOf(abnormal));
    // Even kept by its own coach, the record still counts as none of the coach's own.
    EXPECT_EQ(ownRecords(coach), before);
}

TEST_F(GuestWeighingRoutes, refusedWeighingsStoreNothingAndOnlyCoachesWeighGuests)
{
    asDemo();
    // The demo account is not a coach in this test, so its weighing is refused.
    const QJsonObject notACoach = weigh();
    EXPECT_EQ(ReplyEnvelope::status(notACoach), 1);
    EXPECT_FALSE(ReplyEnvelope::errorMessage(notACoach).isEmpty());

    asCoach();
    // The id of the first stored weighing; no refused call below may move the ids on from it.
    const qint64 first = idOf(weigh()[QStringLiteral("data")]);
    ASSERT_GT(first, 0);
    struct Case {
        const char* field;
        const char* value; // null: left out
    };
    // Each case changes one field to a bad value, or removes it when the value is null, and must
    // be refused with 1001.
    const std::vector<Case> cases{
        {"Weight", nullptr},   {"R13", "abc"},         {"Height", "20.000000"}, {"Height", "300.000000"},
        {"Weight", "0"},       {"Weight", "400"},      {"Weight", "-5"},        {"Gender", "3"},
        {"Birthdate", "1800-01-01"}, {"Birthdate", "2999-01-01"}, {"Birthdate", "1990-13-01"}, {"Birthdate", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + (c.value ? c.value : "missing"));
        QVariantMap fields = weighing();
        if (c.value)
            fields.insert(QString::fromLatin1(c.field), QString::fromUtf8(c.value));
        else
            fields.remove(QString::fromLatin1(c.field));
        const QJsonObject refused = weigh(fields);
        EXPECT_EQ(ReplyEnvelope::status(refused), 1);
        EXPECT_EQ(error(refused), 1001);
    }
    // Nothing was kept in between: the next record follows the first.
    EXPECT_EQ(idOf(weigh()[QStringLiteral("data")]), first + 1);
}

} // namespace
