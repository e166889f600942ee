// The index chart's two routes and the trend route as the stand-in answers
// them, over weighings the tests put into its store.
#include "StandinFixture.h"

#include "BodyComposition.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/State/Session.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// Takes the "data" object of a reply. A reply without one, or whose "data" is not an object, gives
// an empty object, so later reads see missing keys rather than failing here.
QJsonObject dataOf(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("data")).toObject();
}

// Reads each entry's "value" as a double. A missing or non-numeric value reads as 0, so an empty
// slot and a slot valued 0 compare the same in the expectations below.
QList<double> valuesOf(const QJsonArray& list)
{
    QList<double> values;
    for (const QJsonValue& entry : list)
        values.append(entry.toObject().value(QStringLiteral("value")).toDouble());
    return values;
}

} // namespace

// Each test here runs logged in as the demo account, and its chart and caption requests default to
// that user.
class HistoryChartStandin : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        // The base set-up has to run before the login. An ASSERT here ends the test at once if the
        // login's status is not 0.
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    }

    // The default "userid" for every request, as a decimal string.
    QString me() const { return QString::number(demoId()); }
    // A kept weighing of the user at noon of the day.
    qint64 weigh(qint64 userId, const QDate& day, double weight)
    {
        // Every input except the weight is fixed, so two weighings of this helper differ only in
        // weight and in what compute derives from it.
        BodyComposition::Input input;
        input.weightKg = weight;
        input.impedances.fill(500);
        input.heightCm = 175;
        input.male = true;
        input.age = 30;
        // Noon keeps the weighing well inside its day. The returned id is what caption() takes to
        // ask for one record.
        return backend().store().addRecord(userId, QDateTime(day, QTime(12, 0)), true,
                                           BodyComposition::toRecord(BodyComposition::compute(input), input));
    }
    // A null user means the logged-in demo user. An empty but non-null string is sent as it is. An
    // empty id asks for the latest record.
    QJsonObject caption(const QString& id, const QString& index, const QString& user = QString())
    {
        return get("/MeasureRecord/GetItemCaption",
                   {{QStringLiteral("id"), id}, {QStringLiteral("index"), index}, {QStringLiteral("userid"), user.isNull() ? me() : user}});
    }
    // The index defaults to "1", the weight, whose unit the caption test checks as kg. The
    // dateType codes, as the tests use them: 4 is a week of days, 3 a month of days, 2 a quarter
    // of weeks and 1 a year of months.
    QJsonObject history(const QString& endDate, const QString& dateType, const QString& index = QStringLiteral("1"),
                        const QString& user = QString())
    {
        return get("/MeasureRecord/GetHistoryRecord", {{QStringLiteral("endDate"), endDate},
                                                       {QStringLiteral("index"), index},
                                                       {QStringLiteral("dateType"), dateType},
                                                       {QStringLiteral("userid"), user.isNull() ? me() : user}});
    }
};

