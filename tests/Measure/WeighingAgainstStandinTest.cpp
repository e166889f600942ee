#include "support/LaunchTestCase.h"

#include "StandinBackend.h"

#include "Measure/BodyAssessmentMainView.h"
#include "Measure/HomeMainPage.h"
#include "Measure/ScaleErrorAlertView.h"
#include "Measure/ScaleSuccessAlertView.h"
#include "Measure/ShapingPlanPage.h"
#include "Measure/StageBarView.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/ScaleFrame.h"
#include "PublicClasses/Bluetooth/SimulatedScale.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/BleCentral.h"
#include "platform/PlatformClock.h"
#include "platform/SimulatedBle.h"
#include "platform/Switch.h"
#include "platform/ViewTags.h"

#include <QImage>
#include <QJsonArray>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

const QString kPhone = QStringLiteral("13800000000");
const QByteArray kPassword = "demo123456";
// Logins digest their password slowly under the sanitizers.
constexpr int kAnswerWaitMs = 30000;

} // namespace

// The whole measuring road as a person goes it, against the local stand-in
// backend in this process and the simulated scale: log in, open the
// assessment tab once, shake, pick the scale, step on.
class WeighingAgainstStandin : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        StandinBackend::Options options;
        options.clock = [] { return PlatformClock::instance().now(); };
        options.console = [](const QString&) {};
        m_standin = std::make_unique<StandinBackend>(options);
        ASSERT_TRUE(m_standin->setupError().isEmpty()) << m_standin->setupError().toStdString();
        // seedAccount returns the new account's id; 0 fails the setup.
        m_demoId = m_standin->seedAccount(kPhone, kPassword,
                                          ProfileUpdate{QStringLiteral("演示用户"), QDate(1990, 1, 20), 2, 163});
        ASSERT_NE(m_demoId, 0);
        ASSERT_NE(m_standin->listenLocal(0), 0);
        BackendSettings::setBaseURL(m_standin->baseURL());
        // Chosen before launch so the app's Bluetooth central is the simulated one; the radio is
        // reset so no earlier test's state remains.
        BleCentral::setConfiguredKind(BleCentral::Kind::Simulated);
        SimulatedRadio::instance().reset();
        // Written before launch so the launched app reads these first-use defaults.
        setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        launch();
        logIn(kPhone, QString::fromLatin1(kPassword));
        // On timeout the failure lists any visible alerts, such as a failed login.
        ASSERT_TRUE(QTest::qWaitFor([this] { return mainScreen() != nullptr; }, kAnswerWaitMs))
            << alertMessages().join(u'|').toStdString();
        // Moves the clock past HomeMainPage's Bluetooth start delay, so that delayed start has run
        // before a test shakes for the scale.
        advance(HomeMainPage::kInitBlueToothDelayMs);
    }
    void TearDown() override
    {
        SimulatedRadio::instance().reset();
        BleCentral::setConfiguredKind(std::nullopt);
        m_standin.reset();
        LaunchTestCase::TearDown();
    }

    QString demoId() const { return QString::number(m_demoId); }
    void clickTab(int index)
    {
        // Goes through a real mouse click on the tab bar's button, as a person would.
        QTest::mouseClick(mainScreen()->getTabBar()->itemButton(index), Qt::LeftButton);
    }
    BodyAssessmentMainView* assessmentView() const
    {
        return qobject_cast<BodyAssessmentMainView*>(mainScreen()->getBodyAssessmentMainView());
    }
    HomeMainPage* homePage() const { return dynamic_cast<HomeMainPage*>(mainScreenParts()->home()); }

    std::unique_ptr<StandinBackend> m_standin;
    qint64 m_demoId = 0;
};

