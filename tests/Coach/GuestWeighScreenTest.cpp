/*
 * Follows the guest weighing screen on the simulated scale apart from upload outcomes. It covers
 * guest mode while the screen is open, the guest profile frame sent only while the screen is on
 * top, and the connection hint together with the shake or tap that starts a search. It also covers
 * the weighing overlay with its time limit, and three ways the screen leaves the stack. SetUp
 * stores the default guest and scripts a successful upload before each test opens its screen. An
 * overlay counts as shown only when the window's loading label reads the measuring text and the
 * idle timer is off, and as gone only when both are cleared.
 */
#include "GuestWeighFixture.h"

#include "Coach/BodyAssessmentViewController.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"

#include <vector>

// The guest weighing screen on the simulated scale: the way in and out, the
// scale link's guest mode, the hint, the overlay and its limit.
class GuestWeighScreen : public GuestWeighFixture {
protected:
    void SetUp() override
    {
        GuestWeighFixture::SetUp();
        // A default guest and a success answer, so any weighing that does finish uploads and opens
        // a success card.
        storeGuest();
        backend().on(kGuestUploadPath, StubReply::envelope(0, guestRecord(800, 18.0)));
    }
    // A scale that is answered but never measures.
    SimulatedScale* silentScale()
    {
        // Any earlier link is dropped first so the new scale is the one linked; the advance lets
        // the drop take effect.
        if (ScaleLinkAccess::isScaleLinked()) {
            ScaleLinkAccess::dropScaleLink();
            advance(50);
        }
        SimulatedRadio::instance().reset();
        // The overlay tests below rely on this scale giving no result within the loading limit, so
        // that the overlay can end only by the limit.
        SimulatedScale* scale = addScale(QStringLiteral("QEMV-09"), 0x18F0, 10 * GuestWeighController::kScaleLoadingLimitMs);
        linkTo(QStringLiteral("QEMV-09"));
        EXPECT_TRUE(ScaleLinkAccess::isScaleLinked());
        return scale;
    }
    bool weighingShown() const
    {
        // Requires both the loading label's text and the disabled idle timer, so the check fails
        // if either is left behind alone.
        return weighingOverlay() == QStringLiteral("亲，请稍等，测量中...") && PhoneApplication::shared().isIdleTimerDisabled();
    }
    bool nothingShown() const { return weighingOverlay().isEmpty() && !PhoneApplication::shared().isIdleTimerDisabled(); }
    static QByteArray guestProfileFrame()
    {
        // Built from the stored guest "0" and the current year: this is the frame a weighing must
        // send while the guest screen is on top.
        return ScaleFrame::profileFrame(CoreDataManager::manager()->queryUserDetailModel(kGuest),
                                        PlatformClock::instance().now().date().year());
    }
    static BluetoothConnectingView* hintOf(GuestWeighController* screen)
    {
        return qobject_cast<BluetoothConnectingView*>(screen->hint());
    }
};

