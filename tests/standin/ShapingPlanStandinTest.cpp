// The shaping plan and the weight goal as the stand-in answers them.
#include "StandinFixture.h"

#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/State/Session.h"

#include <QJsonArray>

namespace {

// Returns the envelope's "data" object, or an empty object when the key is missing or is not an
// object, so a refused answer reads as having no fields rather than failing.
QJsonObject dataOf(const QJsonObject& answer)
{
    return answer.value(QStringLiteral("data")).toObject();
}

} // namespace

class ShapingPlanStandin : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    }

    // The demo account's id as text, the form in which every route here takes a user id.
    QString me() const { return QString::number(demoId()); }
    QJsonObject planOf(const QString& userId)
    {
        // Sends the user id with the token Session holds at the time of the call, so changing or
        // replacing Session's token later in a test changes what this request carries.
        return get("/AI/GetShapingProgram", {{QStringLiteral("userid"), userId}, {QStringLiteral("ut"), token()}});
    }
    // Reads the stored profile with the id alone; the saved goal, initial weight and cycle are
    // checked here, not through the plan.
    QJsonObject profile() { return dataOf(get("/User/GetById", {{QStringLiteral("Id"), me()}})); }
    QJsonObject saveGoal(const QString& userId, const QString& initial, const QString& goal, const QString& cycle)
    {
        // Every value goes as a string so that tests can send malformed ones; "weight" is always
        // "0.0".
        return post("/user/changeweightsetting", {{QStringLiteral("userid"), userId},
                                                  {QStringLiteral("weightinitial"), initial},
                                                  {QStringLiteral("weightgoal"), goal},
                                                  {QStringLiteral("weight"), QStringLiteral("0.0")},
                                                  {QStringLiteral("cycle"), cycle},
                                                  {QStringLiteral("ut"), token()}});
    }
    // Read fresh from Session on each call rather than kept, so a later login or setToken is
    // picked up.
    static QString token() { return Session::instance()->token(); }
    static QList<double> values(const QJsonObject& plan)
    {
        // Collects shapingweight.ranges[].value in order; a missing object or array reads as empty
        // in Qt, giving an empty list.
        QList<double> list;
        for (const QJsonValue& entry : plan.value(QStringLiteral("shapingweight")).toObject().value(QStringLiteral("ranges")).toArray())
            list.append(entry.toObject().value(QStringLiteral("value")).toDouble());
        return list;
    }
};

TEST_F(ShapingPlanStandin, aSavedGoalIsTheProfilesAndThePlanComputesTheEnergyOnceAWeightIsKnown)
{
    // 175 cm, no weight and no goal yet: the band from BMI 14 to 32, no plan.
    QJsonObject plan = dataOf(planOf(me()));
    // With no weighing yet the plan still carries the bar but flags itself with "errorcode".
    EXPECT_TRUE(plan.contains(QStringLiteral("errorcode")));
    // The ends are BMI 14 and 32 at 1.75 m: 14 × 1.75² ≈ 42.9 and 32 × 1.75² = 98.0.
    EXPECT_EQ(values(plan), (QList<double>{42.9, 56.6, 73.4, 98.0}));
    const QJsonArray ranges = plan.value(QStringLiteral("shapingweight")).toObject().value(QStringLiteral("ranges")).toArray();
    // The first stage carries a colour; the last entry only closes the bar and has none.
    EXPECT_EQ(ranges[0].toObject().value(QStringLiteral("color")).toString(), QStringLiteral("66b3ff"));
    EXPECT_FALSE(ranges[3].toObject().contains(QStringLiteral("color")));

    // 70.0 kg to 65.3 kg over a cycle of 12; the checks below read each value back from the
    // profile and the goal from the plan.
    ASSERT_EQ(ReplyEnvelope::status(saveGoal(me(), QStringLiteral("70.0"), QStringLiteral("65.3"), QStringLiteral("12"))), 0);
    const QJsonObject stored = profile();
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("weightgoal")).toDouble(), 65.3);
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("weightinitial")).toDouble(), 70.0);
    EXPECT_EQ(stored.value(QStringLiteral("cycle")).toInt(), 12);
    plan = dataOf(planOf(me()));
    EXPECT_DOUBLE_EQ(plan.value(QStringLiteral("shapingweight")).toObject().value(QStringLiteral("weightgoal")).toDouble(), 65.3);
    // A goal alone does not make the plan; it needs a measured weight.
    EXPECT_TRUE(plan.contains(QStringLiteral("errorcode"))); // still no weight

    // A weighing of 110 kg: the bar widens to hold it, and the plan is made.
    QVariantMap weighing{{QStringLiteral("userid"), me()}, {QStringLiteral("Weight"), QStringLiteral("110.000000")},
                         {QStringLiteral("ut"), token()}};
    // The upload carries these ten fields beside the weight; each gets the same value here.
    for (const char* key : {"R10", "R11", "R12", "R13", "R14", "R20", "R21", "R22", "R23", "R24"})
        weighing.insert(QString::fromLatin1(key), QStringLiteral("500.000000"));
    ASSERT_EQ(ReplyEnvelope::status(post("/User/UserDataUploadNew", weighing)), 0);
    plan = dataOf(planOf(me()));
    EXPECT_FALSE(plan.contains(QStringLiteral("errorcode")));
    // 110 kg is above the 98.0 top of the band, so the bar's last value moves up to the weighing
    // itself.
    EXPECT_EQ(values(plan).last(), 110.0);
    const QJsonObject weight = plan.value(QStringLiteral("shapingweight")).toObject();
    EXPECT_DOUBLE_EQ(weight.value(QStringLiteral("weight")).toDouble(), 110.0);
    // The measured marker in a darker shade of its stage's colour, so that
    // it shows on its own stage's segment; the target in a colour of its own.
    EXPECT_EQ(weight.value(QStringLiteral("weightcolor")).toString(), QStringLiteral("c0392b"));
    EXPECT_EQ(weight.value(QStringLiteral("weightgoalcolor")).toString(), QStringLiteral("333333"));
    // Energy figures appear only once a weight is known; both must be positive.
    const QJsonObject kcal = plan.value(QStringLiteral("shapingkcal")).toObject();
    EXPECT_GT(kcal.value(QStringLiteral("kcalintake")).toDouble(), 0);
    EXPECT_GT(kcal.value(QStringLiteral("kcalconsume")).toDouble(), 0);
}

