/*
 * Checks how LocalScaleSettings::configFrom turns a weight string and a comma-separated impedance
 * string into a SimulatedScaleConfig, and then runs a launched app against the simulated Bluetooth
 * radio. For configFrom, a blank field keeps the default, while an unreadable field keeps the
 * default and adds one entry to the problems list. The LocalScaleRun fixture switches the
 * Bluetooth central to the simulated kind and empties the radio around each test. Its test links a
 * scale through the shake and scan table, then presses Ctrl+Shift+S twice. Each press must produce
 * one weighing on that scale.
 */
#include "support/LaunchTestCase.h"

#include "App/AppStartup.h"
#include "App/LocalScaleSettings.h"
#include "Measure/HomeMainPage.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/BleCentral.h"
#include "platform/PhoneWindow.h"
#include "platform/SimulatedBle.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <vector>

// Each row gives the two input strings and what must come out; the rows show that 30 kg parses
// fine, that ten zero impedances are accepted while a zero weight is not, and that exactly ten
// impedances are needed.
TEST(LocalScaleSettings, takesAWeightAndTenImpedancesAndReportsWhatDoesNotRead)
{
    // A default-built config is the reference for every fallback value and for the name, which no
    // input changes.
    const SimulatedScaleConfig defaults;
    struct Row {
        const char* name;
        QString weight;
        QString impedances;
        float expectedWeight;
        float expectedFirstImpedance;
        int problems;
    };
    // Problems are counted per field: the "both wrong" row has a bad weight and a bad impedance
    // list, so it expects 2 entries, while each single fault expects 1.
    const std::vector<Row> rows{
        {"nothing set", QString(), QString(), defaults.weight, defaults.impedances[0], 0},
        {"a refused adult weight", QStringLiteral("30"), QString(), 30.0f, defaults.impedances[0], 0},
        {"off the electrodes", QString(), QStringLiteral("0,0,0,0,0,0,0,0,0,0"), defaults.weight, 0.0f, 0},
        {"blanks around values", QStringLiteral(" 71.5 "), QStringLiteral("500, 490,480,470,460,450,440,430,420,410"),
         71.5f, 500.0f, 0},
        {"a weight that is no number", QStringLiteral("heavy"), QString(), defaults.weight, defaults.impedances[0], 1},
        {"no weight at all", QStringLiteral("0"), QString(), defaults.weight, defaults.impedances[0], 1},
        {"a weight no scale shows", QStringLiteral("1e9"), QString(), defaults.weight, defaults.impedances[0], 1},
        {"nine impedances", QString(), QStringLiteral("1,2,3,4,5,6,7,8,9"), defaults.weight, defaults.impedances[0], 1},
        {"a negative impedance", QString(), QStringLiteral("-1,2,3,4,5,6,7,8,9,10"), defaults.weight,
         defaults.impedances[0], 1},
        {"both wrong", QStringLiteral("nan"), QStringLiteral("a,b"), defaults.weight, defaults.impedances[0], 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh list for each row, so its size counts only this row's problems.
        QStringList problems;
        const SimulatedScaleConfig config = LocalScaleSettings::configFrom(row.weight, row.impedances, &problems);
        EXPECT_EQ(config.weight, row.expectedWeight);
        EXPECT_EQ(config.impedances[0], row.expectedFirstImpedance);
        EXPECT_EQ(problems.size(), row.problems);
        EXPECT_EQ(config.name, defaults.name);
    }
}

// A local run: the simulated scale weighs what the environment says, and a
// key in the window steps on it again.
class LocalScaleRun : public LaunchTestCase {
protected:
    // The base setup runs first, then the simulated kind is chosen and the radio emptied, so no
    // peripheral from an earlier test is still advertising.
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        BleCentral::setConfiguredKind(BleCentral::Kind::Simulated);
        SimulatedRadio::instance().reset();
    }
    // Teardown runs in reverse order: the radio is emptied, the configured kind is cleared with
    // nullopt for later tests, and then the base teardown runs.
    void TearDown() override
    {
        SimulatedRadio::instance().reset();
        BleCentral::setConfiguredKind(std::nullopt);
        LaunchTestCase::TearDown();
    }
};

TEST_F(LocalScaleRun, theStepOnKeyWeighsTheLinkedScaleAgain)
{
    QStringList problems;
    SimulatedScaleConfig config = LocalScaleSettings::configFrom(QStringLiteral("30"), QString(), &problems);
    config.stepOnAfterMs = -1;
    // The test keeps the raw pointer after handing the scale to the radio, so it can read the
    // shown result and received frames below.
    auto* scale = new SimulatedScale(config);
    SimulatedRadio::instance().addPeripheral(scale);
    rememberLogin(QStringLiteral("1024"));
    setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
    UserInfoDetailModel me;
    me.setUser_id(QStringLiteral("1024"));
    me.setUser_birthDay(QStringLiteral("1980-03-01"));
    CoreDataManager::manager()->addIntoDataSource(me);
    launch();
    ASSERT_NE(mainScreen(), nullptr);
    // Waits out the home page's Bluetooth start delay, so the shake below reaches a central that
    // already exists.
    advance(HomeMainPage::kInitBlueToothDelayMs);
    QApplication::setActiveWindow(window());

    // Not linked yet: the key steps on nothing.
    EXPECT_EQ(AppStartup::stepOnTheSimulatedScales(), 0);
    window()->shake();
    // One advertising interval plus 10 ms margin, so the scale's advertisement has arrived and the
    // table holds exactly one row.
    advance(SimulatedRadio::instance().advertisingIntervalMs() + 10);
    QListWidget* table = AppScreens::blueManager()->mainTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count(), 1);
    // Clicking the centre of the first row links that scale; 200 ms is allowed for the link before
    // it is asserted.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0)).center());
    advance(200);
    ASSERT_TRUE(ScaleLinkAccess::isScaleLinked());

    // Two rounds show the key works more than once. Frames accumulate, so the expected count is 2
    // after round 1 and 4 after round 2.
    for (int weighing = 1; weighing <= 2; ++weighing) {
        SCOPED_TRACE(weighing);
        QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // Waits the scale's measuring time plus a 500 ms margin, so the result frame and alert are
        // in place.
        advance(config.measuringMs + 500);
        // The adult's 30 kg is refused, and the scale shows the null result.
        EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("您的体重异常，请重新称量！")});
        ASSERT_TRUE(scale->shownResult().has_value());
        EXPECT_EQ(*scale->shownResult(), 0.0f);
        EXPECT_EQ(scale->receivedFrames().size(), 2 * weighing) << "a profile and a result frame each";
        // Dismissing here lets the next round's alertMessages hold only its own alert.
        dismissAlerts();
    }
}
