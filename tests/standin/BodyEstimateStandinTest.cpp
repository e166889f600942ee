// The stand-in's written estimate of a coach's guest weighing, and the app's
// estimate page against it.
#include "StandinFixture.h"

#include "support/DevKeys.h"
#include "support/LaunchOnBothHeights.h"
#include "support/LaunchTestCase.h"

#include "BodyComposition.h"
#include "Coach/BodyInfoViewController.h"
#include "Coach/CoachMainScreenEntries.h"
#include "Measure/StageBarView.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// The coach's phone. SetUp dereferences this account's lookup right after seedCoachDemo, so the
// seeding must create it.
constexpr char kCoachPhone[] = "13800000002";
// Lists the twelve keys of the estimate's texts. Every one must match the marked-up form and name
// its own band.
const QStringList kKeys{QStringLiteral("weight"),           QStringLiteral("bmi"),
                        QStringLiteral("bodyfatrate"),      QStringLiteral("bodyfat"),
                        QStringLiteral("fatfreemass"),      QStringLiteral("visceralfatindex"),
                        QStringLiteral("watercontentrate"), QStringLiteral("watercontent"),
                        QStringLiteral("musclemass"),       QStringLiteral("bonemass"),
                        QStringLiteral("basalmetabolicrate"), QStringLiteral("physicalage")};

// A guest of the demo coach weighed: a man of 175 cm, 30 years old, 70 kg.
qint64 seedGuestRecord(StandinBackend& backend, qint64 coachId, double weightKg = 70, double heightCm = 175,
                       int age = 30, bool male = true)
{
    // Puts the same impedance on all ten inputs: 480 for a man, 600 for a woman. It then computes
    // the composition and stores it as the coach's guest record, dated now.
    BodyComposition::Input input;
    input.weightKg = weightKg;
    input.impedances.fill(male ? 480 : 600);
    input.heightCm = heightCm;
    input.male = male;
    input.age = age;
    const QJsonObject body = BodyComposition::toRecord(BodyComposition::compute(input), input);
    return backend.store().addGuestRecord(coachId, QDateTime::currentDateTime(), true, body);
}

// Seeds the demo coach, looks up the coach's id and stores one guest record (a man of 175 cm, 30
// years, 70 kg) before each route test.
class BodyEstimateRoute : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        ASSERT_TRUE(backend().seedCoachDemo(demoCoach(demoId())));
        m_coachId = backend().store().accountByPhone(QString::fromLatin1(kCoachPhone))->id;
        m_guestRecord = seedGuestRecord(backend(), m_coachId);
        // A store id that is not positive means the guest record was not added. Every test would
        // then be refused for the wrong reason.
        ASSERT_GT(m_guestRecord, 0);
    }
    // The default form for the estimate, matching the seeded guest. A birthdate of January 1, 30
    // years back, states the guest's age as 30. Each case overrides or removes one field.
    QVariantMap fields() const
    {
        return {{QStringLiteral("MeasureRecordId"), QString::number(m_guestRecord)},
                {QStringLiteral("Height"), QStringLiteral("175")},
                {QStringLiteral("Sex"), QStringLiteral("1")},
                {QStringLiteral("Birthdate"), QStringLiteral("%1-01-01").arg(QDate::currentDate().year() - 30)}};
    }
    // Sends the fields to the estimate route through the fixture's get.
    QJsonObject estimate(const QVariantMap& sent) { return get("/Visitor/BodyEstimate", sent); }

    qint64 m_coachId = 0;
    qint64 m_guestRecord = 0;
};

