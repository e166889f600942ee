/*
 * Follows a scale link from pick to outcome on the home page. Each test adds simulated scales,
 * searches and picks, then checks the link notifications, the progress notice, the reconnect hint
 * and the sound type. Failure cases are driven by changing the scale before or after linking.
 * Later tests check four things: a live link ignores further picks and searches, the profile
 * request is answered only on the home tab, and ScaleLinkAccess copes with no Bluetooth manager.
 */
#include "ScaleOnMainScreen.h"

#include "Measure/PlaySoundHelper.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"

// The link as the main screen's home page follows it.
class ScaleSession : public ScaleOnMainScreen {};

TEST_F(ScaleSession, aPickedScaleLinksAndTheHintGoes)
{
    addScale(QStringLiteral("QEMV-01"));
    LinkEventLog log;
    search();
    pick(QStringLiteral("QEMV-01"));
    // The pick cancels the search and closes the picker at once, while the connect notice blocks
    // touches until the link comes up.
    EXPECT_EQ(notice(), QStringLiteral("连接中... (blocking)"));
    EXPECT_EQ(log.events, QStringList{QStringLiteral("CANCLE")});
    EXPECT_EQ(manager()->mainView(), nullptr);

    advance(200);
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("CANCLE"), QStringLiteral("LJSBCG {QEMV-01}")}));
    EXPECT_EQ(notice(), QString());
    EXPECT_TRUE(ScaleLinkAccess::isScaleLinked());
    EXPECT_FALSE(hint()->isVisible());
    // A made link leaves sound_type 1; the failure cases expect 0.
    EXPECT_EQ(homePage()->soundHelper()->sound_type(), 1u);
}

