/*
 * Tests the weighing overlay on the main screen while a linked scale measures: the overlay's title
 * together with a disabled idle timer marks a running weighing, and MeasuringOverlay::kLimitMs
 * bounds how long one may last. The fixture links a simulated scale that never produces a result,
 * so only the overlay's own endings are seen, and small helpers read the overlay state straight
 * from the window. Each case moves time with advance() and checks that a newer weighing restarts
 * the limit, that a lost link or the background ends a weighing at once, and which tab, link,
 * search and power situations let a shake or a hint tap start a search.
 */
#include "ScaleOnMainScreen.h"

#include "Measure/MeasuringOverlay.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/PhoneApplication.h"
#include "platform/PhoneWindow.h"
#include "platform/ViewTags.h"

#include <vector>

// The weighing overlay on the main screen, the gestures that start a search,
// and what the app's life cycle does to a running weighing.
class WeighingOverlay : public ScaleOnMainScreen {
protected:
    // Looks for any view tagged LoadingView::kTag in the window. An empty string means no overlay.
    // When the overlay has no loadingLabel child, "(shown)" is returned, so an overlay that is
    // present always gives a non-empty string.
    QString overlayTitle() const
    {
        QWidget* loading = ViewTags::viewWithTag(window(), LoadingView::kTag);
        if (!loading)
            return QString();
        auto* title = loading->findChild<QLabel*>(QStringLiteral("loadingLabel"));
        return title ? title->text() : QStringLiteral("(shown)");
    }
    // Both signs must agree: the overlay is up and the idle timer is disabled. nothingShown needs
    // both to be off, so a state with only one of them fails both checks.
    bool weighingShown() const
    {
        return !overlayTitle().isEmpty() && PhoneApplication::shared().isIdleTimerDisabled();
    }
    bool nothingShown() const
    {
        return overlayTitle().isEmpty() && !PhoneApplication::shared().isIdleTimerDisabled();
    }

    // A scale that is answered but never measures: only the overlay's own
    // ends show.
    SimulatedScale* linkedScale()
    {
        SimulatedScale* scale = addScale(QStringLiteral("QEMV-01"), 0x18F0, 10 * MeasuringOverlay::kLimitMs);
        linkTo(QStringLiteral("QEMV-01"));
        EXPECT_TRUE(ScaleLinkAccess::isScaleLinked());
        return scale;
    }
    void clickTab(int index)
    {
        // Index 0 is the home tab and 1 the assessment tab, as the search cases use them.
        QTest::mouseClick(child<MyCustomTabBar>(mainScreen(), QStringLiteral("tabBar"))->itemButton(index), Qt::LeftButton);
    }
};

TEST_F(WeighingOverlay, aProfileRequestShowsTheOverlayUntilItsMinuteIsOver)
{
    SimulatedScale* scale = linkedScale();
    scale->stepOn();
    advance(50);
    EXPECT_EQ(overlayTitle(), QStringLiteral("亲，请稍等，测量中..."));
    EXPECT_TRUE(PhoneApplication::shared().isIdleTimerDisabled());
    saveScreenshot(QStringLiteral("weighing_overlay"));

    // The scale never measures: the overlay ends a minute after it began.
    advance(MeasuringOverlay::kLimitMs - 100);
    // 50 + kLimitMs − 100 = kLimitMs − 50 ms have passed since stepping on, so the overlay must
    // still be up. After the next 100 ms it is kLimitMs + 50, and everything must be gone.
    EXPECT_TRUE(weighingShown());
    advance(100);
    EXPECT_TRUE(nothingShown());
}

TEST_F(WeighingOverlay, aNewerWeighingIsNotEndedByAnOlderLimit)
{
    SimulatedScale* scale = linkedScale();
    scale->stepOn();
    advance(30000);
    scale->stepOn();
    advance(30000);
    // At 60 s the first weighing's limit has run out, but the second step-on at 30 s restarted the
    // count. That count ends at 90 s, and the next advance passes it at 90.1 s.
    EXPECT_TRUE(weighingShown()) << "the first weighing's minute is over, not the second's";
    advance(30100);
    EXPECT_TRUE(nothingShown());
}

TEST_F(WeighingOverlay, aLostLinkEndsTheWeighingAtOnceAndTheNextWeighingGetsItsOwnMinute)
{
    SimulatedScale* scale = linkedScale();
    scale->stepOn();
    advance(50);
    ASSERT_TRUE(weighingShown());
    // The link is dropped from the scale's side. Within 50 ms the overlay and the idle timer must
    // both clear, and the hint asks for a shake.
    scale->dropLinks();
    advance(50);
    EXPECT_TRUE(nothingShown());
    EXPECT_TRUE(hintAsksForAShake());

    // Only about 10 s have passed since the first step-on. The relink runs through the hint's
    // search and the picker. The second weighing must then last kLimitMs − 1000 ms, so a limit
    // left over from the first weighing would fail the last check.
    advance(10000);
    homePage()->bleBeginConnecting(nullptr);
    advance(300);
    pick(QStringLiteral("QEMV-01"));
    advance(200);
    scale->stepOn();
    advance(50);
    ASSERT_TRUE(weighingShown());
    advance(MeasuringOverlay::kLimitMs - 1000);
    EXPECT_TRUE(weighingShown());
}