TEST_F(BodyEstimateRoute, aCoachGetsTwelveMarkedUpTextsAndTheWeightStagesOfItsGuestsRecord)
{
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kPassword))), 0);
    const QJsonObject answer = estimate(fields());
    ASSERT_EQ(ReplyEnvelope::status(answer), 0) << ReplyEnvelope::errorMessage(answer).toStdString();
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    // The form is a six-digit lowercase colour, a "name：band" heading inside a font tag, then one
    // or more <br /> lines of plain text.
    static const QRegularExpression form(QStringLiteral("^<font color=\"#[0-9a-f]{6}\">[^<]+：[^<]+</font>(<br />[^<]+)+$"));
    for (const QString& key : kKeys) {
        const QString text = data.value(key).toString();
        EXPECT_TRUE(form.match(text).hasMatch()) << key.toStdString() << ": " << text.toStdString();
    }
    // 70 kg at 1.75 m gives a BMI of 22.9, inside the standard band.
    EXPECT_TRUE(data.value(QStringLiteral("weight")).toString().startsWith(QStringLiteral("<font color=\"#93c952\">体重：标准</font>")));
    EXPECT_TRUE(data.value(QStringLiteral("weight")).toString().contains(QStringLiteral("您的体重为70kg。")));
    // 56.6 kg ÷ 1.75² = 18.48, shown as 18.5, while 56.5 kg gives 18.45, shown as 18.4. In the
    // same way, 73.4 kg shows 24.0 and 73.3 kg shows 23.9. So each bound is the lightest weight at
    // one decimal that prints the band's BMI.
    EXPECT_TRUE(data.value(QStringLiteral("weight")).toString().contains(QStringLiteral("标准 56.6～73.4kg")));

    // The stages as the plan draws them for 175 cm: BMI 14, the lightest
    // weights shown with a BMI of 18.5 and of 24, BMI 32.
    const QJsonObject stages = data.value(QStringLiteral("shapingweight")).toObject();
    QList<double> values;
    for (const QJsonValue& range : stages.value(QStringLiteral("ranges")).toArray())
        values.append(range[QStringLiteral("value")].toDouble());
    // 14 × 1.75² = 42.875, shown as 42.9. 32 × 1.75² = 98.0. These are the bar's two outer ends.
    EXPECT_EQ(values, (QList<double>{42.9, 56.6, 73.4, 98.0}));
    EXPECT_EQ(stages.value(QStringLiteral("weight")).toDouble(), 70.0);
    // A darker green than its stage's, or the marker would vanish on it.
    EXPECT_EQ(stages.value(QStringLiteral("weightcolor")).toString(), QStringLiteral("4a7a1c"));
    EXPECT_EQ(stages.value(QStringLiteral("weightgoal")).toDouble(), 70.0) << "a healthy weight is its own goal";
}

// A man of 170 cm, 30 years old, 62.5 kg: the weight's text and the stage
// bar's stages name one standard band.
TEST_F(BodyEstimateRoute, theWeightTextAndTheStagesNameOneStandardBand)
{
    // At 1.70 m, 53.4 kg shows a BMI of 18.5 (18.48) and 53.3 kg shows 18.4. 69.3 kg shows 24.0
    // (23.98) and 69.2 kg shows 23.9. The guest's 62.5 kg is BMI 21.6.
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kPassword))), 0);
    QVariantMap sent = fields();
    sent.insert(QStringLiteral("MeasureRecordId"), QString::number(seedGuestRecord(backend(), m_coachId, 62.5, 170)));
    sent.insert(QStringLiteral("Height"), QStringLiteral("170"));
    const QJsonObject data = estimate(sent).value(QStringLiteral("data")).toObject();
    const QJsonArray ranges = data.value(QStringLiteral("shapingweight")).toObject().value(QStringLiteral("ranges")).toArray();
    ASSERT_EQ(ranges.size(), 4);
    // Ranges 1 and 2 are the standard band's low and high ends. The text must name the same two
    // numbers.
    EXPECT_EQ(ranges[1][QStringLiteral("value")].toDouble(), 53.4);
    EXPECT_EQ(ranges[2][QStringLiteral("value")].toDouble(), 69.3);
    const QString text = data.value(QStringLiteral("weight")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("标准 53.4～69.3kg"))) << text.toStdString();
    // The high band starts at the standard band's top, so the top weight itself counts as high.
    EXPECT_TRUE(text.contains(QStringLiteral("偏高 69.3kg以上"))) << text.toStdString();
}

