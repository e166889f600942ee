// The main screen's entries into the index chart, and the home sub-menu's fade.
#include "Measure/PlanOnMainScreen.h"
#include "support/ScopedTimeZone.h"

#include <optional>

#include "History/HistoryChartViewController.h"
#include "History/HistoryFolderScreens.h"
#include "Measure/HomeMainPage.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "platform/PlatformClock.h"
#include "platform/ViewStyle.h"

#include <ctime>

namespace {

// Keeps what each opening asked for and opens the real screen.
class RecordingHistory : public HistoryScreens {
public:
    explicit RecordingHistory(std::shared_ptr<HistoryScreens> real)
        : m_real(std::move(real))
    {
    }
    ViewController* makeUserTestHistoryViewController(const QString& userID, bool isSettingComing,
                                                      int isLineTypeComing) override
    {
        return m_real->makeUserTestHistoryViewController(userID, isSettingComing, isLineTypeComing);
    }
    // Each chart request is appended to inputs and no controller is returned, so a test reads what
    // a tap asked for without a screen being pushed; the other makers forward to the real one.
    ViewController* makeHistoryChartViewController(const IndexChartInput& input) override
    {
        inputs.append(input);
        return nullptr; // nothing is pushed
    }
    ViewController* makeHistoryLinesChartViewController(const GirthChartInput& input) override
    {
        return m_real->makeHistoryLinesChartViewController(input);
    }
    ViewController* makeHistoryDataViewController(bool isSelf) override { return m_real->makeHistoryDataViewController(isSelf); }
    BodyTestLinesView* makeBodyTestLinesMainView(QWidget* parent) override { return m_real->makeBodyTestLinesMainView(parent); }

    // The test clears this before each tap, so exactly one entry means exactly one opening.
    QList<IndexChartInput> inputs;

private:
    std::shared_ptr<HistoryScreens> m_real;
};

} // namespace

class ChartEntries : public PlanOnMainScreen {
protected:
    void SetUp() override
    {
        // The zone is set before the base SetUp so that the launched screens use Shanghai time.
        // The one stored result, for user 1024 and test 700 at 08:30 on 5 March 2016, is the
        // latest record the screens find.
        m_zone.emplace("Asia/Shanghai");
        PlanOnMainScreen::SetUp();
        UserBodyTestInfoModel result;
        result.setUser_id(QStringLiteral("1024"));
        result.setUser_weight(QStringLiteral("62.5"));
        result.setUser_testTime(QStringLiteral("2016-03-05T08:30:00"));
        result.setUser_testid(QStringLiteral("700"));
        CoreDataManager::manager()->addTestDataIntoDataSourve(result);
        launchMain();
    }
    void TearDown() override
    {
        // The recorder is detached from the seam before the base teardown, and the zone is
        // restored last, which reverses the order of SetUp.
        ScreenSeams::setHistory(nullptr);
        PlanOnMainScreen::TearDown();
        m_zone.reset();
    }
    // The app's makers wrapped in a recorder.
    RecordingHistory& record()
    {
        // The recorder is created and installed on first use, so tests that never call record()
        // open the real chart screen.
        if (!m_recorder) {
            m_recorder = std::make_shared<RecordingHistory>(std::make_shared<HistoryFolderScreens>());
            ScreenSeams::setHistory(m_recorder);
        }
        return *m_recorder;
    }

    // A tap on the main screen's control of that name.
    void tapControl(const QString& name)
    {
        QWidget* control = child(mainScreen(), name);
        ASSERT_NE(control, nullptr) << qPrintable(name);
        QTest::mouseClick(control, Qt::LeftButton);
    }

    std::shared_ptr<RecordingHistory> m_recorder;
    std::optional<ScopedTimeZone> m_zone;
};

