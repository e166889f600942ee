/*
 * Tests for the device search the user starts, run against a simulated radio. connectCBManager
 * opens a picker overlay with a searching notice. The overlay then lists advertising scales, and
 * it closes through its close controls or when the search time limit runs out. The fixture's
 * helpers place scales in range (addScale), move simulated time (advance) and read the shown
 * notice and listed names. A LinkEventLog collects the link events reported while it exists.
 * Further tests cover Bluetooth switched off and the view the overlay is parented to.
 */
#include "ScaleOnMainScreen.h"

#include <vector>

// The user-started search: overlay, picker, limit and power state.
class DeviceSearch : public ScaleOnMainScreen {};

TEST_F(DeviceSearch, listsOnlyScalesByTheirAdvertisedName)
{
    // One case is the advertised names put in range plus the names the picker must show, already
    // sorted because the listed names are sorted before comparing.
    struct Case {
        const char* name;
        QStringList inRange;
        QStringList listed;
    };
    const std::vector<Case> cases{
        {"prefix rules", {QStringLiteral("QEMV"), QStringLiteral("qemv-01"), QString(), QStringLiteral("QEMV-01")},
         {QStringLiteral("QEMV-01")}},
        {"a band only: the picker stays empty", {QStringLiteral("Band-7")}, {}},
        {"two scales", {QStringLiteral("QEMV-01"), QStringLiteral("QEMV-02")}, {QStringLiteral("QEMV-01"), QStringLiteral("QEMV-02")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the radio so scales from the previous case are out of range before this case adds
        // its own.
        SimulatedRadio::instance().reset();
        for (const QString& name : c.inRange)
            addScale(name);
        // Created after the scales are added and before the search starts, so it holds only this
        // case's search events.
        LinkEventLog log;

        // Starting the search shows the overlay and the searching notice at once, before any
        // advert has arrived.
        manager()->connectCBManager();
        EXPECT_TRUE(manager()->isSearchingDevice());
        EXPECT_EQ(notice(), QStringLiteral("搜索蓝牙设备"));
        ASSERT_NE(manager()->mainView(), nullptr);
        EXPECT_TRUE(manager()->mainView()->isVisible());

        // Every scale advertises again and again; each is listed once.
        advance(5 * SimulatedRadio::instance().advertisingIntervalMs());
        // The test expects this in all three cases, including the band-only one whose picker is
        // empty: the limit timer is stopped and the notice cleared.
        EXPECT_FALSE(manager()->isSearchLimitRunning());
        EXPECT_EQ(notice(), QString());
        ASSERT_NE(manager()->mainTable(), nullptr);
        // The row order is not part of the contract, so the names are sorted to compare with the
        // case's sorted list.
        QStringList listed = listedNames();
        listed.sort();
        EXPECT_EQ(listed, c.listed);

        // Found something: no time limit any more.
        advance(BluetoothManager::kSearchLimitMs + 1000);
        EXPECT_TRUE(manager()->isSearchingDevice());
        EXPECT_TRUE(log.events.isEmpty());
        // Only the two-scale case is worth a picture of the picker.
        if (c.listed.size() == 2)
            saveScreenshot(QStringLiteral("device_picker"));
        // The close button ends the search with exactly one CANCLE event and destroys the overlay,
        // so mainView becomes null.
        QTest::mouseClick(child<QPushButton>(manager()->mainView(), QStringLiteral("bluetoothPickerClose")), Qt::LeftButton);
        EXPECT_EQ(log.events, QStringList{QStringLiteral("CANCLE")});
        EXPECT_FALSE(manager()->isSearchingDevice());
        EXPECT_EQ(manager()->mainView(), nullptr);
    }
}

TEST_F(DeviceSearch, nothingFoundInTenSecondsEndsTheSearchWithANotice)
{
    LinkEventLog log;
    manager()->connectCBManager();
    saveScreenshot(QStringLiteral("device_search"));
    // One millisecond short of the limit the search is still on; the next millisecond ends it.
    advance(BluetoothManager::kSearchLimitMs - 1);
    EXPECT_TRUE(manager()->isSearchingDevice());

    advance(1);
    // On expiry the notice changes to the blocking one. The log must read CANCLE, then LJSBSB 1,
    // in that order.
    EXPECT_EQ(notice(), QStringLiteral("暂无可连接设备 (blocking)"));
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("CANCLE"), QStringLiteral("LJSBSB 1")}));
    EXPECT_FALSE(manager()->isSearchingDevice());
    EXPECT_EQ(manager()->mainView(), nullptr);
    EXPECT_TRUE(hintAsksForAShake());
    // The blocking notice is gone again within 1500 ms.
    advance(1500);
    EXPECT_EQ(notice(), QString());
}