// Guests weighed through the route: the weight's judgement on the record, the
// stages, the text and the goal of the estimate name one band, the child's
// healthy weight of the app's healthy-weight bar under 18, and from 18 on
// the weights whose BMI is 18.5 to under 24, as the BMI's judgement has it.
TEST_F(BodyEstimateRoute, aGuestsWeighingAndEstimateNameOneBandForThatPerson)
{
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kPassword))), 0);
    const int year = QDate::currentDate().year();
    // Reads the phone's healthy-weight bounds and prints them with one decimal before comparing.
    // The route's numbers are thus checked against the figures the app would show. The call with
    // true gives the band's low end, false its high end.
    const auto childBand = [](float height, int gender, int age) {
        const auto printed = [](float kg) { return QString::asprintf("%.1f", double(kg)).toDouble(); };
        return std::pair{printed(Unity::getTheBodyThinLimitValueUseStature(height, gender, age, true)),
                         printed(Unity::getTheBodyThinLimitValueUseStature(height, gender, age, false))};
    };
    // The band's top is outside it: a weight equal to the high end is judged high. The
    // 18-year-old's 73.4 kg and the woman's 47.2 kg (BMI 18.44 at 1.60 m, below 47.3 kg) test the
    // adult bounds the same way.
    const struct {
        const char* who;
        int height;
        int gender;
        int age;
        double weight;
        std::pair<double, double> band;
        const char* caption;
    } guests[] = {
        // An adult's band would call her 偏低 and him 偏高.
        {"a girl of 10", 140, 2, 10, 33.0, childBand(140, 2, 10), "标准"},
        {"a boy of 17", 175, 1, 17, 76.0, childBand(175, 1, 17), "标准"},
        {"a girl of 10 on her band's top", 140, 2, 10, childBand(140, 2, 10).second, childBand(140, 2, 10), "偏高"},
        {"a man of 18", 175, 1, 18, 73.4, {56.6, 73.4}, "偏高"},
        {"a woman of 30", 160, 2, 30, 47.2, {47.3, 61.4}, "偏低"},
    };
    for (const auto& guest : guests) {
        SCOPED_TRACE(guest.who);
        // The weighing is sent as the app's guest form sends it. Weight carries six decimals, and
        // gender is 1 for the boy and man, 2 for the girls and woman.
        QVariantMap weighing{{QStringLiteral("Height"), QString::number(guest.height)},
                             {QStringLiteral("Weight"), QString::number(guest.weight, 'f', 6)},
                             {QStringLiteral("Gender"), QString::number(guest.gender)},
                             {QStringLiteral("Birthdate"), QStringLiteral("%1-01-01").arg(year - guest.age)}};
        for (const char* key : {"R10", "R11", "R12", "R13", "R14", "R20", "R21", "R22", "R23", "R24"})
            weighing.insert(QString::fromLatin1(key), QStringLiteral("600.000000"));
        // The weighing's answer holds the stored record, including the id the estimate then asks
        // for.
        const QJsonObject weighed = post("/Visitor/UserDataCalculateNew", weighing);
        ASSERT_EQ(ReplyEnvelope::status(weighed), 0) << ReplyEnvelope::errorMessage(weighed).toStdString();
        const QJsonObject record = weighed.value(QStringLiteral("data")).toObject();
        EXPECT_EQ(record[QStringLiteral("weight_con")][QStringLiteral("caption")].toString(), QString::fromUtf8(guest.caption));
        // From 18 on, the weight's judgement must equal the BMI's whole object, caption and
        // colour, since both use the adult BMI band.
        if (guest.age >= 18) {
            EXPECT_EQ(record[QStringLiteral("bmi_con")], record[QStringLiteral("weight_con")]);
        }

        // Builds the estimate from the same height, gender and birthdate as the weighing. The
        // route's band then rests on the same person.
        QVariantMap sent = fields();
        sent.insert(QStringLiteral("MeasureRecordId"), QString::number(record[QStringLiteral("id")].toInteger()));
        sent.insert(QStringLiteral("Height"), weighing.value(QStringLiteral("Height")));
        sent.insert(QStringLiteral("Sex"), weighing.value(QStringLiteral("Gender")));
        sent.insert(QStringLiteral("Birthdate"), weighing.value(QStringLiteral("Birthdate")));
        const QJsonObject data = estimate(sent).value(QStringLiteral("data")).toObject();
        const QJsonObject shaping = data.value(QStringLiteral("shapingweight")).toObject();
        const QJsonArray ranges = shaping.value(QStringLiteral("ranges")).toArray();
        ASSERT_EQ(ranges.size(), 4);
        EXPECT_EQ(ranges[1][QStringLiteral("value")].toDouble(), guest.band.first);
        EXPECT_EQ(ranges[2][QStringLiteral("value")].toDouble(), guest.band.second);
        // The goal lies inside the band: at or above its low end and below its high end.
        const double goal = shaping.value(QStringLiteral("weightgoal")).toDouble();
        EXPECT_GE(goal, guest.band.first);
        EXPECT_LT(goal, guest.band.second);
        const QString text = data.value(QStringLiteral("weight")).toString();
        EXPECT_TRUE(text.contains(QStringLiteral(">体重：%1<").arg(QString::fromUtf8(guest.caption)))) << text.toStdString();
        // Three bands, as the bar has three colours.
        EXPECT_TRUE(text.contains(QStringLiteral("参考范围：偏低 低于%1kg；标准 %1～%2kg；偏高 %2kg以上<")
                                      .arg(QString::number(guest.band.first), QString::number(guest.band.second))))
            << text.toStdString();
    }
}