TEST_F(ChartEntries, eachTileOpensItsIndexEndingOnTheDayOfTheLatestStoredResult)
{
    // Tiles map to index numbers counted from 1, with the weight as 1. The end date is the stored
    // result's date at midnight UTC: 08:30 in Shanghai is 00:30 UTC on 5 March, so the day is the
    // same.
    const struct {
        const char* what;
        const char* control;
        int index;
    } cases[] = {
        {"first tile", "firstLabel", 3},
        {"second tile", "secondView", 9},
        {"third tile", "thirdLabel", 11},
        {"fourth tile", "fourView", 12},
        {"the weight", "weightLabel", 1},
    };
    for (const auto& c : cases) {
        record().inputs.clear();
        tapControl(QLatin1String(c.control));
        ASSERT_EQ(record().inputs.size(), 1) << c.what;
        const IndexChartInput input = record().inputs.first();
        EXPECT_EQ(input.assetSelectType, c.index) << c.what;
        EXPECT_EQ(input.endDate, QDateTime(QDate(2016, 3, 5), QTime(0, 0), Qt::UTC)) << c.what;
        EXPECT_EQ(input.measureId, QStringLiteral("700")) << c.what;
        EXPECT_EQ(input.userID, QStringLiteral("1024")) << c.what;
    }

    // An assessment row; a person never weighed here has neither date nor record.
    clickTab(1);
    Session::instance()->setCurrentID(QStringLiteral("77"));
    record().inputs.clear();
    // indexRow9 asks for index 10, so rows count from 0 while index numbers count from 1.
    tapControl(QStringLiteral("indexRow9"));
    ASSERT_EQ(record().inputs.size(), 1);
    EXPECT_EQ(record().inputs.first().assetSelectType, 10);
    EXPECT_FALSE(record().inputs.first().endDate.isValid());
    EXPECT_TRUE(record().inputs.first().measureId.isEmpty());
    EXPECT_EQ(record().inputs.first().userID, QStringLiteral("77"));
}

TEST_F(ChartEntries, theOpenedScreenStartsOnTheRecordsDayWithAnEmptyIdWithoutOne)
{
    clickTab(1);
    Session::instance()->setCurrentID(QStringLiteral("77"));
    // On the real screen, the missing record becomes an empty but non-null measure id, and the end
    // date falls back to the clock's now.
    tapControl(QStringLiteral("indexRow0"));
    auto* chart = qobject_cast<HistoryChartViewController*>(topScreen());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->assetSelectType(), 1);
    EXPECT_EQ(chart->measureId(), QStringLiteral(""));
    EXPECT_FALSE(chart->measureId().isNull());
    EXPECT_EQ(chart->endDate(), PlatformClock::instance().now());
}

TEST_F(ChartEntries, beforeEightOnTheResultsDayTheScreenStartsAtNowOnThatDay)
{
    // 07:00 in Shanghai is 23:00 GMT of the day before; the end date, 00:00 GMT, is later.
    PlatformClock::instance().setManual(false);
    PlatformClock::instance().setManual(true, QDateTime(QDate(2016, 3, 5), QTime(7, 0)));
    tapControl(QStringLiteral("weightLabel"));
    auto* chart = qobject_cast<HistoryChartViewController*>(topScreen());
    ASSERT_NE(chart, nullptr);
    // The result's end date, 00:00 GMT on 5 March, is later than now (23:00 GMT on the 4th), so
    // the screen takes now instead, whose local date is still the result's day; the measure id
    // still comes from the record.
    EXPECT_EQ(chart->endDate(), PlatformClock::instance().now());
    EXPECT_EQ(chart->endDate().toLocalTime().date(), QDate(2016, 3, 5));
    EXPECT_EQ(chart->measureId(), QStringLiteral("700"));
}

TEST_F(ChartEntries, theSubMenuFadesOutAndHides)
{
    // With animations no longer instant, advance() drives the fade: at 150 ms the menu is partly
    // transparent, and by 350 ms it is hidden.
    PlatformClock::instance().setAnimationsInstant(false);
    QWidget* menu = dynamic_cast<HomeMainPage*>(mainScreenParts()->home())->subSelectedView();
    ASSERT_NE(menu, nullptr);
    menu->show();
    dynamic_cast<HomeMainPage*>(mainScreenParts()->home())->gotoTheAddNewWaistLinesDataNewHidden(nullptr);
    advance(150);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_GT(ViewStyle::alpha(menu), 0.0);
    EXPECT_LT(ViewStyle::alpha(menu), 1.0);
    advance(200);
    EXPECT_TRUE(menu->isHidden());

    // Already hidden: nothing happens.
    ViewStyle::setAlpha(menu, 1);
    dynamic_cast<HomeMainPage*>(mainScreenParts()->home())->gotoTheAddNewWaistLinesDataNewHidden(nullptr);
    advance(400);
    EXPECT_EQ(ViewStyle::alpha(menu), 1.0);
}
