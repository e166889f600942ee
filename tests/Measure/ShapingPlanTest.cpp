/*
 * Checks the main screen's plan tab against scripted backend replies. It covers how the energy
 * values become the intake and expenditure texts, how error codes, an expired token, failed
 * requests and a missing token are handled, how the page is styled, and which layout name is
 * picked per screen height and system version. The ShapingPlanTab fixture, built on
 * PlanOnMainScreen, locates the plan view, its stage bar and its placeholders. Each test launches
 * the main screen, scripts replies with backend().on, opens tab 2 or calls refeshTheThinData, and
 * waits for the answer. It then checks texts, alerts and the requests the backend recorded.
 */
#include "PlanOnMainScreen.h"

#include "Measure/BodyThinPlanMainView.h"
#include "Measure/ShapingPlanPage.h"
#include "Measure/StageBarView.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/NoNetworkView.h"
#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "platform/NotificationCenter.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Counts how the observer hears the scale: one for an active measurement listener, plus each
// registration under the three link notification names. An observer registered once for everything
// gives 4.
int scaleObservations(QObject* observer)
{
    // The link's three notifications and its measurements.
    int count = ScaleMeasurementListeners::isListening(observer) ? 1 : 0;
    for (const char* name : {BLUETOOTHMANAGER_LJSBCGBLUETOOTHMANAGER_LJSBCG, BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB,
                             CANCLESEARCHBLUETOOTH})
        count += NotificationCenter::defaultCenter().observationCount(observer, QString::fromLatin1(name));
    return count;
}

} // namespace

class ShapingPlanTab : public PlanOnMainScreen {
protected:
    // Looked up by object name under the main screen, so the view is found even before the plan
    // tab is first opened.
    BodyThinPlanMainView* planView() const
    {
        return child<BodyThinPlanMainView>(mainScreen(), QStringLiteral("bodyThinPlanMainV"));
    }
    QString intakeText() const { return planView()->feedInValueLabel->text(); }
    QString expenditureText() const { return planView()->sportOutValueLabel->text(); }
    StageBarView* stageBar() const
    {
        // qobject_cast yields null if the tagged view is missing or is not a StageBarView; the
        // tests assert against null before using it.
        return qobject_cast<StageBarView*>(ViewTags::viewWithTag(planView(), ShapingPlanPage::kStageBarTag));
    }
    // The failure tests expect exactly 1, so a repeated failure must not stack a second
    // placeholder.
    int placeholders() const { return int(planView()->findChildren<NoNetworkView*>().size()); }
};