// Every text's heading names the band its own ranges put the value in, also
// for values on a boundary: a body age equal to the age, a visceral rating
// of 12, a body fat rate of 20% and a weight on the band's high end.
TEST_F(BodyEstimateRoute, everyTextsHeadingNamesTheBandItsRangesPutTheValueIn)
{
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kPassword))), 0);
    const int year = QDate::currentDate().year();
    // Sets each body at a boundary: 73.3 kg sits just under the high end, 73.4 kg sits on it, 56.6
    // kg sits on the low end. Each is at 175 cm, with the BMI forced to the matching printed
    // value.
    const struct {
        int age;
        double weight;
        double bmi;
    } bodies[] = {{38, 73.3, 23.9}, {38, 73.4, 24.0}, {38, 56.6, 18.5}};
    for (const auto& body : bodies) {
        BodyComposition::Input input;
        input.weightKg = body.weight;
        input.impedances.fill(480);
        input.heightCm = 175;
        input.male = true;
        input.age = body.age;
        // The computed result is overwritten so each value lands on a boundary: a body age equal
        // to the age, a visceral rating of 12 and a fat rate of 20%.
        BodyComposition::Result result = BodyComposition::compute(input);
        result.bmi = body.bmi;
        result.physicalAge = body.age;
        result.visceralFatIndex = 12;
        result.bodyFatRate = 20.0;
        const qint64 id = backend().store().addGuestRecord(m_coachId, QDateTime::currentDateTime(), true,
                                                           BodyComposition::toRecord(result, input));
        QVariantMap sent = fields();
        sent.insert(QStringLiteral("MeasureRecordId"), QString::number(id));
        // The birthdate is set so the stated age equals body.age, which puts the body age on the
        // age itself.
        sent.insert(QStringLiteral("Birthdate"), QStringLiteral("%1-01-01").arg(year - body.age));
        const QJsonObject data = estimate(sent).value(QStringLiteral("data")).toObject();
        for (const QString& key : kKeys) {
            const QString text = data.value(key).toString();
            SCOPED_TRACE(text.toStdString());
            // The heading is the text between the full-width colon and </font>.
            static const QRegularExpression heading(QStringLiteral("：([^<]+)</font>"));
            // The value is the number after 为. Reading it from the text judges the printed value,
            // not the stored one.
            static const QRegularExpression value(QStringLiteral("为([0-9.]+)"));
            static const QRegularExpression ranges(QStringLiteral("参考范围：([^<]+)"));
            static const QRegularExpression number(QStringLiteral("[0-9.]+"));
            const double v = value.match(text).captured(1).toDouble();
            // "低于a": below a; "a～b": from a, below b; "b以上": from b.
            QStringList named;
            // Splits the ranges on the full-width semicolon, giving one band each. Each band's
            // numbers are collected in order.
            for (const QString& band : ranges.match(text).captured(1).split(QStringLiteral("；"))) {
                QList<double> bounds;
                for (auto it = number.globalMatch(band); it.hasNext();)
                    bounds.append(it.next().captured().toDouble());
                ASSERT_FALSE(bounds.isEmpty());
                // Example: for v = 24.0, "标准 18.5～24" holds only from 18.5 up to below 24, so it
                // does not match. "偏高 24以上" holds for v ≥ 24, so it does.
                const bool in = band.contains(QStringLiteral("低于"))   ? v < bounds[0]
                                : band.contains(QStringLiteral("以上")) ? v >= bounds[0]
                                                                        : v >= bounds[0] && v < bounds.value(1);
                if (in)
                    named.append(band.section(QLatin1Char(' '), 0, 0));
            }
            // Exactly one band may hold the value, and it must be the one the heading names.
            EXPECT_EQ(named, QStringList{heading.match(text).captured(1)});
        }
    }
}