TEST_F(GuestWeighScreen, opensInGuestModeOverALinkedScaleAndItsBarWaitsForTheFirstResult)
{
    // The scale is linked before the screen opens, which is why no hint shows.
    SimulatedScale* scale = linkScaleOf(62.5f);
    GuestWeighController* screen = openGuestScreen();

    // Opening switches the link to guest mode and routes the scale's answers and the picker to
    // this screen.
    EXPECT_TRUE(ScaleLinkAccess::isGuestMode());
    EXPECT_EQ(manager()->bleModel()->vistorObject(), screen);
    EXPECT_EQ(manager()->showInBaseView(), screen);
    EXPECT_EQ(mainScreenParts()->home()->canScale(), 1);
    auto* home = qobject_cast<HomeMainView*>(screen->getHomeMainView());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->typeOfView(), 1u);
    EXPECT_EQ(ViewTags::viewWithTag(home, BluetoothConnectingView::kTag), screen->hint());
    EXPECT_FALSE(screen->hint()->isVisible()) << "linked at open: no hint";
    // The screen has its own player, set to sound type 1 and bound to this screen rather than
    // shared with the home page.
    EXPECT_EQ(player(screen)->sound_type(), 1u);
    EXPECT_EQ(player(screen)->user_object(), screen);
    EXPECT_NE(player(screen), homePage()->soundHelper());
    auto* bar = qobject_cast<MyCustomNavBar*>(ViewTags::viewWithTag(screen, MyCustomNavBar::kTag));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTitleLabel()->text(), QStringLiteral("悦衡"));
    EXPECT_TRUE(bar->leftBtn->isVisible());
    // On the tall screen the bar's top sits at 0; the small-screen test expects -5.
    EXPECT_EQ(bar->mapTo(screen, QPoint(0, 0)).y(), 0);
    // The transparent bar takes touches only on its back button: the music
    // icon of the home view's own bar below it stays within reach.
    EXPECT_EQ(screen->childAt(bar->leftBtn->mapTo(screen, bar->leftBtn->rect().center())), bar->leftBtn);
    ImageView* icon = screen->playMudictImageView();
    QWidget* underIcon = screen->childAt(icon->mapTo(screen, icon->rect().center()));
    EXPECT_TRUE(underIcon == icon || icon->isAncestorOf(underIcon)) << (underIcon ? underIcon->objectName().toStdString() : "");
    ASSERT_NE(nextButton(screen), nullptr);
    EXPECT_EQ(ViewTags::tag(screen->nextStepView()), GuestWeighController::kNextStepTag);
    EXPECT_EQ(screen->nextStepView()->height(), 44);
    EXPECT_FALSE(nextButton(screen)->isEnabled()) << "no guest result yet";
    saveScreenshot(QStringLiteral("guest_weighing_568"));

    // The first result enables it, without reopening the screen.
    guestWeighs(screen, scale);
    EXPECT_TRUE(nextButton(screen)->isEnabled());
    // The guest's profile went to the scale, not the account's.
    EXPECT_EQ(scale->receivedFrames().first(), guestProfileFrame());

    // It leads on to the guest's assessment.
    QTest::mouseClick(nextButton(screen), Qt::LeftButton);
    // The advance covers the push of the assessment screen before the top screen is checked.
    advance(600);
    EXPECT_NE(qobject_cast<BodyAssessmentViewController*>(navigation()->topViewController()), nullptr);
}

TEST_F(GuestWeighScreen, aStoredResultEnablesTheBarAtOnceAndAnUnlinkedScreenAsksForAShake)
{
    // A guest result stored before opening is enough to enable the bar at once. With no scale
    // linked, the hint shows with view type 2 and the sound type is 0.
    UserBodyTestInfoModel earlier;
    earlier.setUser_id(kGuest);
    earlier.setUser_bodyfatrate(QStringLiteral("20"));
    CoreDataManager::manager()->addTestDataIntoDataSourve(earlier);
    GuestWeighController* screen = openGuestScreen();
    EXPECT_TRUE(nextButton(screen)->isEnabled());
    EXPECT_TRUE(hintOf(screen)->isVisible());
    EXPECT_EQ(hintOf(screen)->viewType(), 2u);
    EXPECT_EQ(player(screen)->sound_type(), 0u);

    // Linked now: the hint goes and the after-connect prompt plays.
    const qsizetype plays = SystemSound::recordedPlays().size();
    // Linking now hides the hint, and the first sound played after the link is the after-connect
    // prompt.
    linkScaleOf(62.5f);
    EXPECT_FALSE(hintOf(screen)->isVisible());
    ASSERT_GT(SystemSound::recordedPlays().size(), plays);
    EXPECT_EQ(SystemSound::recordedPlays().at(plays).name, QStringLiteral("after-connect.mp3"));
}

