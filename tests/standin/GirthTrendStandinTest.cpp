// The girth routes as the stand-in answers them: a new record, the latest
// one, and one girth's slots by period.
#include "StandinFixture.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"

#include <QJsonArray>

namespace {

// Builds all six length fields as strings. Only bust and waist can be set; every other length is
// "0".
QVariantMap lengths(const QString& bust, const QString& waist = QStringLiteral("0"))
{
    return {{QStringLiteral("LenBust"), bust},   {QStringLiteral("LenWaist"), waist}, {QStringLiteral("LenHip"), QStringLiteral("0")},
            {QStringLiteral("LenArm"), QStringLiteral("0")}, {QStringLiteral("LenThigh"), QStringLiteral("0")},
            {QStringLiteral("LenCalf"), QStringLiteral("0")}};
}

} // namespace

class GirthTrendStandin : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    }
    QString me() const { return QString::number(demoId()); }
    // A null user means the session's own id; any other string, even one naming another account,
    // is sent as given.
    QJsonObject add(QVariantMap fields, const QString& user = QString())
    {
        fields.insert(QStringLiteral("userid"), user.isNull() ? me() : user);
        return post("/fillrecord/add", fields);
    }
    QJsonObject latest(const QString& user = QString())
    {
        return get("/fillrecord/getsingle", {{QStringLiteral("userid"), user.isNull() ? me() : user}, {QStringLiteral("singletype"), QStringLiteral("0")}});
    }
    QJsonObject trend(const QString& index, const QString& period, const QString& end, const QString& user = QString())
    {
        return get("/fillrecord/FillTrendChartNew", {{QStringLiteral("userid"), user.isNull() ? me() : user},
                                                     {QStringLiteral("timegranularity"), period},
                                                     {QStringLiteral("queryindex"), index},
                                                     {QStringLiteral("enddate"), end}});
    }
    // Writes straight into the store at 20:00 on the given day, so a test can place records on
    // past dates. The six lengths are given in the order bust, waist, then four zeros.
    qint64 girthOn(const QDate& day, double bust, double waist)
    {
        return backend().store().addGirthRecord(demoId(), QDateTime(day, QTime(20, 0)), {bust, waist, 0, 0, 0, 0});
    }
    // Reads data.data: one point per slot, in the order the route returns them.
    static QList<double> values(const QJsonObject& answer)
    {
        QList<double> found;
        for (const QJsonValue& point : answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("data")).toArray())
            found.append(point.toObject().value(QStringLiteral("value")).toDouble());
        return found;
    }
};

TEST_F(GirthTrendStandin, anAddedRecordIsTheLatestUntilTheNextOne)
{
    // With no record, "data" is an empty object rather than an error.
    EXPECT_EQ(latest().value(QStringLiteral("data")).toObject(), QJsonObject());
    ASSERT_EQ(ReplyEnvelope::status(add(lengths(QStringLiteral("88.5")))), 0);
    QJsonObject data = latest().value(QStringLiteral("data")).toObject();
    EXPECT_DOUBLE_EQ(data.value(QStringLiteral("lenbust")).toDouble(), 88.5);
    EXPECT_DOUBLE_EQ(data.value(QStringLiteral("lenwaist")).toDouble(), 0);
    EXPECT_TRUE(data.contains(QStringLiteral("id")));
    EXPECT_TRUE(data.value(QStringLiteral("created")).toString().contains(QLatin1Char('T')));
    // Moves the clock a minute so that the second record is strictly later than the first.
    advance(60 * 1000);
    ASSERT_EQ(ReplyEnvelope::status(add(lengths(QStringLiteral("87")))), 0);
    data = latest().value(QStringLiteral("data")).toObject();
    EXPECT_DOUBLE_EQ(data.value(QStringLiteral("lenbust")).toDouble(), 87);
}