TEST_F(BodyEstimateRoute, badFieldsOtherRecordsAndOtherAccountsAreRefused)
{
    // The coach's own record with an empty body. It is not a guest record, so the estimate must
    // refuse it.
    const qint64 ownRecord = backend().store().addRecord(m_coachId, QDateTime::currentDateTime(), true, {});
    // A second coach with a guest of its own, used to show one coach cannot read another's guest.
    const qint64 otherCoach = backend().store().createAccount(QStringLiteral("13800000009"), QByteArray("hash"));
    ASSERT_TRUE(backend().store().makeCoach(otherCoach, QStringLiteral("默认分组")));
    const qint64 othersGuest = seedGuestRecord(backend(), otherCoach);
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kPassword))), 0);
    // A null value removes the field from the form. Format errors give 1001, and a record the
    // coach may not read gives 1008.
    const struct {
        const char* what;
        QString field;
        QString value; // null: left out
        int error;
    } cases[] = {
        {"no record", QStringLiteral("MeasureRecordId"), QString(), 1001},
        {"record not a number", QStringLiteral("MeasureRecordId"), QStringLiteral("12a"), 1001},
        {"height not a number", QStringLiteral("Height"), QStringLiteral("abc"), 1001},
        {"height of nobody", QStringLiteral("Height"), QStringLiteral("300"), 1001},
        {"sex", QStringLiteral("Sex"), QStringLiteral("3"), 1001},
        {"born in the future", QStringLiteral("Birthdate"), QStringLiteral("%1-01-01").arg(QDate::currentDate().year() + 1), 1001},
        {"born too long ago", QStringLiteral("Birthdate"), QStringLiteral("1850-01-01"), 1001},
        {"no day", QStringLiteral("Birthdate"), QStringLiteral("1990-13-01"), 1001},
        {"unknown record", QStringLiteral("MeasureRecordId"), QStringLiteral("999999"), 1008},
        {"the coach's own record", QStringLiteral("MeasureRecordId"), QString::number(ownRecord), 1008},
        {"another coach's guest", QStringLiteral("MeasureRecordId"), QString::number(othersGuest), 1008},
    };
    for (const auto& c : cases) {
        QVariantMap sent = fields();
        // QString() is null, unlike an empty string, so only the "no record" case drops the field.
        if (c.value.isNull())
            sent.remove(c.field);
        else
            sent.insert(c.field, c.value);
        const QJsonObject answer = estimate(sent);
        EXPECT_EQ(ReplyEnvelope::status(answer), 1) << c.what;
        EXPECT_EQ(ReplyEnvelope::error(answer), c.error) << c.what;
        EXPECT_FALSE(ReplyEnvelope::errorMessage(answer).isEmpty()) << c.what;
    }
    // The record stays a guest record of its coach.
    EXPECT_TRUE(backend().store().guestRecord(m_coachId, m_guestRecord));

    // An account that is no coach.
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kPhone), QString::fromLatin1(kPassword))), 0);
    // Logs in as the demo user, who is not a coach. Only a failed status and a message are
    // required here, not a particular error code.
    const QJsonObject answer = estimate(fields());
    EXPECT_EQ(ReplyEnvelope::status(answer), 1);
    EXPECT_FALSE(ReplyEnvelope::errorMessage(answer).isEmpty());
}