TEST_F(HistoryChartStandin, theCaptionGivesTheScaleTheRecordsValueAndItsDescription)
{
    // Without a weighing: the scale, no value.
    QJsonObject data = dataOf(caption(QString(), QStringLiteral("1")));
    // The range is the list of band bounds that the scale is drawn from.
    const QJsonArray range = data.value(QStringLiteral("range")).toArray();
    const QList<double> bounds = valuesOf(range);
    // At least three bounds means at least two bands, and they must come in ascending order.
    ASSERT_GE(bounds.size(), 3);
    EXPECT_TRUE(std::is_sorted(bounds.begin(), bounds.end()));
    // With no weighing stored, the caption still carries the scale, but its value is JSON null
    // rather than 0.
    EXPECT_TRUE(data.value(QStringLiteral("value")).isNull());
    EXPECT_EQ(data.value(QStringLiteral("unit")).toString(), QStringLiteral("kg"));
    // Tips sit on the bounds, and the closing bound carries no colour of its own.
    EXPECT_TRUE(range.first().toObject().contains(QStringLiteral("valuetip")));
    EXPECT_FALSE(range.last().toObject().contains(QStringLiteral("color")));

    // The older record's id is kept so the caption can be asked for it by id.
    const qint64 older = weigh(demoId(), QDate(2016, 3, 1), 60);
    weigh(demoId(), QDate(2016, 3, 2), 95);
    // The latest record by default, or the one asked for.
    data = dataOf(caption(QString(), QStringLiteral("1")));
    // 95 was weighed a day after 60, so the default picks the one with the latest time, not the
    // one stored first.
    EXPECT_DOUBLE_EQ(data.value(QStringLiteral("value")).toDouble(), 95);
    // BMI 31: the weight's high band (obesity is BMI's own).
    EXPECT_EQ(data.value(QStringLiteral("color")).toString(), QStringLiteral("ffa64d"));
    // Asked by id, the caption gives the older record's 60 even though a newer one exists.
    data = dataOf(caption(QString::number(older), QStringLiteral("1")));
    EXPECT_DOUBLE_EQ(data.value(QStringLiteral("value")).toDouble(), 60);
    // The value's colour and its arrow's colour must agree.
    EXPECT_EQ(data.value(QStringLiteral("color")).toString(), data.value(QStringLiteral("arrowcolor")).toString());
    // The description is HTML: a coloured judgement, then a line break, then the text.
    EXPECT_TRUE(data.value(QStringLiteral("indexdescription")).toString().startsWith(QStringLiteral("<font color=\"#")));
    EXPECT_TRUE(data.value(QStringLiteral("indexdescription")).toString().contains(QStringLiteral("</font><br />")));

    // Every index from 1 to 12 has a rising scale. The refusal test shows that 0 and 13 are
    // outside this range.
    for (int index = 1; index <= 12; ++index) {
        const QList<double> scale = valuesOf(dataOf(caption(QString(), QString::number(index))).value(QStringLiteral("range")).toArray());
        EXPECT_GE(scale.size(), 3) << index;
        EXPECT_TRUE(std::is_sorted(scale.begin(), scale.end())) << index;
        EXPECT_LT(scale.first(), scale.last()) << index;
    }
}

TEST_F(HistoryChartStandin, eachPeriodIsItsSlotsWithTheMeanOfTheirWeighings)
{
    // Two weighings on one day make one slot with their mean: (60 + 62) / 2 = 61.
    weigh(demoId(), QDate(2016, 3, 1), 60);
    weigh(demoId(), QDate(2016, 3, 1), 62);
    // 150 lies above the weight scale, which forces the y axis to widen.
    weigh(demoId(), QDate(2016, 3, 3), 150);
    // 2015-12-20 lies outside the week and the month, but inside the quarter's and the year's
    // spans.
    weigh(demoId(), QDate(2015, 12, 20), 70);

    // A week ending 2016-3-3 runs over 26, 27, 28 and 29 February, then 1, 2 and 3 March, since
    // 2016 is a leap year. So slot 4 holds 1 March's 61 and slot 6 holds 150.
    const QJsonObject week = dataOf(history(QStringLiteral("2016-3-3"), QStringLiteral("4")));
    const QJsonArray points = week.value(QStringLiteral("xaxisdata")).toArray();
    EXPECT_EQ(valuesOf(points), (QList<double>{0, 0, 0, 0, 61, 0, 150}));
    EXPECT_EQ(points.first().toObject().value(QStringLiteral("date")).toString(), QStringLiteral("2016-02-26"));
    // A slot with no weighing has no colour key at all.
    EXPECT_FALSE(points.first().toObject().contains(QStringLiteral("valuecolor")));
    EXPECT_EQ(points[4].toObject().value(QStringLiteral("valuecolor")).toString(), QStringLiteral("93c952"));
    const QJsonArray axis = week.value(QStringLiteral("yaxisdata")).toArray();
    // The last y axis bound is raised to the heaviest value, 150.
    EXPECT_DOUBLE_EQ(valuesOf(axis).last(), 150); // widened to hold the heaviest
    EXPECT_TRUE(axis.first().toObject().contains(QStringLiteral("valuecolor")));
    EXPECT_TRUE(axis.first().toObject().contains(QStringLiteral("valuetips")));
    EXPECT_FALSE(axis.first().toObject().contains(QStringLiteral("color")));

    // Month: 2016-02-02 to 2016-03-03 is 31 daily slots, ending on 150. Quarter: 12 weeks counted
    // back from the end, starting 2015-12-11; its last week, 26 February to 3 March, averages (60
    // + 62 + 150) / 3 = 90.67, shown as 90.7. Year: April 2015 to March 2016, whose March holds
    // the same three weighings.
    const struct {
        const char* code;
        int slotList;
        QString firstDate;
        double lastValue;
    } periods[] = {{"3", 31, QStringLiteral("2016-02-02"), 150},
                   {"2", 12, QStringLiteral("2015-12-11"), 90.7},
                   {"1", 12, QStringLiteral("2015-04-01"), 90.7}};
    for (const auto& p : periods) {
        const QJsonArray slotList = dataOf(history(QStringLiteral("2016-3-3"), QString::fromLatin1(p.code))).value(QStringLiteral("xaxisdata")).toArray();
        // This is an ASSERT so that first() and last() below never run on an empty list.
        ASSERT_EQ(slotList.size(), p.slotList) << p.code;
        EXPECT_EQ(slotList.first().toObject().value(QStringLiteral("date")).toString(), p.firstDate) << p.code;
        EXPECT_DOUBLE_EQ(slotList.last().toObject().value(QStringLiteral("value")).toDouble(), p.lastValue) << p.code;
    }
}