TEST_F(DeviceSearch, aTapOnTheDimmedAreaEndsItAndTheNextSearchStartsAfresh)
{
    addScale(QStringLiteral("QEMV-01"));
    search();
    QListWidget* firstTable = manager()->mainTable();
    ASSERT_NE(firstTable, nullptr);
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("QEMV-01")});

    LinkEventLog log;
    // The click lands at (5, 5), inside the dimmed area's button and away from the picker.
    QTest::mouseClick(child<QPushButton>(manager()->mainView(), QStringLiteral("bluetoothSearchCloseArea")), Qt::LeftButton,
                      {}, QPoint(5, 5));
    EXPECT_EQ(log.events, QStringList{QStringLiteral("CANCLE")});
    EXPECT_EQ(manager()->mainView(), nullptr);
    // Closing the overlay does not clear the found peripherals; only a new search does.
    EXPECT_TRUE(manager()->peripheralArray().size() == 1); // kept until the next search

    // Outside a search nothing is collected.
    addScale(QStringLiteral("QEMV-02"));
    // A scale that starts advertising while no search runs is not added.
    advance(1000);
    EXPECT_EQ(manager()->peripheralArray().size(), 1);

    // A new search empties the peripheral list, and no table exists until adverts arrive again.
    manager()->connectCBManager();
    EXPECT_TRUE(manager()->peripheralArray().isEmpty());
    EXPECT_EQ(manager()->mainTable(), nullptr);
    // After 300 ms both the old and the new scale are listed again.
    advance(300);
    ASSERT_NE(manager()->mainTable(), nullptr);
    QStringList listed = listedNames();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("QEMV-01"), QStringLiteral("QEMV-02")}));
}

TEST_F(DeviceSearch, bluetoothOffShowsNoOverlayAndReportsTheFailure)
{
    LinkEventLog log;
    // With the radio off and no search asked for, one LJSBSB 1 is reported within 10 ms.
    SimulatedRadio::instance().setPowerState(BlePowerState::PoweredOff);
    advance(10);
    EXPECT_EQ(log.events, QStringList{QStringLiteral("LJSBSB 1")});
    EXPECT_TRUE(hintAsksForAShake());

    // Asked to search: the power watcher is renewed and tells again.
    BleCentral* watcher = manager()->CBManager();
    manager()->connectCBManager();
    EXPECT_NE(manager()->CBManager(), watcher);
    // Powered off, a search request shows no overlay and does not count as searching; it only
    // reports the failure again.
    EXPECT_EQ(manager()->mainView(), nullptr);
    EXPECT_FALSE(manager()->isSearchingDevice());
    advance(10);
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("LJSBSB 1"), QStringLiteral("LJSBSB 1")}));

    // On again: the scan restarts, nothing shows.
    log.events.clear();
    // Turning power back on resumes scanning on the transport's central. No overlay, notice or
    // event appears.
    SimulatedRadio::instance().setPowerState(BlePowerState::PoweredOn);
    advance(10);
    EXPECT_TRUE(transport()->centralManager()->isScanning());
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_EQ(manager()->mainView(), nullptr);
    EXPECT_EQ(notice(), QString());
}

TEST_F(DeviceSearch, theOverlayGoesOnTheMainScreenWhenItsViewIsGone)
{
    // A child of the main screen stands in as the view the manager is told to show the overlay in.
    auto* guestView = new QWidget(mainScreen());
    manager()->setShowInBaseView(guestView);
    manager()->connectCBManager();
    EXPECT_EQ(manager()->mainView()->parentWidget(), guestView);
    // Closed before the view is deleted, so no live overlay is a child of the deleted view.
    manager()->closeView();

    // With the chosen view deleted, the next overlay is expected to be parented to the main
    // screen.
    delete guestView;
    manager()->connectCBManager();
    ASSERT_NE(manager()->mainView(), nullptr);
    EXPECT_EQ(manager()->mainView()->parentWidget(), mainScreen());
    manager()->closeView();
}