TEST_F(GuestWeighScreen, theScaleIsAnsweredWithTheGuestOnlyWhileTheScreenIsOnTop)
{
    SimulatedScale* scale = silentScale();
    GuestWeighController* screen = openGuestScreen();

    // Another screen pushed over the guest screen turns canScale to 0, and a step on the scale
    // then sends no frame and shows no overlay.
    auto* cover = new ViewController;
    navigation()->pushViewController(cover, false);
    EXPECT_EQ(mainScreenParts()->home()->canScale(), 0);
    qsizetype frames = scale->receivedFrames().size();
    scale->stepOn();
    advance(50);
    EXPECT_EQ(scale->receivedFrames().size(), frames) << "covered: the request is dropped";
    EXPECT_TRUE(nothingShown());

    // Once the guest screen is back on top, canScale is 1 again. The next step gets exactly one
    // frame, the guest profile, and the overlay shows over a hidden main screen.
    navigation()->popViewControllerAnimated(false);
    EXPECT_EQ(mainScreenParts()->home()->canScale(), 1);
    scale->stepOn();
    advance(50);
    ASSERT_EQ(scale->receivedFrames().size(), frames + 1);
    EXPECT_EQ(scale->receivedFrames().last(), guestProfileFrame());
    EXPECT_TRUE(weighingShown());
    EXPECT_FALSE(mainScreen()->isVisible());
    Q_UNUSED(screen);
}

TEST_F(GuestWeighScreen, theOverlayEndsSilentlyAfterAMinuteCountedFromTheNewestWeighing)
{
    SimulatedScale* scale = silentScale();
    GuestWeighController* screen = openGuestScreen();
    const qsizetype plays = SystemSound::recordedPlays().size();
    scale->stepOn();
    advance(50);
    ASSERT_TRUE(weighingShown());
    ASSERT_GT(SystemSound::recordedPlays().size(), plays);
    EXPECT_EQ(SystemSound::recordedPlays().at(plays).name, QStringLiteral("measuring.mp3"));
    // Counting from the step, the overlay is still up at the limit minus 50 ms and gone at the
    // limit plus 50 ms. No alert is shown and the beep timer is cleared.
    advance(GuestWeighController::kScaleLoadingLimitMs - 100);
    EXPECT_TRUE(weighingShown());
    advance(100);
    EXPECT_TRUE(nothingShown());
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_EQ(player(screen)->diTimer(), nullptr) << "the beep stopped with the limit";

    // A second weighing 30 s after the first keeps its own minute.
    scale->stepOn();
    // Steps come at 0 and at 30 s. At 60 s the overlay is still up, so the second step restarted
    // the limit, and by 90.1 s it is gone; these numbers take the limit to be the minute in the
    // test name.
    advance(30000);
    scale->stepOn();
    advance(30000);
    EXPECT_TRUE(weighingShown());
    advance(30100);
    EXPECT_TRUE(nothingShown());
}

TEST_F(GuestWeighScreen, aNewWeighingFadesTheCardAndALostLinkKeepsTheOverlay)
{
    SimulatedScale* scale = linkScaleOf(62.5f);
    GuestWeighController* screen = openGuestScreen();
    guestWeighs(screen, scale);
    // The first weighing on a measuring scale leaves exactly one card, held by a QPointer so its
    // deletion can be seen.
    ASSERT_EQ(guestCards(screen).size(), 1);
    QPointer<QWidget> card = guestCards(screen).first();

    // Switching to a silent scale and stepping on fades the card out. Flushing deferred deletions
    // lets a deleteLater take effect, so the QPointer can turn null.
    SimulatedScale* silent = silentScale();
    silent->stepOn();
    advance(MeasuringRoad::kResultCardFadeMs + 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(card.isNull());
    ASSERT_TRUE(weighingShown());

    // Losing the link shows the hint again and resets the sound type to 0, but the overlay stays
    // until the limit counted from the silent step.
    silent->dropLinks();
    advance(50);
    EXPECT_TRUE(hintOf(screen)->isVisible());
    EXPECT_EQ(hintOf(screen)->viewType(), 2u);
    EXPECT_EQ(player(screen)->sound_type(), 0u);
    EXPECT_TRUE(weighingShown()) << "a lost link leaves the overlay to its limit";
    advance(GuestWeighController::kScaleLoadingLimitMs);
    EXPECT_TRUE(nothingShown());
}

TEST_F(GuestWeighScreen, aShakeOrAHintTapSearchesOnlyWithoutALinkOrASearch)
{
    enum class Situation { Unlinked, Linked, Searching };
    struct Case {
        const char* name;
        Situation situation;
        bool searches;
    };
    // Each situation is tried with both triggers; only an unlinked screen with no search running
    // starts a search.
    const std::vector<Case> cases{{"not linked", Situation::Unlinked, true},
                                  {"a scale linked", Situation::Linked, false},
                                  {"a search running", Situation::Searching, false}};
    GuestWeighController* screen = openGuestScreen();
    for (const bool shake : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (shake ? ", shake" : ", hint tap"));
            // Each case starts from no link and no open picker, then sets up its own situation.
            if (ScaleLinkAccess::isScaleLinked()) {
                ScaleLinkAccess::dropScaleLink();
                advance(50);
            }
            if (manager()->isSearchingDevice())
                manager()->closeView();
            advance(10);
            if (c.situation == Situation::Linked)
                silentScale();
            else if (c.situation == Situation::Searching)
                manager()->connectCBManager();
            // Holds the picker's view from before the trigger; an unchanged pointer means no new
            // search was started.
            QWidget* searchBefore = manager()->mainView();
            if (shake) {
                window()->shake();
            } else {
                // The hint band's own tap.
                auto* home = qobject_cast<HomeMainView*>(screen->getHomeMainView());
                // Fires every recognizer attached to the home view's hint band.
                for (GestureRecognizer* recognizer : GestureRecognizer::recognizersOf(home->bleView))
                    recognizer->trigger();
            }
            advance(10);
            if (c.searches) {
                EXPECT_TRUE(manager()->isSearchingDevice());
                EXPECT_EQ(hintOf(screen)->viewType(), 0u);
                // A started search sets the hint's view type to 0 and places the picker on the
                // guest screen.
                EXPECT_EQ(manager()->mainView()->parentWidget(), screen) << "the picker shows over the guest screen";
            } else {
                EXPECT_EQ(manager()->mainView(), searchBefore);
            }
        }
    }
}