TEST_F(WeighingAgainstStandin, aGoodWeighingIsShownStoredSentToTheScaleAndMarkedForThePeriod)
{
    // The assessment page's own refresh answered before the weighing (a late
    // answer from before the upload would show the older state).
    clickTab(1);
    waitForAnswer();
    clickTab(0);
    // The home pager's rebuild count before weighing; showing the result must raise it.
    const int rebuilds = homePage()->homeMainView()->pagerRebuildCount();
    SimulatedScale* scale = shakeAndPickScale(SimulatedScaleConfig());

    // Steps on the simulated scale until the success card appears over the main screen.
    auto* card = stepOnUntilTheCard<ScaleSuccessAlertView>(mainScreen(), scale);
    ASSERT_NE(card, nullptr);
    saveScreenshot(QStringLiteral("weighing_success_card"));

    // The scale got the stored profile's frame, and the result's body-fat rate.
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(demoId());
    ASSERT_TRUE(profile.has_value());
    ASSERT_FALSE(scale->receivedFrames().isEmpty());
    // The first frame sent to the scale is the profile frame built from the locally stored profile
    // and the current year.
    EXPECT_EQ(scale->receivedFrames().first(),
              ScaleFrame::profileFrame(profile, PlatformClock::instance().now().date().year()));
    const std::optional<StoredRecord> latest = m_standin->store().latestValidRecord(m_demoId);
    ASSERT_TRUE(latest.has_value());
    const double fatRate = latest->body.value(QStringLiteral("bodyfatrate")).toDouble();
    ASSERT_TRUE(scale->shownResult().has_value());
    EXPECT_NEAR(*scale->shownResult(), fatRate + 0.01, 0.001);

    // The store, the home view and the assessment view hold the stand-in's record.
    const auto stored = CoreDataManager::manager()->queryUserTestDataModel(demoId());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->user_testid(), QString::number(latest->id));
    EXPECT_EQ(stored->user_weight(), QStringLiteral("62.5"));
    EXPECT_GT(homePage()->homeMainView()->pagerRebuildCount(), rebuilds);
    ASSERT_NE(assessmentView(), nullptr);
    // The assessment view shows the date part of the test time, the text before 'T', and its first
    // value label shows the weight.
    EXPECT_EQ(assessmentView()->birthDayLabel->text(), stored->user_testTime().section(u'T', 0, 0));
    EXPECT_EQ(qobject_cast<QLabel*>(ViewTags::viewWithTag(assessmentView(), BodyAssessmentMainView::kValueTagBase))->text(),
              QStringLiteral("62.5kg"));

    // She weighed during her period: the stand-in's record is marked.
    QTest::mouseClick(card->periodSwitch, Qt::LeftButton);
    pressAndWaitForTheAlert(card, "confirmBtn");
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("数据上传成功！")});
    EXPECT_TRUE(m_standin->store().record(latest->id)->menstruation);
    dismissAlerts();
    saveScreenshot(QStringLiteral("weighing_home_after_result"));
    clickTab(1);
    waitForAnswer();
    saveScreenshot(QStringLiteral("weighing_assessment_after_result"));
}

// After a weighing, with a goal: the plan tab's bar shows the measured and
// the target marker, each where its weight lies and seen against the stage
// it falls in, and the two, markers and legend swatches, tell apart on the
// screen also when both weights fall in one stage.
TEST_F(WeighingAgainstStandin, thePlanTabShowsTheMeasuredAndTheTargetMarker)
{
    SimulatedScale* scale = shakeAndPickScale(SimulatedScaleConfig());
    auto* card = stepOnUntilTheCard<ScaleSuccessAlertView>(mainScreen(), scale);
    ASSERT_NE(card, nullptr);
    // Without the period mark the card closes without a request.
    QTest::mouseClick(child<QPushButton>(card, QStringLiteral("confirmBtn")), Qt::LeftButton);
    // A second of clock time so the card's close has played out before the goals are set.
    advance(1000);

    // Sum of absolute RGB differences; more than 90 counts as telling two colours apart.
    const auto difference = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    };
    const struct {
        const char* stage;
        double goal;
    } goals[] = {{"a lower stage", 46}, {"the measured weight's stage", 55}};
    for (const auto& g : goals) {
        SCOPED_TRACE(g.stage);
        // The goal is replaced for each round. Leaving to tab 0 and returning makes the plan tab
        // ask again, since the selected tab does not reload.
        ASSERT_TRUE(m_standin->store().setGoal(m_demoId, 70, g.goal, 12));
        clickTab(0);
        clickTab(2);
        waitForAnswer();
        auto* bar = qobject_cast<StageBarView*>(ViewTags::viewWithTag(mainScreen(), ShapingPlanPage::kStageBarTag));
        ASSERT_NE(bar, nullptr);
        // Gives the markers' slide-in 600 ms of clock time before positions and pixels are read.
        advance(600);
        EXPECT_EQ(bar->currentLabel->text(), QStringLiteral("测量值：62.5kg"));
        // The goal is shown with one decimal, 46 as 46.0.
        EXPECT_EQ(bar->objectLabel->text(), QStringLiteral("目标体重：%1kg").arg(g.goal, 0, 'f', 1));
        const QJsonArray& ranges = bar->stageValueArr();
        ASSERT_EQ(ranges.size(), 4);
        const double min = ranges.first()[QStringLiteral("value")].toDouble();
        // First and last range values give the span used for each marker's expected x.
        const double span = ranges.last()[QStringLiteral("value")].toDouble() - min;
        const QImage picture = window()->grab().toImage();
        // The grabbed image can be larger than the window by the device pixel ratio; this factor
        // turns window points into image pixels.
        const qreal scale2x = picture.width() / qreal(window()->width());
        // Maps a point in the view to window coordinates, scales it and reads the pixel there.
        const auto seen = [&](QWidget* view, QPoint at) { return picture.pixelColor(view->mapTo(window(), at) * scale2x); };
        const struct {
            const char* what;
            QWidget* marker;
            double weight;
        } markers[] = {{"measured", bar->currentMarker(), 62.5}, {"target", bar->objectMarker(), g.goal}};
        for (const auto& m : markers) {
            SCOPED_TRACE(m.what);
            ASSERT_NE(m.marker, nullptr);
            EXPECT_TRUE(m.marker->isVisible());
            // A marker's x is its weight's share of the span times the track width, within about a
            // point.
            EXPECT_NEAR(m.marker->x(), (m.weight - min) / span * bar->track()->width(), 1.01);
            // The marker against the segment beside it, on the screen.
            const QColor on = seen(m.marker, QPoint(1, 4));
            // One point in and four down lies on the marker; four points left of its origin lies
            // on the segment beside it.
            const QColor beside = seen(m.marker, QPoint(-4, 4));
            EXPECT_GT(difference(on, beside), 90) << on.name().toStdString() << " on " << beside.name().toStdString();
        }
        const QColor measured = seen(bar->currentMarker(), QPoint(1, 4));
        const QColor target = seen(bar->objectMarker(), QPoint(1, 4));
        EXPECT_GT(difference(measured, target), 90) << measured.name().toStdString() << " and " << target.name().toStdString();
        // The legend swatches, read at their centres, must differ as well.
        const QColor measuredSwatch = seen(bar->subV2, bar->subV2->rect().center());
        const QColor targetSwatch = seen(bar->subV1, bar->subV1->rect().center());
        EXPECT_GT(difference(measuredSwatch, targetSwatch), 90)
            << measuredSwatch.name().toStdString() << " and " << targetSwatch.name().toStdString();
        saveScreenshot(QStringLiteral("plan_tab_markers_standin_%1").arg(g.goal));
    }
}