TEST_F(ShapingPlanTab, theEnergyTextsKeepIntakeAtLeast1000AndExpenditureAtMost1500)
{
    launchMain();
    // Intake is truncated and raised to at least 1000: 850 gives 1000, 1834.6 gives 1834, a
    // missing value gives 1000, the string "1834.6" is parsed to 1834, and 1e12 saturates at
    // 2147483647. Expenditure is truncated and capped at 1500 (1500.5 and 2300 give 1500), has no
    // lower bound (-5 stays), and gives 0 when missing.
    const struct {
        QJsonValue intake;
        QJsonValue consume;
        const char* intakeText;
        const char* expenditureText;
    } cases[] = {
        {850.0, 1500.5, "饮食摄入1000kcal/day", "运动消耗1500kcal/day"},
        {1834.6, 2300, "饮食摄入1834kcal/day", "运动消耗1500kcal/day"},
        {1e12, -5, "饮食摄入2147483647kcal/day", "运动消耗-5kcal/day"},
        {QJsonValue::Undefined, 320.7, "饮食摄入1000kcal/day", "运动消耗320kcal/day"},
        {QStringLiteral("1834.6"), QJsonValue::Undefined, "饮食摄入1834kcal/day", "运动消耗0kcal/day"},
    };
    // Only the first case opens the tab by clicking. Clicking the already selected tab sends no
    // request (see the tab test below), so later cases reload through refeshTheThinData.
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intakeText);
        // Clearing leaves exactly one scripted reply, so each round is answered by its own case.
        backend().clearScripts();
        backend().on(planPath(), plan(c.intake, c.consume));
        if (first)
            clickTab(2);
        else
            mainScreenParts()->plan()->refeshTheThinData();
        first = false;
        waitForAnswer();
        EXPECT_EQ(intakeText(), QString::fromUtf8(c.intakeText));
        EXPECT_EQ(expenditureText(), QString::fromUtf8(c.expenditureText));
        ASSERT_NE(stageBar(), nullptr);
        // Redrawing for each reply must replace the bar rather than add one; a second StageBarView
        // would show up here.
        EXPECT_EQ(planView()->findChildren<StageBarView*>().size(), 1);
    }
    // One request per case, the first checked for its method and for the userid and ut query
    // values taken from the fixture's session.
    const auto sent = backend().requestsTo(planPath());
    ASSERT_EQ(sent.size(), int(std::size(cases)));
    EXPECT_EQ(sent[0].method, QStringLiteral("GET"));
    EXPECT_EQ(sent[0].queryValue(QStringLiteral("userid")), QStringLiteral("1024"));
    EXPECT_EQ(sent[0].queryValue(QStringLiteral("ut")), QStringLiteral("0"));
    EXPECT_TRUE(alertMessages().isEmpty());

    // The bar sits where the screen height puts it, its markers on the values.
    EXPECT_EQ(stageBar()->geometry(), QRect(20, 249, 280, 75));
    // 52.9 matches a 52 kg reading on ranges from 35 to 125 kg over 280 points: (52 - 35) / 90 *
    // 280 = 52.9, the same case StageBarViewTest draws directly.
    EXPECT_NEAR(StageBarView::exactFrame(stageBar()->currentMarker()).x(), 52.9, 0.05);
    EXPECT_EQ(stageBar()->objectLabel->text(), QStringLiteral("目标体重：39.6kg"));
    saveScreenshot(QStringLiteral("plan_tab"));
}

TEST_F(ShapingPlanTab, anErrorCodeOfAnyValueShowsDashesAndStillDrawsTheBar)
{
    launchMain();
    // The data holds an errorcode field, here 0, and a shapingkcal with only kcalintake. Both
    // texts are expected as dashes, the 1800 ignored, while the bar still draws its three segments
    // from shapingweight.
    backend().on(planPath(), StubReply::envelope(0, QJsonObject{{QStringLiteral("errorcode"), 0},
                                                                {QStringLiteral("shapingkcal"),
                                                                 QJsonObject{{QStringLiteral("kcalintake"), 1800}}},
                                                                {QStringLiteral("shapingweight"), shapingWeight()}}));
    clickTab(2);
    waitForAnswer();
    EXPECT_EQ(intakeText(), QStringLiteral("饮食摄入----kcal/day"));
    EXPECT_EQ(expenditureText(), QStringLiteral("运动消耗---kcal/day"));
    ASSERT_NE(stageBar(), nullptr);
    EXPECT_EQ(stageBar()->track()->findChildren<StageSegmentView*>().size(), 3);
    saveScreenshot(QStringLiteral("plan_tab_dashes"));

    // Without ranges the bar reports the data error.
    backend().clearScripts();
    backend().on(planPath(), StubReply::envelope(0, QJsonObject{{QStringLiteral("errorcode"), 1}}));
    mainScreenParts()->plan()->refeshTheThinData();
    waitForAnswer();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("数据错误！")});
    // The bar from the previous reply stays the only one: the failed redraw neither removes it nor
    // adds another.
    EXPECT_EQ(planView()->findChildren<StageBarView*>().size(), 1);
}