TEST_F(GuestWeighScreen, howeverTheScreenLeavesSearchesShowOverTheMainScreenAgain)
{
    enum class Way { Back, Swipe, PoppedPast };
    for (const Way way : {Way::Back, Way::Swipe, Way::PoppedPast}) {
        SCOPED_TRACE(int(way));
        // A workspace screen sits under the guest screen, so leaving returns to it rather than to
        // the root.
        auto* workspace = new ViewController;
        navigation()->pushViewController(workspace, false);
        GuestWeighController* screen = openGuestScreen();
        QPointer<GuestWeighController> alive(screen);
        ASSERT_EQ(manager()->showInBaseView(), screen);
        switch (way) {
        case Way::Back:
            QTest::mouseClick(qobject_cast<MyCustomNavBar*>(ViewTags::viewWithTag(screen, MyCustomNavBar::kTag))->leftBtn,
                              Qt::LeftButton);
            break;
        case Way::Swipe:
            // Only right-swipe recognizers fire, imitating the back swipe.
            for (GestureRecognizer* recognizer : GestureRecognizer::recognizersOf(screen)) {
                if (recognizer->kind() == GestureRecognizer::Kind::RightSwipe)
                    recognizer->trigger();
            }
            break;
        case Way::PoppedPast: {
            // A later guest screen returns to the workspace past this one.
            auto* later = new ViewController;
            navigation()->pushViewController(later, false);
            // Popping to the workspace with animation removes both screens above it in one step.
            navigation()->popToViewController(workspace, true);
            break;
        }
        }
        // After the slide and the flushed deferred deletions, the guest screen is destroyed
        // whichever way it left, and the picker's host is the main screen again.
        advance(NavigationController::kSlideMs + 50);
        EXPECT_EQ(navigation()->topViewController(), workspace);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(manager()->showInBaseView(), mainScreen());
        navigation()->popToRootViewControllerAnimated(false);
        advance(50);
    }
    // Back on the main screen a shake searches over it.
    ASSERT_FALSE(ScaleLinkAccess::isScaleLinked());
    // With no link, a shake on the main screen opens the picker over the main screen.
    window()->shake();
    advance(10);
    ASSERT_NE(manager()->mainView(), nullptr);
    EXPECT_EQ(manager()->mainView()->parentWidget(), mainScreen());
}

