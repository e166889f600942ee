// The record lists the history screen pages through, the deletion of
// records, and the demo account's history.
#include "StandinFixture.h"

#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "platform/PlatformClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Each test starts with the demo history seeded and the demo account logged in.
class HistoryRecordsStandin : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        // Seeding is expected to succeed on the fresh account. The first test shows that a second
        // seeding returns false.
        ASSERT_TRUE(backend().seedDemoHistory(demoId()));
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
        // The user id sent with every page request.
        m_user = QString::number(demoId());
    }

    // One page of a list route. The page size defaults to 10, and page numbers start at 1, since 0
    // is refused below.
    QJsonObject page(const char* path, int number, int size = 10)
    {
        return get(path, {{QStringLiteral("userid"), m_user},
                          {QStringLiteral("pagesize"), QString::number(size)},
                          {QStringLiteral("currentpage"), QString::number(number)}});
    }
    static QJsonObject dataOf(const QJsonObject& answer) { return answer.value(QStringLiteral("data")).toObject(); }
    // Reads the list's total from page 1. A reply without a numeric "totalcount", such as a
    // refusal, reads -1 and not 0.
    int total(const char* path) { return dataOf(page(path, 1)).value(QStringLiteral("totalcount")).toInt(-1); }

    // A form post with repeated fields, as the list's delete sends it.
    QJsonObject formPost(const char* path, const RequestManager::Fields& fields)
    {
        // The callbacks write these locals by reference, so the wait below must last until one of
        // them has run.
        bool done = false;
        QByteArray body;
        RequestManager::formPOST(
            BackendSettings::baseURL() + QLatin1String(path), fields, RequestManager::sessionHeaders(),
            [&](RequestTask*, const QByteArray& answer) {
                body = answer;
                done = true;
            },
            [&](RequestTask*, const RequestError&) { done = true; });
        // An EXPECT rather than an ASSERT, so a timeout is reported and the method still returns a
        // reply.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kAnswerWaitMs)) << path;
        return QJsonDocument::fromJson(body).object();
    }
    // Each id goes in as its own repeated "recordId" field. "isValid" 0 deletes the records, and
    // 1, as the tests use it, keeps them again.
    static RequestManager::Fields deleting(const QStringList& ids, const QString& isValid = QStringLiteral("0"))
    {
        RequestManager::Fields fields;
        for (const QString& id : ids)
            fields.append({QStringLiteral("recordId"), id});
        fields.append({QStringLiteral("isValid"), isValid});
        return fields;
    }

    static constexpr const char* kMeasurements = "/measurerecord/getpagelist";
    static constexpr const char* kGirths = "/fillrecord/getpagelist";
    QString m_user;
};