TEST_F(ShapingPlanTab, anExpiredTokenReLogsInAndAsksOnceMoreAndAServerErrorShowsItsText)
{
    launchMain();
    // Replies queue per path in order. The first plan request gets code 3, which makes the page
    // log in again and ask once more; the second request gets the plan.
    backend().on(planPath(), StubReply::envelope(3));
    backend().on(planPath(), plan(1600, 400));
    backend().on(loginPath(), StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
    clickTab(2);
    // Re-login and retry take several round trips, so this waits, up to 10 s, on the text itself
    // instead of on one answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return intakeText() == QStringLiteral("饮食摄入1600kcal/day"); }, 10000));
    const auto sent = backend().requestsTo(planPath());
    ASSERT_EQ(sent.size(), 2);
    // The retried request carries the token from the login answer as ut, and only one login is
    // made.
    EXPECT_EQ(sent[1].queryValue(QStringLiteral("ut")), QStringLiteral("tok-new"));
    EXPECT_EQ(backend().countTo(loginPath()), 1);

    backend().clearScripts();
    // Code 1 with a message: the message itself becomes the alert. No re-login follows (three plan
    // requests in all), and the texts keep the last good values.
    backend().on(planPath(), StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("服务器繁忙")));
    mainScreenParts()->plan()->refeshTheThinData();
    waitForAnswer();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("服务器繁忙")});
    EXPECT_EQ(backend().countTo(planPath()), 3);
    EXPECT_EQ(intakeText(), QStringLiteral("饮食摄入1600kcal/day"));
}

TEST_F(ShapingPlanTab, aFailedRequestShowsThePlaceholderAndOnlyAFailedReloadAlsoAlerts)
{
    launchMain();
    // No reply at all. On the first load this shows one NoNetworkView but raises no alert.
    backend().on(planPath(), StubReply::dropConnection());
    clickTab(2);
    waitForAnswer();
    EXPECT_EQ(placeholders(), 1);
    EXPECT_TRUE(alertMessages().isEmpty());
    saveScreenshot(QStringLiteral("plan_tab_no_network"));

    // A body that is not JSON fails the same way; from the reload it alerts.
    backend().clearScripts();
    backend().on(planPath(), StubReply::html("<html>busy</html>"));
    // The placeholder's reload button, found by object name inside the plan view, is the path
    // whose failures do alert.
    QTest::mouseClick(child<QPushButton>(planView(), QStringLiteral("reloadBtn")), Qt::LeftButton);
    waitForAnswer();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("网络请求失败，请检查您的网络设置！")});
    EXPECT_EQ(placeholders(), 1);
    // After the reload's failure is handled, the page's failure flag reads false.
    EXPECT_FALSE(dynamic_cast<ShapingPlanPage*>(mainScreenParts()->plan())->getIsShowThinDataFaild());
    dismissAlerts();

    // Not from the reload: no alert.
    mainScreenParts()->plan()->refeshTheThinData();
    waitForAnswer();
    // The HTML script is still in place, so this answer fails as well; only the missing alert
    // tells it apart from the reload.
    EXPECT_TRUE(alertMessages().isEmpty());

    backend().clearScripts();
    backend().on(planPath(), plan(1200, 300));
    QTest::mouseClick(child<QPushButton>(planView(), QStringLiteral("reloadBtn")), Qt::LeftButton);
    waitForAnswer();
    // Pending events are processed before checking that no placeholder is left in the plan view.
    QCoreApplication::processEvents();
    EXPECT_EQ(ViewTags::viewWithTag(planView(), NoNetworkView::kTag), nullptr);
    EXPECT_EQ(intakeText(), QStringLiteral("饮食摄入1200kcal/day"));
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(ShapingPlanTab, theSelectedTabAsksNothingAgainAndWithoutATokenTheScaleStaysHeard)
{
    launchMain();
    backend().on(planPath(), plan(1200, 300));
    clickTab(2);
    waitForAnswer();
    // A second click on the already selected tab; the request count below must stay at 1.
    clickTab(2);
    waitForAnswer();
    EXPECT_EQ(backend().countTo(planPath()), 1);
    // While the plan tab is shown, the home page reports canScale 0 and the main screen's
    // getTypePrint is 2.
    EXPECT_EQ(mainScreenParts()->home()->canScale(), 0);
    EXPECT_EQ(mainScreen()->getTypePrint(), 2u);

    clickTab(0);
    // With an empty token, reopening the tab shows the background view and asks the backend
    // nothing.
    Session::instance()->setToken(QString());
    clickTab(2);
    waitForAnswer();
    EXPECT_TRUE(mainScreen()->getBodyThinPlanBgView()->isVisible());
    EXPECT_EQ(backend().countTo(planPath()), 1);
    EXPECT_EQ(mainScreenParts()->home()->canScale(), 1);
    // Without a token the main screen keeps listening to the scale: the measurement listener plus
    // one registration per link notification.
    EXPECT_EQ(scaleObservations(mainScreen()), 4);
    EXPECT_EQ(mainScreen()->getTypePrint(), 0u);
}