TEST_F(GuestWeighScreen, theScreenPoppedMidWeighingStillEndsTheOverlayAMinuteLater)
{
    SimulatedScale* scale = silentScale();
    GuestWeighController* screen = openGuestScreen();
    QPointer<GuestWeighController> alive(screen);
    scale->stepOn();
    advance(50);
    ASSERT_TRUE(weighingShown());
    // Leaving by the back button in the middle of a weighing destroys the screen and ends guest
    // mode.
    screen->leftBtnClicked(nullptr);
    advance(NavigationController::kSlideMs + 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive.isNull());
    EXPECT_FALSE(ScaleLinkAccess::isGuestMode());

    // The overlay still ends at its limit even though the screen that started it has been
    // destroyed.
    advance(GuestWeighController::kScaleLoadingLimitMs);
    EXPECT_TRUE(nothingShown());
}

TEST_F(GuestWeighScreen, aMainScreenWeighingAfterThePoppedScreenKeepsItsOwnMinute)
{
    SimulatedScale* scale = silentScale();
    GuestWeighController* screen = openGuestScreen();
    scale->stepOn();
    advance(50);
    ASSERT_TRUE(weighingShown());
    screen->leftBtnClicked(nullptr);
    advance(NavigationController::kSlideMs + 50);

    // Half a minute later the main screen weighs: the guest's older limit
    // must not end that weighing.
    advance(GuestWeighController::kScaleLoadingLimitMs / 2);
    // The main screen's own weighing starts half a limit after the pop.
    mainScreenParts()->home()->theScaleBeginLoading();
    // This advance passes the guest's limit by over a second, yet the overlay stays up. A further
    // half limit then passes the main screen's own limit, and the overlay is gone.
    advance(GuestWeighController::kScaleLoadingLimitMs / 2 + 1000);
    EXPECT_TRUE(weighingShown());
    advance(GuestWeighController::kScaleLoadingLimitMs / 2);
    EXPECT_TRUE(nothingShown());
}

// The 3.5-inch screen.
class GuestWeighSmallScreen : public GuestWeighScreen {
protected:
    void SetUp() override
    {
        // The short height is set before the base SetUp so the screen is laid out for it; TearDown
        // restores the tall height after the base teardown.
        ASSERT_TRUE(DeviceScreen::setHeight(DeviceScreen::kShortHeight));
        GuestWeighScreen::SetUp();
    }
    void TearDown() override
    {
        GuestWeighScreen::TearDown();
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
};

TEST_F(GuestWeighSmallScreen, theBarSitsFivePointsHigherAndTheCardsFit)
{
    storeGuest(QStringLiteral("2"));
    SimulatedScale* scale = linkScaleOf(62.5f);
    GuestWeighController* screen = openGuestScreen(2);
    auto* bar = qobject_cast<MyCustomNavBar*>(ViewTags::viewWithTag(screen, MyCustomNavBar::kTag));
    ASSERT_NE(bar, nullptr);
    // On the short screen the bar's top sits 5 points above the screen's top. The next-step view
    // ends flush with the 480-point bottom, because QRect::bottom is one less than top plus
    // height.
    EXPECT_EQ(bar->mapTo(screen, QPoint(0, 0)).y(), -5);
    EXPECT_EQ(screen->nextStepView()->geometry().bottom() + 1, screen->height());
    EXPECT_EQ(screen->height(), 480);
    saveScreenshot(QStringLiteral("guest_weighing_480"));

    guestWeighs(screen, scale);
    // The success card, and then the error card after the stub is replaced by an error answer
    // carrying record 801, both lie fully inside the screen.
    ASSERT_NE(guestCard<ScaleSuccessAlertView>(screen), nullptr);
    EXPECT_TRUE(screen->rect().contains(guestCard<ScaleSuccessAlertView>(screen)->geometry()));
    saveScreenshot(QStringLiteral("guest_card_success_woman_480"));
    backend().replace(kGuestUploadPath, StubReply::json(abnormalAnswer(guestRecord(801, 33.3))));
    guestWeighs(screen, scale);
    ASSERT_NE(guestCard<ScaleErrorAlertView>(screen), nullptr);
    EXPECT_TRUE(screen->rect().contains(guestCard<ScaleErrorAlertView>(screen)->geometry()));
    saveScreenshot(QStringLiteral("guest_card_error_woman_480"));
}