TEST_F(HistoryRecordsStandin, theDemoHistoryIsAYearOfWeighingsWithGapsAndFifteenGirthRecordsNewestFirst)
{
    const QDateTime now = PlatformClock::instance().now();
    // Page 1 already carries the totals for the whole list.
    const QJsonObject first = dataOf(page(kMeasurements, 1));
    const int count = first.value(QStringLiteral("totalcount")).toInt();
    EXPECT_GT(count, 150);
    EXPECT_LT(count, 230);
    EXPECT_EQ(first.value(QStringLiteral("total")).toInt(), count);
    // The page count is the total divided by 10, rounded up: 183 records would make 19 pages.
    EXPECT_EQ(first.value(QStringLiteral("totalpage")).toInt(), (count + 9) / 10);

    // Every page, newest first, each record a computed one of its own time.
    QList<QDateTime> times;
    // Walks every page, collecting each record's time and checking its computed fields.
    for (int number = 1; number <= (count + 9) / 10; ++number) {
        const QJsonArray items = dataOf(page(kMeasurements, number)).value(QStringLiteral("items")).toArray();
        for (const QJsonValue& item : items) {
            const QJsonObject record = item.toObject();
            times.append(QDateTime::fromString(record.value(QStringLiteral("created")).toString(), Qt::ISODate));
            EXPECT_GT(record.value(QStringLiteral("weight")).toDouble(), 70);
            EXPECT_GT(record.value(QStringLiteral("bodyfatrate")).toDouble(), 5);
            EXPECT_GT(record.value(QStringLiteral("basalmetabolicrate")).toDouble(), 1000);
            EXPECT_TRUE(record.contains(QStringLiteral("musclemass")));
        }
    }
    // Together, the pages must hold every record exactly once in count.
    ASSERT_EQ(times.size(), count);
    int longestGap = 0;
    for (int i = 1; i < times.size(); ++i) {
        // Times must never rise from one record to the next, so newest comes first. The gap is the
        // number of calendar days between neighbours.
        EXPECT_GE(times[i - 1], times[i]);
        longestGap = qMax(longestGap, int(times[i].daysTo(times[i - 1])));
    }
    // The history ends no later than now and begins within about 401 days of it.
    EXPECT_LE(times.first(), now);
    EXPECT_GE(times.last(), now.addDays(-401));
    EXPECT_GE(longestGap, 8);

    // A page size of 20 fits all 15 girth records on one page.
    const QJsonObject girths = dataOf(page(kGirths, 1, 20));
    EXPECT_EQ(girths.value(QStringLiteral("totalcount")).toInt(), 15);
    EXPECT_EQ(girths.value(QStringLiteral("totalpage")).toInt(), 1);
    const QJsonArray items = girths.value(QStringLiteral("items")).toArray();
    ASSERT_EQ(items.size(), 15);
    const QJsonObject newest = items.first().toObject();
    for (const char* key : {"id", "created", "lenbust", "lenwaist", "lenhip", "lenarm", "lenthigh", "lencalf"})
        EXPECT_TRUE(newest.contains(QLatin1String(key))) << key;
    // The created strings are compared as text, which orders like time only while they share one
    // format.
    EXPECT_GT(newest.value(QStringLiteral("created")).toString(), items.last().toObject().value(QStringLiteral("created")).toString());
    // The waist shrinks from the oldest record to the newest.
    EXPECT_LT(newest.value(QStringLiteral("lenwaist")).toDouble(), items.last().toObject().value(QStringLiteral("lenwaist")).toDouble());

    // Made once: a second seeding of the same account changes nothing.
    EXPECT_FALSE(backend().seedDemoHistory(demoId()));
    // The refused second seeding leaves the count as it was.
    EXPECT_EQ(total(kMeasurements), count);

    // The same on every run.
    qint64 otherId = 0;
    StandinBackend::Options options;
    options.clock = [] { return PlatformClock::instance().now(); };
    options.console = [](const QString&) {};
    auto other = startDemoStandin(demoProfile(), &otherId, options);
    ASSERT_TRUE(other->seedDemoHistory(otherId));
    int otherTotal = 0;
    // With the same arguments to both stores, the records each returns must match in time and
    // body.
    const QList<StoredRecord> otherRecords = other->store().validRecords(otherId, 5, 1, &otherTotal);
    const QList<StoredRecord> ours = backend().store().validRecords(demoId(), 5, 1, &otherTotal);
    ASSERT_EQ(otherRecords.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(otherRecords[i].created, ours[i].created);
        EXPECT_EQ(otherRecords[i].body, ours[i].body);
    }
}

TEST_F(HistoryRecordsStandin, deletingRecordsOfEitherKindTakesThemOffTheirListOnly)
{
    // The measurement total is taken before the deletes, to show that girth deletes leave it
    // alone.
    const int measurements = total(kMeasurements);
    const QJsonArray girths = dataOf(page(kGirths, 1)).value(QStringLiteral("items")).toArray();
    // The ids of the two newest girth records, read as integers and sent as decimal text.
    const QString first = QString::number(girths[0].toObject().value(QStringLiteral("id")).toInteger());
    const QString second = QString::number(girths[1].toObject().value(QStringLiteral("id")).toInteger());
    EXPECT_EQ(ReplyEnvelope::status(formPost("/FillRecord/UpdateRecordStatus", deleting({first, second}))), 0);
    // Both ids in the one request are deleted: 15 becomes 13.
    EXPECT_EQ(total(kGirths), 13);
    EXPECT_EQ(total(kMeasurements), measurements);
    const QJsonArray left = dataOf(page(kGirths, 1)).value(QStringLiteral("items")).toArray();
    // The old third record now leads, so deleting keeps the remaining order.
    EXPECT_EQ(QString::number(left[0].toObject().value(QStringLiteral("id")).toInteger()),
              QString::number(girths[2].toObject().value(QStringLiteral("id")).toInteger()));
    // Kept again.
    EXPECT_EQ(ReplyEnvelope::status(formPost("/FillRecord/UpdateRecordStatus", deleting({first}, QStringLiteral("1")))), 0);
    // Keeping one again brings the count back to 14.
    EXPECT_EQ(total(kGirths), 14);

    const QJsonArray records = dataOf(page(kMeasurements, 1)).value(QStringLiteral("items")).toArray();
    const QString newest = QString::number(records[0].toObject().value(QStringLiteral("id")).toInteger());
    // Measurements are deleted through their own route, and the girth count stays at 14.
    EXPECT_EQ(ReplyEnvelope::status(formPost("/User/UpdateRecordStatus", deleting({newest}))), 0);
    EXPECT_EQ(total(kMeasurements), measurements - 1);
    EXPECT_EQ(total(kGirths), 14);
}