TEST_F(ScaleSession, failedRefusedAndLostLinksEachTellAndAskForAShake)
{
    struct Case {
        const char* name;
        std::function<void(SimulatedScale*)> breakIt; // before the pick
        std::function<void(SimulatedScale*)> afterLink;
        QString tip;
        QStringList events;
    };
    const std::vector<Case> cases{
        {"connection refused", [](SimulatedScale* scale) { scale->setAcceptsConnections(false); }, {},
         QStringLiteral("连接失败"), {QStringLiteral("LJSBSB")}},
        {"link lost", {}, [](SimulatedScale* scale) { scale->dropLinks(); }, QStringLiteral("设备断开连接"),
         {QStringLiteral("LJSBCG {QEMV-01}"), QStringLiteral("LJSBSB")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the radio per case removes the previous case's scale.
        SimulatedRadio::instance().reset();
        SimulatedScale* scale = addScale(QStringLiteral("QEMV-01"));
        if (c.breakIt)
            c.breakIt(scale);
        search();
        // Set to 2 before the pick, so the expected 0 shows that the failure reset it.
        homePage()->soundHelper()->setSound_type(2);
        LinkEventLog log;
        pick(QStringLiteral("QEMV-01"));
        advance(200);
        if (c.afterLink) {
            c.afterLink(scale);
            advance(50);
        }
        QStringList events = log.events;
        // The pick posts CANCLE in every case, so only the link events are compared.
        events.removeAll(QStringLiteral("CANCLE"));
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(notice(), c.tip);
        EXPECT_TRUE(hintAsksForAShake());
        EXPECT_EQ(homePage()->soundHelper()->sound_type(), 0u);
        EXPECT_FALSE(ScaleLinkAccess::isScaleLinked());
        // After 1000 ms more the tip has gone.
        advance(1000);
        EXPECT_EQ(notice(), QString());
    }
}

TEST_F(ScaleSession, aPeripheralWithoutTheScaleServiceIsDroppedAtOnce)
{
    // 0x180D differs from the default 0x18F0 service, so the failure event carries the name and
    // the transport is disconnected 50 ms later.
    addScale(QStringLiteral("QEMV-FAKE"), 0x180D);
    LinkEventLog log;
    search();
    pick(QStringLiteral("QEMV-FAKE"));
    advance(100);
    EXPECT_TRUE(log.events.contains(QStringLiteral("LJSBSB {QEMV-FAKE}")));
    advance(50);
    EXPECT_FALSE(transport()->isConnected());
    EXPECT_TRUE(hintAsksForAShake());
}

TEST_F(ScaleSession, whileLinkedDiscoveriesAndPicksChangeNothing)
{
    SimulatedScale* first = addScale(QStringLiteral("QEMV-01"));
    addScale(QStringLiteral("QEMV-02"));
    search();
    EXPECT_EQ(listedNames().size(), 2);
    // The first scale links behind the open picker; picking the other one does nothing.
    transport()->connectPeripheral(seen(first));
    advance(200);
    ASSERT_TRUE(ScaleLinkAccess::isScaleLinked());
    pick(QStringLiteral("QEMV-02"));
    EXPECT_NE(manager()->mainView(), nullptr);
    EXPECT_EQ(transport()->connectedPeripheral()->name(), QStringLiteral("QEMV-01"));
    manager()->closeView();

    // A new search while linked: the other scale advertises, but nothing is listed.
    manager()->connectCBManager();
    advance(1000);
    EXPECT_EQ(manager()->mainTable(), nullptr);
    // The search still runs under its limit timer, but no table is built while linked.
    EXPECT_TRUE(manager()->isSearchLimitRunning());
    manager()->closeView();
}

TEST_F(ScaleSession, profileRequestIsAnsweredOnTheHomeTabOnly)
{
    SimulatedScale* scale = addScale(QStringLiteral("QEMV-01"));
    linkTo(QStringLiteral("QEMV-01"));
    ASSERT_TRUE(ScaleLinkAccess::isScaleLinked());

    // The assessment tab: the request is dropped and the scale keeps waiting.
    QTest::mouseClick(child<MyCustomTabBar>(mainScreen(), QStringLiteral("tabBar"))->itemButton(1), Qt::LeftButton);
    scale->stepOn();
    advance(50);
    EXPECT_TRUE(scale->receivedFrames().isEmpty());

    // Back home: the current user's profile goes to the scale.
    QTest::mouseClick(child<MyCustomTabBar>(mainScreen(), QStringLiteral("tabBar"))->itemButton(0), Qt::LeftButton);
    scale->stepOn();
    advance(50);
    ASSERT_EQ(scale->receivedFrames().size(), 1);
    std::optional<UserInfoDetailModel> me = CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("1024"));
    // The expected frame is built from the stored profile and the current year of the app clock.
    EXPECT_EQ(scale->receivedFrames().first(), BLEModel::profileFrame(me, PlatformClock::instance().now().date().year()));
}

TEST_F(ScaleSession, linkAccessReadsAMissingLinkAsNotLinked)
{
    // With no manager, every read gives false.
    AppScreens::setBlueManager(nullptr);
    EXPECT_FALSE(ScaleLinkAccess::isScaleLinked());
    EXPECT_FALSE(ScaleLinkAccess::isGuestMode());
    ScaleLinkAccess::setGuestMode(true);
    ScaleLinkAccess::dropScaleLink();
    // After dropScaleLink, guest mode reads false even though it was set just before.
    EXPECT_FALSE(ScaleLinkAccess::isGuestMode());

    // The home page's manager is restored for the linked half.
    AppScreens::setBlueManager(homePage()->getBluetoothManager());
    addScale(QStringLiteral("QEMV-01"));
    linkTo(QStringLiteral("QEMV-01"));
    EXPECT_TRUE(ScaleLinkAccess::isScaleLinked());
    ScaleLinkAccess::setGuestMode(true);
    EXPECT_TRUE(ScaleLinkAccess::isGuestMode());
    ScaleLinkAccess::dropScaleLink();
    // 50 ms lets the dropped link take effect before it is read.
    advance(50);
    EXPECT_FALSE(ScaleLinkAccess::isScaleLinked());
}