TEST_F(WeighingOverlay, aMeasurementEndsTheOverlayAndANewWeighingClearsTheLastCards)
{
    SimulatedScale* scale = linkedScale();
    // A bare widget tagged as a success-card backdrop acts as the last result card. Deferred
    // deletes are flushed so the QPointer shows whether the new weighing removed it.
    auto* card = new QWidget(mainScreen());
    ViewTags::setTag(card, MeasuringRoad::kSuccessCardBackdropTag);
    QPointer<QWidget> lastCard(card);
    scale->stepOn();
    advance(350);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lastCard.isNull());

    // Ending the loading directly, as a finished measurement does, clears everything at once.
    // Advancing a whole kLimitMs afterwards must not bring anything back.
    homePage()->theScaleEndLoading();
    EXPECT_TRUE(nothingShown());
    advance(MeasuringOverlay::kLimitMs);
    EXPECT_TRUE(nothingShown());
}

TEST_F(WeighingOverlay, aShakeOrAHintTapSearchesOnlyOnTheHomeTabWithoutALinkOrSearch)
{
    enum class Start { Shake, HintTap };
    enum class Situation { HomeTab, AssessmentTab, Linked, Searching, BluetoothOff };
    struct Case {
        const char* name;
        Situation situation;
        bool searches;
        uint hintType; // afterwards, when the hint shows
    };
    const std::vector<Case> cases{
        {"home tab", Situation::HomeTab, true, 0},
        {"assessment tab", Situation::AssessmentTab, false, 2},
        {"a scale linked", Situation::Linked, false, 2},
        {"a search running", Situation::Searching, false, 2},
        {"bluetooth off", Situation::BluetoothOff, false, 2},
    };
    for (const Start start : {Start::Shake, Start::HintTap}) {
        for (const Case& c : cases) {
            // The hint is only there to tap on the home tab.
            if (start == Start::HintTap && c.situation == Situation::AssessmentTab)
                continue;
            SCOPED_TRACE(std::string(c.name) + (start == Start::Shake ? ", shake" : ", hint tap"));
            // Each iteration first returns to a neutral state: a fresh radio, no link, no open
            // search, and the home tab with 2 s passed. Only then is the situation of the case set
            // up.
            SimulatedRadio::instance().reset();
            if (ScaleLinkAccess::isScaleLinked()) {
                ScaleLinkAccess::dropScaleLink();
                advance(50);
            }
            if (manager()->isSearchingDevice())
                manager()->closeView();
            clickTab(0);
            advance(2000);
            switch (c.situation) {
            case Situation::AssessmentTab:
                clickTab(1);
                break;
            case Situation::Linked:
                linkedScale();
                break;
            case Situation::Searching:
                manager()->connectCBManager();
                break;
            case Situation::BluetoothOff:
                SimulatedRadio::instance().setPowerState(BlePowerState::PoweredOff);
                advance(10);
                break;
            case Situation::HomeTab:
                break;
            }
            // Where no search may start, the search view must be the very same pointer as before
            // the gesture. A newly opened view fails this check, and so does a closed one.
            QWidget* searchBefore = manager()->mainView();
            if (start == Start::Shake)
                window()->shake();
            else
                homePage()->bleBeginConnecting(nullptr);
            advance(10);
            if (c.searches) {
                EXPECT_TRUE(manager()->isSearchingDevice());
                EXPECT_NE(manager()->mainView(), nullptr);
            } else {
                EXPECT_EQ(manager()->mainView(), searchBefore);
            }
            // The hint type is checked only where the hint can show. It must be 0 after a search
            // on the home tab and 2 in the refused cases.
            if (c.situation != Situation::Linked && c.situation != Situation::AssessmentTab) {
                EXPECT_EQ(hint()->viewType(), c.hintType);
            }
            // Power is turned back on after every case so that the bluetooth-off case does not
            // carry over into the next cases.
            SimulatedRadio::instance().setPowerState(BlePowerState::PoweredOn);
            advance(10);
        }
    }
}

TEST_F(WeighingOverlay, theBackgroundDropsAWeighingLinkAndBecomingActiveShowsTheLinkState)
{
    SimulatedScale* scale = linkedScale();
    scale->stepOn();
    advance(50);
    ASSERT_TRUE(weighingShown());

    // Going to the background while weighing drops the link and clears the overlay. Becoming
    // active again then shows the shake hint.
    PhoneApplication::shared().enterBackground();
    advance(50);
    EXPECT_FALSE(ScaleLinkAccess::isScaleLinked());
    EXPECT_TRUE(nothingShown());
    PhoneApplication::shared().becomeActive();
    EXPECT_TRUE(hintAsksForAShake());

    // Active again with the link kept (a system alert, not the background): no hint.
    linkTo(QStringLiteral("QEMV-01"));
    ASSERT_TRUE(ScaleLinkAccess::isScaleLinked());
    // The hint is shown by hand first. With the link kept, resigning and becoming active must hide
    // it.
    hint()->show();
    PhoneApplication::shared().resignActive();
    PhoneApplication::shared().becomeActive();
    EXPECT_FALSE(hint()->isVisible());
}