TEST_F(HistoryChartStandin, eachSlotCountsTheWeighingsOfItsDaysToTheSecond)
{
    // Weighings at the first and last second of days at the ends of slots
    // and periods, discarded ones, and another user's, each with its own weight.
    struct Weighing {
        // The exact time matters: each weighing sits at a day's first or last second, to test the
        // slot edges.
        QDateTime when;
        double weight;
        bool kept;
        bool mine;
    };
    const QList<Weighing> weighings = {
        {QDateTime(QDate(2015, 3, 31), QTime(23, 59, 59)), 50, true, true}, // the day before the year
        {QDateTime(QDate(2015, 4, 1), QTime(0, 0, 0)), 51.3, true, true},
        {QDateTime(QDate(2015, 4, 30), QTime(23, 59, 59)), 52.4, true, true},
        {QDateTime(QDate(2015, 5, 1), QTime(0, 0, 0)), 53, true, true},
        {QDateTime(QDate(2015, 12, 10), QTime(23, 59, 59)), 54.55, true, true}, // the day before the quarter
        {QDateTime(QDate(2015, 12, 11), QTime(0, 0, 0)), 55, true, true},
        {QDateTime(QDate(2015, 12, 17), QTime(23, 59, 59)), 55.25, true, true},
        {QDateTime(QDate(2016, 2, 2), QTime(0, 0, 1)), 56.05, true, true},
        {QDateTime(QDate(2016, 2, 26), QTime(12, 0)), 57, true, true},
        {QDateTime(QDate(2016, 2, 26), QTime(12, 0)), 99, false, true}, // discarded
        {QDateTime(QDate(2016, 3, 1), QTime(8, 0)), 58.25, true, true},
        {QDateTime(QDate(2016, 3, 1), QTime(9, 0)), 58.3, true, true},
        {QDateTime(QDate(2016, 3, 1), QTime(10, 0)), 91, true, false}, // another user's
        {QDateTime(QDate(2016, 3, 3), QTime(23, 59, 59)), 59, true, true},
        {QDateTime(QDate(2016, 3, 4), QTime(0, 0, 0)), 60, true, true}, // the day after the end
    };
    // A second account whose weighing on 1 March must not reach the demo user's slots.
    const qint64 other = backend().seedAccount(QStringLiteral("13900000000"), "other123", demoProfile());
    // Each body holds only a weight, which is all that the expected means below use.
    for (const Weighing& w : weighings)
        backend().store().addRecord(w.mine ? demoId() : other, w.when, w.kept, QJsonObject{{QStringLiteral("weight"), w.weight}});

    // Each slot's mean, worked out here from the list.
    const auto expected = [&](int dateType, const QDate& first) {
        // The slot's last day. A year slot is one calendar month (2015-04-01 gives 2015-04-30), a
        // quarter slot is seven days from its first, and month and week slots are single days.
        const QDate last = dateType == 1 ? first.addMonths(1).addDays(-1) : dateType == 2 ? first.addDays(6) : first;
        double sum = 0;
        int count = 0;
        for (const Weighing& w : weighings) {
            // Only dates are compared, so 23:59:59 still belongs to its day and 00:00:00 of the
            // next day does not.
            if (w.kept && w.mine && w.when.date() >= first && w.when.date() <= last) {
                sum += w.weight;
                ++count;
            }
        }
        // The mean is rounded to one decimal. The 1 March day slot has 58.25 and 58.3, a mean of
        // 58.275, which becomes 582.75, then 583, so 58.3. An empty slot gives 0.
        return count ? std::round(sum / count * 10) / 10 : 0.0;
    };
    // All four periods end on 2016-3-3, and each slot is checked against the mean worked out from
    // its own "date".
    for (int dateType = 1; dateType <= 4; ++dateType) {
        const QJsonArray spans = dataOf(history(QStringLiteral("2016-3-3"), QString::number(dateType)))
                                     .value(QStringLiteral("xaxisdata"))
                                     .toArray();
        // An empty answer would pass the slot loop vacuously, so it stops the test.
        ASSERT_FALSE(spans.isEmpty()) << dateType;
        int filled = 0;
        for (const QJsonValue& slot : spans) {
            const QJsonObject point = slot.toObject();
            // The slot's "date" is taken as its first day and parsed as ISO.
            const QDate first = QDate::fromString(point.value(QStringLiteral("date")).toString(), Qt::ISODate);
            EXPECT_DOUBLE_EQ(point.value(QStringLiteral("value")).toDouble(), expected(dateType, first))
                << "period " << dateType << " slot " << first.toString(Qt::ISODate).toStdString();
            // The colour key must be present exactly when the slot has a non-zero mean.
            EXPECT_EQ(point.contains(QStringLiteral("valuecolor")), expected(dateType, first) != 0);
            filled += expected(dateType, first) != 0;
        }
        EXPECT_GT(filled, 1) << dateType; // the fixture reaches into every period
    }
}

