// The stand-in's written estimate of a coach's guest weighing, and the app's
// estimate page against it.
#include "StandinFixture.h"

#include "support/DevKeys.h"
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
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr char kCoachPhone[] = "13800000002";
const QStringList kKeys{QStringLiteral("weight"),           QStringLiteral("bmi"),
                        QStringLiteral("bodyfatrate"),      QStringLiteral("bodyfat"),
                        QStringLiteral("fatfreemass"),      QStringLiteral("visceralfatindex"),
                        QStringLiteral("watercontentrate"), QStringLiteral("watercontent"),
                        QStringLiteral("musclemass"),       QStringLiteral("bonemass"),
                        QStringLiteral("basalmetabolicrate"), QStringLiteral("physicalage")};

// A guest of the demo coach weighed: a man of 175 cm, 30 years old, 70 kg.
qint64 seedGuestRecord(StandinBackend& backend, qint64 coachId, double weightKg = 70, double heightCm = 175)
{
    BodyComposition::Input input;
    input.weightKg = weightKg;
    input.impedances.fill(480);
    input.heightCm = heightCm;
    input.male = true;
    input.age = 30;
    const QJsonObject body = BodyComposition::toRecord(BodyComposition::compute(input), input);
    return backend.store().addGuestRecord(coachId, QDateTime::currentDateTime(), true, body);
}

class BodyEstimateRoute : public StandinFixture {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        ASSERT_TRUE(backend().seedCoachDemo(demoCoach(demoId())));
        m_coachId = backend().store().accountByPhone(QString::fromLatin1(kCoachPhone))->id;
        m_guestRecord = seedGuestRecord(backend(), m_coachId);
        ASSERT_GT(m_guestRecord, 0);
    }
    QVariantMap fields() const
    {
        return {{QStringLiteral("MeasureRecordId"), QString::number(m_guestRecord)},
                {QStringLiteral("Height"), QStringLiteral("175")},
                {QStringLiteral("Sex"), QStringLiteral("1")},
                {QStringLiteral("Birthdate"), QStringLiteral("%1-01-01").arg(QDate::currentDate().year() - 30)}};
    }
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
    static const QRegularExpression form(QStringLiteral("^<font color=\"#[0-9a-f]{6}\">[^<]+：[^<]+</font>(<br />[^<]+)+$"));
    for (const QString& key : kKeys) {
        const QString text = data.value(key).toString();
        EXPECT_TRUE(form.match(text).hasMatch()) << key.toStdString() << ": " << text.toStdString();
    }
    EXPECT_TRUE(data.value(QStringLiteral("weight")).toString().startsWith(QStringLiteral("<font color=\"#93c952\">体重：标准</font>")));
    EXPECT_TRUE(data.value(QStringLiteral("weight")).toString().contains(QStringLiteral("您的体重为70kg。")));
    EXPECT_TRUE(data.value(QStringLiteral("weight")).toString().contains(QStringLiteral("标准 56.7～73.2kg")));

    // The stages as the plan draws them: BMI 14, 18.5, 23.9 and 32 for 175 cm.
    const QJsonObject stages = data.value(QStringLiteral("shapingweight")).toObject();
    QList<double> values;
    for (const QJsonValue& range : stages.value(QStringLiteral("ranges")).toArray())
        values.append(range[QStringLiteral("value")].toDouble());
    EXPECT_EQ(values, (QList<double>{42.9, 56.7, 73.2, 98.0}));
    EXPECT_EQ(stages.value(QStringLiteral("weight")).toDouble(), 70.0);
    // A darker green than its stage's, or the marker would vanish on it.
    EXPECT_EQ(stages.value(QStringLiteral("weightcolor")).toString(), QStringLiteral("4a7a1c"));
    EXPECT_EQ(stages.value(QStringLiteral("weightgoal")).toDouble(), 70.0) << "a healthy weight is its own goal";
}