TEST_F(ShapingPlanStandin, badGoalsAreRefusedAndNothingIsStored)
{
    // A valid goal of 60.0 and cycle 10 is saved first, so the checks after the loop can show that
    // no refused case overwrote it.
    ASSERT_EQ(ReplyEnvelope::status(saveGoal(me(), QStringLiteral("70.0"), QStringLiteral("60.0"), QStringLiteral("10"))), 0);
    // The last field is the height; this account gets 160, while the one below gets 0.
    ProfileUpdate other{QStringLiteral("其他人"), QDate(1985, 5, 5), 2, 160};
    // A second account the logged-in demo user does not own, used for the "another user" cases.
    const qint64 stranger = backend().seedAccount(QStringLiteral("13900000000"), "another123", other);
    // Each case sends one bad value with the others valid, so each refusal is traced to that
    // value.
    const struct {
        const char* what;
        QString userId;
        const char* initial;
        const char* goal;
        const char* cycle;
    } cases[] = {
        {"goal not a number", me(), "70.0", "abc", "10"},
        {"goal above 300", me(), "70.0", "301", "10"},
        {"initial below 0", me(), "-1", "60", "10"},
        {"cycle not whole", me(), "70.0", "60", "1.5"},
        {"cycle not a number", me(), "70.0", "60", "(null)"},
        {"another user", QString::number(stranger), "70.0", "60", "10"},
        {"no such user", QString::number(stranger + 1000), "70.0", "60", "10"},
    };
    // SCOPED_TRACE names the case on any failure inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject answer = saveGoal(c.userId, QLatin1String(c.initial), QLatin1String(c.goal), QLatin1String(c.cycle));
        // Each refusal must carry both a non-zero status and a message.
        EXPECT_NE(ReplyEnvelope::status(answer), 0);
        EXPECT_FALSE(ReplyEnvelope::errorMessage(answer).isEmpty());
    }
    const QJsonObject stored = profile();
    // Still the 60.0 and 10 saved before the loop.
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("weightgoal")).toDouble(), 60.0);
    EXPECT_EQ(stored.value(QStringLiteral("cycle")).toInt(), 10);

    // Another user's plan, a profile without a height, and no valid token.
    EXPECT_EQ(ReplyEnvelope::error(planOf(QString::number(stranger))), 2003);
    EXPECT_EQ(ReplyEnvelope::error(planOf(QString::number(stranger + 1000))), 1002);
    ProfileUpdate noHeight{QStringLiteral("无身高"), QDate(1990, 1, 1), 1, 0};
    const qint64 noHeightId = backend().seedAccount(QStringLiteral("13700000000"), "noheight123", noHeight);
    // Logging in as the height-less account replaces the token in Session, so the plan below is
    // asked for by its owner and is refused for the missing height.
    ASSERT_EQ(ReplyEnvelope::status(login(QStringLiteral("13700000000"), QStringLiteral("noheight123"))), 0);
    const QJsonObject refused = planOf(QString::number(noHeightId));
    EXPECT_NE(ReplyEnvelope::status(refused), 0);
    EXPECT_FALSE(ReplyEnvelope::errorMessage(refused).isEmpty());
    // A token of "0" is not a session, so even the demo account's own plan answers kTokenExpired.
    Session::instance()->setToken(QStringLiteral("0"));
    EXPECT_EQ(ReplyEnvelope::status(planOf(me())), ReplyEnvelope::kTokenExpired);
}