// A user of 12, 150 cm, 52 kg: the BMI's scale, judgement, text and chart
// follow the child's healthy weight (37.6 to 50.8 kg: BMI 16.7 to 22.6),
// where an adult's would call BMI 23.1 standard.
TEST_F(HistoryChartStandin, aChildsBmiCaptionAndChartFollowTheChildsBand)
{
    // Born on 1 January, twelve years before the current year, the child is 12 on any day it runs.
    // The height is 150 cm.
    const ProfileUpdate child{QStringLiteral("小明"), QDate(QDate::currentDate().year() - 12, 1, 1), 1, 150};
    const qint64 childId = backend().seedAccount(QStringLiteral("13700000001"), "child12345", child);
    // The login switches the session to the child, so the upload and the requests below are made
    // as the child.
    ASSERT_EQ(ReplyEnvelope::status(login(QStringLiteral("13700000001"), QStringLiteral("child12345"))), 0);
    const QString id = QString::number(childId);
    // The upload sends its numbers as strings, with the session token in "ut".
    QVariantMap weighing{{QStringLiteral("userid"), id}, {QStringLiteral("Weight"), QStringLiteral("52.000000")},
                         {QStringLiteral("ut"), Session::instance()->token()}};
    // Ten impedance fields, each at 600.
    for (const char* key : {"R10", "R11", "R12", "R13", "R14", "R20", "R21", "R22", "R23", "R24"})
        weighing.insert(QString::fromLatin1(key), QStringLiteral("600.000000"));
    const QJsonObject uploaded = post("/User/UserDataUploadNew", weighing);
    ASSERT_EQ(ReplyEnvelope::status(uploaded), 0) << ReplyEnvelope::errorMessage(uploaded).toStdString();
    // The upload's own BMI judgement already follows the child's band, and it is the same text the
    // caption's description shows below.
    EXPECT_EQ(dataOf(uploaded)[QStringLiteral("bmi_con")][QStringLiteral("caption")].toString(), QStringLiteral("偏高"));

    const QJsonObject data = dataOf(caption(QString(), QStringLiteral("2"), id));
    // The inner bounds come from the child's weight band at 1.5 m: 37.6 / 2.25 = 16.7 and 50.8 /
    // 2.25 = 22.6.
    EXPECT_EQ(valuesOf(data.value(QStringLiteral("range")).toArray()), (QList<double>{14, 16.7, 22.6, 32}));
    // 52 / 2.25 = 23.11, which is shown as 23.1.
    EXPECT_DOUBLE_EQ(data.value(QStringLiteral("value")).toDouble(), 23.1);
    const QString description = data.value(QStringLiteral("indexdescription")).toString();
    EXPECT_TRUE(description.contains(QStringLiteral(">BMI：偏高</font>"))) << description.toStdString();
    EXPECT_TRUE(description.endsWith(QStringLiteral("<br />未满18岁、身高150cm时16.7至22.6为正常。"))) << description.toStdString();
    // The adults' wording must not appear in a child's description.
    EXPECT_FALSE(description.contains(QStringLiteral("中国成人"))) << description.toStdString();

    // The end date is built unpadded, as year-month-day, like the fixed dates above, so the week
    // ends today.
    const QDate today = QDate::currentDate();
    const QJsonArray axis = dataOf(history(QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day()),
                                           QStringLiteral("4"), QStringLiteral("2"), id))
                                .value(QStringLiteral("yaxisdata"))
                                .toArray();
    // The chart's y axis uses the same four child bounds as the caption.
    ASSERT_EQ(axis.size(), 4);
    EXPECT_EQ(valuesOf(axis).mid(1, 2), (QList<double>{16.7, 22.6}));

    // The demo account, an adult: the adults' text.
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    // An adult weighing of today, so the caption for index 2 has a value and a description to
    // check.
    weigh(demoId(), today, 70);
    EXPECT_TRUE(dataOf(caption(QString(), QStringLiteral("2")))
                    .value(QStringLiteral("indexdescription"))
                    .toString()
                    .endsWith(QStringLiteral("<br />中国成人18.5至24为正常。")));
}