// The demo coach logged in on the app, a guest weighed on the stand-in and
// stored on the phone: the estimate page shows the stand-in's texts.
class BodyEstimateAgainstStandin : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        m_standin = startDemoStandin(demoProfile(), &m_demoId);
        ASSERT_NE(m_standin, nullptr);
        ASSERT_TRUE(m_standin->seedCoachDemo(demoCoach(m_demoId)));
        BackendSettings::setBaseURL(m_standin->baseURL());
        BackendSettings::setRsaPublicKeyPath(DevKeys::publicKeyPath());
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        launch();
        logIn(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kDemoPassword));
        ASSERT_TRUE(QTest::qWaitFor([this] { return mainScreen() != nullptr; }, kAnswerWaitMs));
        advance(1500);
        m_guestRecord = seedGuestRecord(*m_standin, m_standin->store().accountByPhone(QString::fromLatin1(kCoachPhone))->id);
    }
    void TearDown() override
    {
        m_standin.reset();
        LaunchTestCase::TearDown();
    }

    // The guest of the record on the phone, as the guest's form stores it,
    // and the estimate page opened until its answer is shown.
    BodyInfoViewController* openTheEstimate(qint64 record, int age, int gender, int height, const QString& weight)
    {
        UserInfoDetailModel guest;
        guest.setUser_id(QStringLiteral("0"));
        guest.setUser_name(QStringLiteral("访客"));
        guest.setUser_birthDay(QStringLiteral("%1-01-01").arg(QDate::currentDate().year() - age));
        guest.setUser_gender(QString::number(gender));
        guest.setUser_stature(QString::number(height));
        CoreDataManager::manager()->addIntoDataSource(guest);
        UserBodyTestInfoModel result;
        result.setUser_id(QStringLiteral("0"));
        result.setUser_weight(weight);
        CoreDataManager::manager()->addTestDataIntoDataSourve(result);
        CoachMainScreenEntries::ofTheMainScreen()->setVistorMeasureID(QString::number(record));

        auto* page = new BodyInfoViewController;
        mainScreen()->navigationController()->pushViewController(page, false);
        EXPECT_TRUE(QTest::qWaitFor([page] { return !page->descriptDataDict().isEmpty(); }, kAnswerWaitMs))
            << alertMessages().join(u'|').toStdString();
        advance(600);
        return page;
    }
    // Finds the description label by its tag inside the scroll view. The result is null if that
    // view is not a QLabel.
    static QLabel* descriptionOf(BodyInfoViewController* page)
    {
        return qobject_cast<QLabel*>(ViewTags::viewWithTag(page->descriptionScrollView, BodyInfoViewController::kDescriptionTag));
    }

    std::unique_ptr<StandinBackend> m_standin;
    qint64 m_demoId = 0;
    qint64 m_guestRecord = 0;
};

TEST_F(BodyEstimateAgainstStandin, theEstimatePageShowsTheTextsOfTheGuestsRecord)
{
    BodyInfoViewController* page = openTheEstimate(m_guestRecord, 30, 1, 175, QStringLiteral("70"));
    ASSERT_FALSE(page->descriptDataDict().isEmpty());
    auto* label = descriptionOf(page);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QStringLiteral("体重：标准")));
    EXPECT_TRUE(label->text().contains(QStringLiteral("您的体重为70kg。")));
    auto* bar = qobject_cast<StageBarView*>(ViewTags::viewWithTag(page, BodyInfoViewController::kStageBarTag));
    ASSERT_NE(bar, nullptr);
    // The measured marker shows where 70 kg lies; the guest has no target
    // marker over it.
    ASSERT_NE(bar->currentMarker(), nullptr);
    EXPECT_TRUE(bar->currentMarker()->isVisible());
    // The bar's stages run from the first value to the last. For 175 cm that is 42.9 to 98.0 kg.
    const QJsonArray& ranges = bar->stageValueArr();
    const double min = ranges.first()[QStringLiteral("value")].toDouble();
    const double span = ranges.last()[QStringLiteral("value")].toDouble() - min;
    // Markers are placed linearly along the track. 70 kg lies (70 − 42.9) / 55.1 ≈ 0.49 of the
    // way, within about one pixel.
    EXPECT_NEAR(bar->currentMarker()->x(), (70 - min) / span * bar->track()->width(), 1.01);
    // A guest has no goal set on the phone, so no target marker is drawn.
    EXPECT_EQ(bar->objectMarker(), nullptr);
    EXPECT_TRUE(alertMessages().isEmpty());
    saveScreenshot(QStringLiteral("guest_estimate_standin"));
}