TEST_F(HistoryRecordsStandin, badDeletesAndPagesAreRefusedAndChangeNothing)
{
    // Another account's records.
    qint64 otherId = backend().seedAccount(QStringLiteral("13900000000"), "other123456", demoProfile());
    // A zero id would mean the second account was not made.
    ASSERT_NE(otherId, 0);
    ASSERT_TRUE(backend().seedDemoHistory(otherId));
    int count = 0;
    // Only the ids are used here; the totals written into count are overwritten.
    const QString othersGirth = QString::number(backend().store().validGirthRecords(otherId, 1, 1, &count)[0].id);
    const QString othersRecord = QString::number(backend().store().validRecords(otherId, 1, 1, &count)[0].id);
    const QString ours = QString::number(backend().store().validGirthRecords(demoId(), 1, 1, &count)[0].id);
    const int girths = total(kGirths);
    const int measurements = total(kMeasurements);

    // An error of 0 means any non-zero status passes and no code is checked.
    const struct {
        const char* what;
        const char* path;
        RequestManager::Fields fields;
        int error;
    } deletes[] = {
        {"no record id", "/FillRecord/UpdateRecordStatus", {{QStringLiteral("isValid"), QStringLiteral("0")}}, 1001},
        {"a word for an id", "/FillRecord/UpdateRecordStatus", deleting({ours, QStringLiteral("abc")}), 1001},
        {"isValid 2", "/FillRecord/UpdateRecordStatus", deleting({ours}, QStringLiteral("2")), 1001},
        {"no isValid", "/FillRecord/UpdateRecordStatus", {{QStringLiteral("recordId"), ours}}, 1001},
        {"unknown girth record", "/FillRecord/UpdateRecordStatus", deleting({ours, QStringLiteral("999999")}), 1008},
        {"another account's girth record", "/FillRecord/UpdateRecordStatus", deleting({ours, othersGirth}), 2003},
        {"a measurement id as girth record", "/FillRecord/UpdateRecordStatus", deleting({othersRecord}), 0},
        {"another account's measurement", "/User/UpdateRecordStatus", deleting({othersRecord}), 2003},
    };
    // Each refused request, including batches that mix a valid id of ours with a bad one, must
    // leave both totals unchanged.
    for (const auto& c : deletes) {
        SCOPED_TRACE(c.what);
        const QJsonObject answer = formPost(c.path, c.fields);
        EXPECT_NE(ReplyEnvelope::status(answer), 0);
        // The error code is only checked where one is listed.
        if (c.error != 0) {
            EXPECT_EQ(ReplyEnvelope::error(answer), c.error);
        }
        EXPECT_EQ(total(kGirths), girths);
        EXPECT_EQ(total(kMeasurements), measurements);
    }
    // The other account still has its 15 girth records, so none of the cross-account deletes took
    // effect.
    EXPECT_EQ(backend().store().validGirthRecords(otherId, 1, 1, &count).size(), 1);
    EXPECT_EQ(count, 15);

    for (const char* path : {kMeasurements, kGirths}) {
        SCOPED_TRACE(path);
        // A page size of 0 or 1001, and page 0, are each refused on both list routes.
        for (const auto& [size, number] : {std::pair{0, 1}, std::pair{1001, 1}, std::pair{10, 0}}) {
            const QJsonObject answer = page(path, number, size);
            EXPECT_EQ(ReplyEnvelope::error(answer), 1001) << size << " " << number;
        }
        const QJsonObject others = get(path, {{QStringLiteral("userid"), QString::number(otherId)},
                                              {QStringLiteral("pagesize"), QStringLiteral("10")},
                                              {QStringLiteral("currentpage"), QStringLiteral("1")}});
        // Listing another account's records is refused.
        EXPECT_EQ(ReplyEnvelope::error(others), 2003);
    }

    // An account goes with its girth records.
    ASSERT_TRUE(backend().store().deleteAccount(otherId));
    // Deleting the account leaves no girth records and no records of any kind for it.
    EXPECT_TRUE(backend().store().validGirthRecords(otherId, 10, 1, &count).isEmpty());
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(backend().store().hasAnyRecords(otherId));
}