TEST_F(ShapingPlanTab, thePlanPageIsStyledAndItsButtonOpensTheEditorAfterTheProfile)
{
    launchMain();
    BodyThinPlanMainView* view = planView();
    ASSERT_NE(view, nullptr);
    QWidget* header = ViewTags::viewWithTag(view, BodyThinPlanMainView::kHeaderTag);
    ASSERT_NE(header, nullptr);
    // Both header pieces, found by tag inside the header, must paint their window colour as RGB
    // 117, 184, 38.
    for (const qint64 tag : {BodyThinPlanMainView::kHeaderMarkTag, BodyThinPlanMainView::kHeaderLineTag})
        EXPECT_EQ(ViewTags::viewWithTag(header, tag)->palette().color(QPalette::Window), QColor(117, 184, 38));
    EXPECT_EQ(ViewStyle::cornerRadius(view->standardLabel), 6);
    EXPECT_EQ(ViewStyle::cornerRadius(view->subV1), 2);
    EXPECT_EQ(ViewStyle::cornerRadius(view->subV2), 2);

    backend().on(planPath(), plan(1200, 300));
    // The profile request fails with code 1, yet the button must still open the weight goal
    // editor.
    backend().on(profilePath(), StubReply::envelope(1));
    clickTab(2);
    waitForAnswer();
    QTest::mouseClick(view->setObjWeightBtn, Qt::LeftButton);
    // The editor is pushed asynchronously, so this waits up to 10 s for another screen to be on
    // top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() != mainScreen(); }, 10000));
    EXPECT_EQ(topScreen()->objectName(), QStringLiteral("SettingWeightObjectViewController"));
    EXPECT_EQ(mainScreenParts()->home()->getNeedRefreshTheHomeView(), 0);
}

TEST(ShapingPlanLayout, theLayoutFollowsScreenHeightAndSystemVersion)
{
    // On 568-point screens, version 8.3 and later use the base layout and earlier versions (8.2,
    // 7.1.2) use -5s. 667 and 736 have their own layouts, 480 uses -3.5 whatever the version, and
    // 1024 falls back to the base one.
    const struct {
        int height;
        const char* version;
        const char* layout;
    } cases[] = {
        {568, "8.3", "BodyThinPlanMainView"},   {568, "9.0", "BodyThinPlanMainView"},
        {568, "8.2", "BodyThinPlanMainView-5s"}, {568, "7.1.2", "BodyThinPlanMainView-5s"},
        {667, "8.0", "BodyThinPlanMainView4.7"}, {667, "8.3", "BodyThinPlanMainView4.7"},
        {736, "8.3", "BodyThinPlanMainView5.5"}, {480, "7.0", "BodyThinPlanMainView-3.5"},
        {480, "8.3", "BodyThinPlanMainView-3.5"}, {1024, "7.0", "BodyThinPlanMainView"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BodyThinPlanMainView::layoutName(c.height, QString::fromLatin1(c.version)), QLatin1String(c.layout))
            << c.height << " " << c.version;
}