// A girl of 10, 140 cm, 33 kg: the healthy-weight bar the phone works out,
// the stage bar's standard stage and the weight's text name one band, and
// the heading judges her on it.
TEST_F(BodyEstimateAgainstStandin, aChildGuestsPageNamesOneHealthyBand)
{
    const qint64 coach = m_standin->store().accountByPhone(QString::fromLatin1(kCoachPhone))->id;
    BodyInfoViewController* page = openTheEstimate(seedGuestRecord(*m_standin, coach, 33, 140, 10, false), 10, 2, 140,
                                                   QStringLiteral("33"));
    ASSERT_FALSE(page->descriptDataDict().isEmpty());
    // The phone's healthy-weight bar prints its bounds with one decimal: 30.3 and 41.0 kg.
    EXPECT_EQ(page->leftLabel->text(), QStringLiteral("30.3kg"));
    EXPECT_EQ(page->rightLabel->text(), QStringLiteral("41.0kg"));
    auto* bar = qobject_cast<StageBarView*>(ViewTags::viewWithTag(page, BodyInfoViewController::kStageBarTag));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->track(), nullptr);
    QStringList stageLabels;
    // Only the standard stage's two ends are labelled on the track. After sorting, they must read
    // exactly as the bar's left and right labels.
    for (const QLabel* label : bar->track()->findChildren<QLabel*>())
        stageLabels.append(label->text());
    stageLabels.sort();
    EXPECT_EQ(stageLabels, (QStringList{page->leftLabel->text(), page->rightLabel->text()}));
    const QString text = descriptionOf(page)->text();
    EXPECT_TRUE(text.contains(QStringLiteral("体重：标准"))) << text.toStdString();
    // The text prints 41 without the trailing zero, unlike the 41.0 of the bar's label.
    EXPECT_TRUE(text.contains(QStringLiteral("偏低 低于30.3kg；标准 30.3～41kg；偏高 41kg以上"))) << text.toStdString();
    EXPECT_TRUE(alertMessages().isEmpty());
    saveScreenshot(QStringLiteral("guest_estimate_child_standin"));
}

// The estimate page at the 3.5-inch and the 4-inch height.
class BodyEstimateAgainstStandinAtBothHeights : public AtScreenHeight<BodyEstimateAgainstStandin> {};

// A girl of 10, 140 cm, 33 kg: her BMI tab names her own band (her healthy
// 30.3 to 41.0 kg as BMIs), not the adults' 18.5 to 24 (36.3 to 47.0 kg).
TEST_P(BodyEstimateAgainstStandinAtBothHeights, aChildGuestsBmiTabNamesHerOwnBand)
{
    const qint64 coach = m_standin->store().accountByPhone(QString::fromLatin1(kCoachPhone))->id;
    BodyInfoViewController* page = openTheEstimate(seedGuestRecord(*m_standin, coach, 33, 140, 10, false), 10, 2, 140,
                                                   QStringLiteral("33"));
    ASSERT_FALSE(page->descriptDataDict().isEmpty());
    // The BMI tab is the second tab, tagged one above the base. Tapping it must switch the
    // description to type 1.
    auto* bmiTab = qobject_cast<QPushButton*>(
        ViewTags::viewWithTag(page->belowScrollView, BodyInfoViewController::kTabTagBase + 1));
    ASSERT_NE(bmiTab, nullptr);
    tapThroughWindow(bmiTab);
    advance(300);
    ASSERT_EQ(page->descripType(), 1);
    const QString text = descriptionOf(page)->text();
    EXPECT_TRUE(text.contains(QStringLiteral("BMI：标准"))) << text.toStdString();
    // 33 kg ÷ 1.40² = 16.84, shown as 16.8, inside her band of 15.5 to 21.
    EXPECT_TRUE(text.contains(QStringLiteral("您的BMI为16.8。"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("参考范围：偏低 低于15.5；标准 15.5～21；偏高 21以上"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("未满18岁、身高140cm时15.5至21为正常。"))) << text.toStdString();
    // No 18.5 may appear anywhere, so the adult band does not show up even in the explanation.
    EXPECT_FALSE(text.contains(QStringLiteral("18.5"))) << text.toStdString();
    EXPECT_TRUE(alertMessages().isEmpty());
    // The screenshot name carries the height parameter, so the two runs do not overwrite each
    // other.
    saveScreenshot(QStringLiteral("guest_estimate_child_bmi_%1").arg(GetParam()));
}

// Runs the child's BMI test once for each height that bothHeights gives, named by heightName.
INSTANTIATE_TEST_SUITE_P(BothHeights, BodyEstimateAgainstStandinAtBothHeights, bothHeights(), heightName);

} // namespace