TEST_F(HistoryChartStandin, refusesWhatItCannotAnswer)
{
    // A second account, and one of its records, to ask for across accounts.
    const qint64 other = backend().seedAccount(QStringLiteral("13900000000"), "other123", demoProfile());
    const qint64 theirs = weigh(other, QDate(2016, 3, 1), 60);
    const QString otherId = QString::number(other);
    // The requests are made as the array is built, in the listed order, before any check runs.
    const struct {
        const char* what;
        QJsonObject answer;
        int error;
    } cases[] = {
        {"index 0", caption(QString(), QStringLiteral("0")), 1001},
        {"index 13", history(QStringLiteral("2016-3-3"), QStringLiteral("4"), QStringLiteral("13")), 1001},
        {"period 5", history(QStringLiteral("2016-3-3"), QStringLiteral("5")), 1001},
        {"period 0", history(QStringLiteral("2016-3-3"), QStringLiteral("0")), 1001},
        {"month 13", history(QStringLiteral("2016-13-1"), QStringLiteral("4")), 1001},
        {"not a date", history(QStringLiteral("yesterday"), QStringLiteral("4")), 1001},
        {"another user's chart", history(QStringLiteral("2016-3-3"), QStringLiteral("4"), QStringLiteral("1"), otherId), 2003},
        {"another user's caption", caption(QString(), QStringLiteral("1"), otherId), 2003},
        {"another user's record", caption(QString::number(theirs), QStringLiteral("1")), 2003},
        {"no such record", caption(QStringLiteral("99999"), QStringLiteral("1")), 1008},
    };
    // Each refusal needs a non-zero status and its listed error code.
    for (const auto& c : cases) {
        EXPECT_NE(ReplyEnvelope::status(c.answer), 0) << c.what;
        EXPECT_EQ(ReplyEnvelope::error(c.answer), c.error) << c.what;
    }
}

// The trend route, over the same weighings.
class TrendChartStandin : public HistoryChartStandin {
protected:
    // Here the index is passed by name, not by number, and the start and end dates are both given.
    QJsonObject trend(const QString& granularity, const QString& start, const QString& end,
                      const QString& index = QStringLiteral("weight"), const QString& user = QString())
    {
        return get("/measurerecord/threndchartNew", {{QStringLiteral("userid"), user.isNull() ? me() : user},
                                                     {QStringLiteral("timegranularity"), granularity},
                                                     {QStringLiteral("queryindex"), index},
                                                     {QStringLiteral("startdate"), start},
                                                     {QStringLiteral("enddate"), end}});
    }
};