TEST_F(WeighingAgainstStandin, anImpossibleWeighingIsKeptOnlyWhenThePersonSaysSo)
{
    SimulatedScaleConfig config;
    config.impedances.fill(0.0f); // off the electrodes
    SimulatedScale* scale = shakeAndPickScale(config);

    auto* card = stepOnUntilTheCard<ScaleErrorAlertView>(mainScreen(), scale);
    ASSERT_NE(card, nullptr);
    saveScreenshot(QStringLiteral("weighing_abnormal_card"));
    const QString first = homePage()->measuringRoad()->getSelectedTestID();
    const auto pending = m_standin->store().record(first.toLongLong());
    ASSERT_TRUE(pending.has_value());
    EXPECT_FALSE(pending->valid);
    ASSERT_TRUE(scale->shownResult().has_value());
    EXPECT_NEAR(*scale->shownResult(), pending->body.value(QStringLiteral("bodyfatrate")).toDouble() + 0.01, 0.001);
    EXPECT_FALSE(CoreDataManager::manager()->queryUserTestDataModel(demoId()).has_value());

    // Weighing again sends and stores nothing.
    QTest::mouseClick(card->rescaleButton, Qt::LeftButton);
    // Clock time and a short real wait give any request from the rescale a chance to arrive before
    // checking that nothing changed.
    advance(300);
    QTest::qWait(100);
    EXPECT_FALSE(m_standin->store().record(first.toLongLong())->valid);
    EXPECT_FALSE(CoreDataManager::manager()->queryUserTestDataModel(demoId()).has_value());
    EXPECT_TRUE(alertMessages().isEmpty());

    // The next one is kept: stored once the stand-in has confirmed it.
    card = stepOnUntilTheCard<ScaleErrorAlertView>(mainScreen(), scale);
    ASSERT_NE(card, nullptr);
    // The new weighing gets a test id of its own.
    const QString second = homePage()->measuringRoad()->getSelectedTestID();
    EXPECT_NE(second, first);
    QTest::mouseClick(card->saveButton, Qt::LeftButton);
    EXPECT_FALSE(CoreDataManager::manager()->queryUserTestDataModel(demoId()).has_value());
    ASSERT_TRUE(QTest::qWaitFor([] { return !alertMessages().isEmpty(); }, kAnswerWaitMs));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("数据上传成功！")});
    EXPECT_TRUE(m_standin->store().record(second.toLongLong())->valid);
    const auto stored = CoreDataManager::manager()->queryUserTestDataModel(demoId());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->user_testid(), second);
}