TEST_F(GirthTrendStandin, eachSlotHoldsItsLatestMeasuredLength)
{
    girthOn(QDate(2016, 3, 1), 90, 80);
    girthOn(QDate(2016, 3, 1), 91, 0); // later that day, the waist not measured
    girthOn(QDate(2016, 3, 3), 92, 79);
    girthOn(QDate(2015, 12, 20), 95, 85);
    // The end date may come without zero padding. The week has seven daily slots ending on it,
    // from 2016-02-26 to 2016-03-03, across the 29th of February. 03-01 sits at index 4 and 03-03
    // at index 6, and days with no record hold 0.
    const QJsonObject week = trend(QStringLiteral("LenBust"), QStringLiteral("week"), QStringLiteral("2016-3-3"));
    ASSERT_EQ(ReplyEnvelope::status(week), 0);
    EXPECT_EQ(values(week), (QList<double>{0, 0, 0, 0, 91, 0, 92}));
    EXPECT_EQ(week.value(QStringLiteral("data")).toObject().value(QStringLiteral("data")).toArray().first().toObject().value(
                  QStringLiteral("date")).toString(),
              QStringLiteral("2016-02-26"));
    // The waist's key as the app sends it, with its blank.
    EXPECT_EQ(values(trend(QStringLiteral("LenWaist "), QStringLiteral("week"), QStringLiteral("2016-03-03"))),
              (QList<double>{0, 0, 0, 0, 80, 0, 79}));
    // Slot counts for the longer periods, all ending on the same date.
    const struct {
        const char* period;
        int slotCount;
    } periods[] = {{"month", 31}, {"quarter", 12}, {"year", 12}};
    for (const auto& p : periods)
        EXPECT_EQ(values(trend(QStringLiteral("LenBust"), QString::fromLatin1(p.period), QStringLiteral("2016-3-3"))).size(),
                  p.slotCount) << p.period;
    // The twelve year slots run from April 2015 to March 2016, so index 8 is December 2015 (95)
    // and index 11 is March, whose latest bust is 92.
    EXPECT_EQ(values(trend(QStringLiteral("LenBust"), QStringLiteral("year"), QStringLiteral("2016-3-3"))).mid(8),
              (QList<double>{95, 0, 0, 92}));
}

TEST_F(GirthTrendStandin, refusesBadLengthsKeysDatesAndOtherPeoplesRecords)
{
    // A second account, whose id the session may not use.
    const qint64 other = backend().seedAccount(QStringLiteral("13900000000"), "other123", demoProfile());
    const QString otherId = QString::number(other);
    QVariantMap missing = lengths(QStringLiteral("88"));
    missing.remove(QStringLiteral("LenCalf"));
    // Each answer is computed when the array is built, so every request is sent before any check
    // runs.
    const struct {
        const char* what;
        QJsonObject answer;
        int error;
    } cases[] = {
        {"a length missing", add(missing), 1001},
        {"not a number", add(lengths(QStringLiteral("abc"))), 1001},
        {"negative", add(lengths(QStringLiteral("-1"))), 1001},
        {"above 300", add(lengths(QStringLiteral("300.5"))), 1001},
        {"another account's user", add(lengths(QStringLiteral("88")), otherId), 2003},
        {"latest of another account", latest(otherId), 2003},
        {"the waist without its blank", trend(QStringLiteral("LenWaist"), QStringLiteral("week"), QStringLiteral("2016-3-3")), 1001},
        {"unknown period", trend(QStringLiteral("LenBust"), QStringLiteral("day"), QStringLiteral("2016-3-3")), 1001},
        {"bad date", trend(QStringLiteral("LenBust"), QStringLiteral("week"), QStringLiteral("2016-2-30")), 1001},
        {"another account's chart", trend(QStringLiteral("LenBust"), QStringLiteral("week"), QStringLiteral("2016-3-3"), otherId), 2003},
    };
    for (const auto& c : cases) {
        EXPECT_NE(ReplyEnvelope::status(c.answer), 0) << c.what;
        EXPECT_EQ(ReplyEnvelope::error(c.answer), c.error) << c.what;
    }
    // Nothing was stored by the refused adds.
    EXPECT_EQ(latest().value(QStringLiteral("data")).toObject(), QJsonObject());
}
