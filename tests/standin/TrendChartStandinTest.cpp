// The trend route as the stand-in answers it, over weighings the tests put
// into its store.
#include "StandinFixture.h"

#include "BodyComposition.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"

#include <QJsonArray>

// Logs in as the demo account, writes weighings straight into the backend's store, and reads them
// back through the trend route using the app's request layer.
class TrendChartStandin : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        // The login puts the token into Session, which the trend requests below then carry; status
        // 0 is success.
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    }
    qint64 weigh(qint64 userId, const QDate& day, double weight)
    {
        BodyComposition::Input input;
        input.weightKg = weight;
        // Body, age and impedances are the same for every record, so only the weight differs, and
        // each record is stamped at noon of its day.
        input.impedances.fill(500);
        input.heightCm = 175;
        input.male = true;
        input.age = 30;
        return backend().store().addRecord(userId, QDateTime(day, QTime(12, 0)), true,
                                           BodyComposition::toRecord(BodyComposition::compute(input), input));
    }
    QJsonObject trend(const QString& granularity, const QString& start, const QString& end,
                      const QString& index = QStringLiteral("weight"), const QString& user = QString())
    {
        // A null user sends the demo account's id; any non-null string, even an empty one, is sent
        // as given.
        return get("/measurerecord/threndchartNew", {{QStringLiteral("userid"), user.isNull() ? QString::number(demoId()) : user},
                                                     {QStringLiteral("timegranularity"), granularity},
                                                     {QStringLiteral("queryindex"), index},
                                                     {QStringLiteral("startdate"), start},
                                                     {QStringLiteral("enddate"), end}});
    }
    // A missing or non-object data yields an empty object, so later lookups read as zero or empty.
    static QJsonObject dataOf(const QJsonObject& answer) { return answer.value(QStringLiteral("data")).toObject(); }
};

TEST_F(TrendChartStandin, eachSlotIsTheMeanOfItsWeighingsWithTheStandardBand)
{
    // The two weighings on 1 March and the one on 3 March fall inside every period below; the
    // April 2015 one lies outside the week.
    weigh(demoId(), QDate(2016, 3, 1), 60);
    weigh(demoId(), QDate(2016, 3, 1), 62);
    weigh(demoId(), QDate(2016, 3, 3), 70);
    weigh(demoId(), QDate(2015, 4, 20), 80);

    const QJsonObject week = dataOf(trend(QStringLiteral("week"), QStringLiteral("2016-2-27"), QStringLiteral("2016-3-4")));
    const QJsonArray points = week.value(QStringLiteral("data")).toArray();
    QList<double> values;
    for (const QJsonValue& point : points)
        values << point.toObject().value(QStringLiteral("value")).toDouble();
    // There is one slot per day from 27 February to 4 March, 2016 being a leap year. 1 March is
    // (60 + 62) / 2 = 61, 3 March is 70, and days without a weighing are 0.
    EXPECT_EQ(values, (QList<double>{0, 0, 0, 61, 0, 70, 0}));
    EXPECT_EQ(points.first().toObject().value(QStringLiteral("date")).toString(), QStringLiteral("2016-02-27"));
    const QJsonObject range = week.value(QStringLiteral("range")).toObject();
    // The standard band must be a non-trivial weight range, with its minimum below its maximum.
    EXPECT_GT(range.value(QStringLiteral("min")).toDouble(), 30);
    EXPECT_LT(range.value(QStringLiteral("min")).toDouble(), range.value(QStringLiteral("max")).toDouble());
    EXPECT_TRUE(week.value(QStringLiteral("desc")).toString().startsWith(QStringLiteral("<font color=\"#")));
    EXPECT_TRUE(week.value(QStringLiteral("desc")).toString().contains(QStringLiteral("<br />")));

    // Every period ends on 2016-3-3. Month slots are days: from 3 February that is 27 + 3 = 30,
    // and from 2 February it is 31. The quarter's 90 days make 13 seven-day slots, the last
    // starting 27 February and holding 60, 62 and 70. Their mean is 64, which shows a slot
    // averages its weighings rather than its daily means (65.5). The year gives 12 slots, the
    // first dated 2015-04-01, and also ends at 64.
    const struct {
        const char* granularity;
        const char* start;
        qsizetype slotCount;
        const char* firstDate;
        double last;
    } periods[] = {{"month", "2016-2-3", 30, "2016-02-03", 70},
                   {"month", "2016-2-2", 31, "2016-02-02", 70},
                   {"quarter", "2015-12-5", 13, "2015-12-05", 64},
                   {"year", "2015-3-4", 12, "2015-04-01", 64}};
    for (const auto& p : periods) {
        const QJsonArray slotList = dataOf(trend(QString::fromLatin1(p.granularity), QString::fromLatin1(p.start),
                                                 QStringLiteral("2016-3-3")))
                                        .value(QStringLiteral("data"))
                                        .toArray();
        // ASSERT stops the test on a wrong count, before first() and last() read a list of the
        // wrong shape.
        ASSERT_EQ(slotList.size(), p.slotCount) << p.granularity;
        EXPECT_EQ(slotList.first().toObject().value(QStringLiteral("date")).toString(), QLatin1String(p.firstDate));
        EXPECT_DOUBLE_EQ(slotList.last().toObject().value(QStringLiteral("value")).toDouble(), p.last) << p.granularity;
    }
}

TEST_F(TrendChartStandin, refusesWhatItCannotAnswer)
{
    // A second account that the demo login does not own, used only by the last case.
    const qint64 other = backend().seedAccount(QStringLiteral("13900000000"), "other123", demoProfile());
    // Every request is sent while the array is built, in order, and each is waited for inside
    // get(). "Over 400 days" spans 365 + 31 + 29 + 3 = 428 days.
    const struct {
        const char* what;
        QJsonObject answer;
        int error;
    } cases[] = {
        {"unknown index", trend(QStringLiteral("week"), QStringLiteral("2016-2-27"), QStringLiteral("2016-3-4"), QStringLiteral("height")), 1001},
        {"unknown period", trend(QStringLiteral("day"), QStringLiteral("2016-2-27"), QStringLiteral("2016-3-4")), 1001},
        {"bad date", trend(QStringLiteral("week"), QStringLiteral("2016-2-30"), QStringLiteral("2016-3-4")), 1001},
        {"not a date", trend(QStringLiteral("week"), QStringLiteral("2016-2-27"), QStringLiteral("today")), 1001},
        {"start after end", trend(QStringLiteral("week"), QStringLiteral("2016-3-5"), QStringLiteral("2016-3-4")), 1001},
        {"over 400 days", trend(QStringLiteral("year"), QStringLiteral("2015-1-1"), QStringLiteral("2016-3-4")), 1001},
        {"another account's user", trend(QStringLiteral("week"), QStringLiteral("2016-2-27"), QStringLiteral("2016-3-4"),
                                         QStringLiteral("weight"), QString::number(other)), 2003},
    };
    for (const auto& c : cases) {
        // A non-zero status marks the refusal; error then tells parameter faults (1001) apart from
        // asking about another account's user (2003).
        EXPECT_NE(ReplyEnvelope::status(c.answer), 0) << c.what;
        EXPECT_EQ(ReplyEnvelope::error(c.answer), c.error) << c.what;
    }
}