// A user of 12, 150 cm: the plan's bar, the weight chart's stages and the
// judgement of a weighing all take a child's healthy weight, the band the
// app's healthy-weight bar shows (37.6 to 50.8 kg), not an adult's.
TEST_F(ShapingPlanStandin, aUserUnder18GetsAChildsBandOnThePlanTheWeightChartAndTheRecord)
{
    // Born on 1 January twelve years back, the user is 12 on every day of the current year,
    // whatever day the test runs.
    const ProfileUpdate child{QStringLiteral("小明"), QDate(QDate::currentDate().year() - 12, 1, 1), 1, 150};
    const qint64 childId = backend().seedAccount(QStringLiteral("13700000001"), "child12345", child);
    ASSERT_EQ(ReplyEnvelope::status(login(QStringLiteral("13700000001"), QStringLiteral("child12345"))), 0);
    const QString id = QString::number(childId);

    // 52 kg: an adult of 150 cm would be standard up to 53.9.
    QVariantMap weighing{{QStringLiteral("userid"), id}, {QStringLiteral("Weight"), QStringLiteral("52.000000")},
                         {QStringLiteral("ut"), token()}};
    for (const char* key : {"R10", "R11", "R12", "R13", "R14", "R20", "R21", "R22", "R23", "R24"})
        weighing.insert(QString::fromLatin1(key), QStringLiteral("600.000000"));
    const QJsonObject uploaded = post("/User/UserDataUploadNew", weighing);
    ASSERT_EQ(ReplyEnvelope::status(uploaded), 0) << ReplyEnvelope::errorMessage(uploaded).toStdString();
    // 52 kg is above the child's band top of 50.8, though below the 53.9 an adult of 150 cm would
    // be allowed, so the record is judged by the child's band.
    EXPECT_EQ(dataOf(uploaded)[QStringLiteral("weight_con")][QStringLiteral("caption")].toString(), QStringLiteral("偏高"));

    const QList<double> plan = values(dataOf(planOf(id)));
    ASSERT_EQ(plan.size(), 4);
    // The middle two values are the band's ends; the first and last only bound the bar.
    EXPECT_EQ(plan.mid(1, 2), (QList<double>{37.6, 50.8}));
    // The weight scale's stages must equal the plan's four values, and its description must judge
    // the weighing the same way.
    const QJsonObject scale = dataOf(get("/MeasureRecord/GetItemCaption", {{QStringLiteral("index"), QStringLiteral("1")},
                                                                         {QStringLiteral("userid"), id}}));
    QList<double> captionStages;
    for (const QJsonValue& entry : scale.value(QStringLiteral("range")).toArray())
        captionStages.append(entry[QStringLiteral("value")].toDouble());
    EXPECT_EQ(captionStages, plan);
    EXPECT_TRUE(scale.value(QStringLiteral("indexdescription")).toString().contains(QStringLiteral("体重：偏高")));
    const QDate today = QDate::currentDate();
    // The end date is today in unpadded year-month-day form.
    const QJsonObject chart = dataOf(get("/MeasureRecord/GetHistoryRecord",
                                         {{QStringLiteral("endDate"), QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day())},
                                          {QStringLiteral("index"), QStringLiteral("1")},
                                          {QStringLiteral("dateType"), QStringLiteral("4")},
                                          {QStringLiteral("userid"), id}}));
    const QJsonArray axis = chart.value(QStringLiteral("yaxisdata")).toArray();
    // The chart's y axis has the same four stages with the same band ends.
    ASSERT_EQ(axis.size(), 4);
    EXPECT_EQ(axis[1][QStringLiteral("value")].toDouble(), 37.6);
    EXPECT_EQ(axis[2][QStringLiteral("value")].toDouble(), 50.8);
    // The weighing's point in the colour of the band the record names.
    const QJsonArray points = chart.value(QStringLiteral("xaxisdata")).toArray();
    // The last point is today's weighing; it must share the colour of the stage at index 2, the
    // one that starts at the band's top of 50.8.
    EXPECT_EQ(points.last()[QStringLiteral("valuecolor")], axis[2][QStringLiteral("valuecolor")]);
}