// A man of 170 cm, 30 years old, 62.5 kg: the weight's text and the stage
// bar's stages name one standard band.
TEST_F(BodyEstimateRoute, theWeightTextAndTheStagesNameOneStandardBand)
{
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kPassword))), 0);
    QVariantMap sent = fields();
    sent.insert(QStringLiteral("MeasureRecordId"), QString::number(seedGuestRecord(backend(), m_coachId, 62.5, 170)));
    sent.insert(QStringLiteral("Height"), QStringLiteral("170"));
    const QJsonObject data = estimate(sent).value(QStringLiteral("data")).toObject();
    const QJsonArray ranges = data.value(QStringLiteral("shapingweight")).toObject().value(QStringLiteral("ranges")).toArray();
    ASSERT_EQ(ranges.size(), 4);
    EXPECT_EQ(ranges[1][QStringLiteral("value")].toDouble(), 53.5);
    EXPECT_EQ(ranges[2][QStringLiteral("value")].toDouble(), 69.1);
    const QString text = data.value(QStringLiteral("weight")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("标准 53.5～69.1kg"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("偏高 69.1～"))) << text.toStdString();
}

TEST_F(BodyEstimateRoute, badFieldsOtherRecordsAndOtherAccountsAreRefused)
{
    const qint64 ownRecord = backend().store().addRecord(m_coachId, QDateTime::currentDateTime(), true, {});
    const qint64 otherCoach = backend().store().createAccount(QStringLiteral("13800000009"), QByteArray("hash"));
    ASSERT_TRUE(backend().store().makeCoach(otherCoach, QStringLiteral("默认分组")));
    const qint64 othersGuest = seedGuestRecord(backend(), otherCoach);
    ASSERT_EQ(ReplyEnvelope::status(login(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kPassword))), 0);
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

    std::unique_ptr<StandinBackend> m_standin;
    qint64 m_demoId = 0;
    qint64 m_guestRecord = 0;
};

TEST_F(BodyEstimateAgainstStandin, theEstimatePageShowsTheTextsOfTheGuestsRecord)
{
    UserInfoDetailModel guest;
    guest.setUser_id(QStringLiteral("0"));
    guest.setUser_name(QStringLiteral("访客"));
    guest.setUser_birthDay(QStringLiteral("%1-01-01").arg(QDate::currentDate().year() - 30));
    guest.setUser_gender(QStringLiteral("1"));
    guest.setUser_stature(QStringLiteral("175"));
    CoreDataManager::manager()->addIntoDataSource(guest);
    UserBodyTestInfoModel result;
    result.setUser_id(QStringLiteral("0"));
    result.setUser_weight(QStringLiteral("70"));
    CoreDataManager::manager()->addTestDataIntoDataSourve(result);
    CoachMainScreenEntries::ofTheMainScreen()->setVistorMeasureID(QString::number(m_guestRecord));

    auto* page = new BodyInfoViewController;
    mainScreen()->navigationController()->pushViewController(page, false);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->descriptDataDict().isEmpty(); }, kAnswerWaitMs))
        << alertMessages().join(u'|').toStdString();
    auto* label = qobject_cast<QLabel*>(ViewTags::viewWithTag(page->descriptionScrollView, BodyInfoViewController::kDescriptionTag));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QStringLiteral("体重：标准")));
    EXPECT_TRUE(label->text().contains(QStringLiteral("您的体重为70kg。")));
    auto* bar = qobject_cast<StageBarView*>(ViewTags::viewWithTag(page, BodyInfoViewController::kStageBarTag));
    ASSERT_NE(bar, nullptr);
    // The measured marker shows where 70 kg lies; the guest has no target
    // marker over it.
    advance(600);
    ASSERT_NE(bar->currentMarker(), nullptr);
    EXPECT_TRUE(bar->currentMarker()->isVisible());
    const QJsonArray& ranges = bar->stageValueArr();
    const double min = ranges.first()[QStringLiteral("value")].toDouble();
    const double span = ranges.last()[QStringLiteral("value")].toDouble() - min;
    EXPECT_NEAR(bar->currentMarker()->x(), (70 - min) / span * bar->track()->width(), 1.01);
    EXPECT_EQ(bar->objectMarker(), nullptr);
    EXPECT_TRUE(alertMessages().isEmpty());
    saveScreenshot(QStringLiteral("guest_estimate_standin"));
}

} // namespace