TEST_F(TrendChartStandin, eachSlotIsTheMeanOfItsWeighingsWithTheStandardBand)
{
    // The same kind of weighings as the history test, but 80 is placed on 2015-04-20, so only the
    // year's first slot holds it.
    weigh(demoId(), QDate(2016, 3, 1), 60);
    weigh(demoId(), QDate(2016, 3, 1), 62);
    weigh(demoId(), QDate(2016, 3, 3), 70);
    weigh(demoId(), QDate(2015, 4, 20), 80);

    // Seven daily slots from 2016-02-27 to 2016-03-04: slot 3 is 1 March with 61, and slot 5 is 3
    // March with 70.
    const QJsonObject week = dataOf(trend(QStringLiteral("week"), QStringLiteral("2016-2-27"), QStringLiteral("2016-3-4")));
    const QJsonArray points = week.value(QStringLiteral("data")).toArray();
    QList<double> values;
    for (const QJsonValue& point : points)
        values << point.toObject().value(QStringLiteral("value")).toDouble();
    EXPECT_EQ(values, (QList<double>{0, 0, 0, 61, 0, 70, 0}));
    EXPECT_EQ(points.first().toObject().value(QStringLiteral("date")).toString(), QStringLiteral("2016-02-27"));
    // The standard band comes as a min and max pair here, not as a list of bounds.
    const QJsonObject range = week.value(QStringLiteral("range")).toObject();
    EXPECT_GT(range.value(QStringLiteral("min")).toDouble(), 30);
    EXPECT_LT(range.value(QStringLiteral("min")).toDouble(), range.value(QStringLiteral("max")).toDouble());
    EXPECT_TRUE(week.value(QStringLiteral("desc")).toString().startsWith(QStringLiteral("<font color=\"#")));
    EXPECT_TRUE(week.value(QStringLiteral("desc")).toString().contains(QStringLiteral("<br />")));

    // A month slot list starts at the given start: 3 February gives 30 days and 2 February gives
    // 31. Quarter and year are instead counted back from the end. Twelve weeks ending 3 March
    // start at 2015-12-11, and the last week averages (60 + 62 + 70) / 3 = 64.
    const struct {
        const char* granularity;
        const char* start;
        qsizetype slotCount;
        const char* firstDate;
        double last;
    } periods[] = {{"month", "2016-2-3", 30, "2016-02-03", 70},
                   {"month", "2016-2-2", 31, "2016-02-02", 70},
                   {"quarter", "2015-12-4", 12, "2015-12-11", 64},
                   {"year", "2015-3-4", 12, "2015-04-01", 64}};
    for (const auto& p : periods) {
        const QJsonArray slotList = dataOf(trend(QString::fromLatin1(p.granularity), QString::fromLatin1(p.start),
                                                 QStringLiteral("2016-3-3")))
                                        .value(QStringLiteral("data"))
                                        .toArray();
        // This is an ASSERT so that first() and last() are never read from an empty list.
        ASSERT_EQ(slotList.size(), p.slotCount) << p.granularity;
        EXPECT_EQ(slotList.first().toObject().value(QStringLiteral("date")).toString(), QLatin1String(p.firstDate));
        EXPECT_DOUBLE_EQ(slotList.last().toObject().value(QStringLiteral("value")).toDouble(), p.last) << p.granularity;
    }
}

TEST_F(TrendChartStandin, refusesWhatItCannotAnswer)
{
    // The account whose user the last case asks for.
    const qint64 other = backend().seedAccount(QStringLiteral("13900000000"), "other123", demoProfile());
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
    // Each refusal needs a non-zero status and its listed error code.
    for (const auto& c : cases) {
        EXPECT_NE(ReplyEnvelope::status(c.answer), 0) << c.what;
        EXPECT_EQ(ReplyEnvelope::error(c.answer), c.error) << c.what;
    }
}
