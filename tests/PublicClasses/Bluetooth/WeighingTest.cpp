/*
 * Runs whole weighings through BLEModel, its transport and a simulated scale, with time moved by
 * advance(). After the link, the scale's profile request is answered with the current user's
 * stored profile. The two measurement frames then become one record for the listeners, and the
 * app's result frame reaches the scale. Further tests cover result frames from a value, from the
 * store or from nothing, and a link or radio lost mid-weighing leaving nothing held. Others cover
 * which listeners and screens are reached, whom the profile request is answered for, and a run on
 * the real event loop.
 */
#include "PublicClasses/Bluetooth/BLEModel.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/PlatformClock.h"
#include "support/ScaleLinkTestCase.h"

#include <QTest>

#include <vector>

// A whole weighing through the codec, the transport and the simulated scale.

namespace {

// The frame for the profile SetUp stores, with the age taken for 2016. QByteArray::fromHex skips
// the space inside.
const QByteArray kExampleProfileFrame = QByteArray::fromHex("64950C0200000000000000 87AC011FCA");
const QString kExampleRecord = QStringLiteral(
    "weight:62.500000 | ZL0x1:480.500000,470.250000,455.000000,430.750000,420.000000"
    " | ZL0x7:410.500000,400.000000,395.250000,380.000000,375.500000");

class Weighing : public ScaleLinkTestCase {
protected:
    // Stores a profile and makes its user the current one before the model is built, so each test
    // starts with a profile to answer with.
    void SetUp() override
    {
        ScaleLinkTestCase::SetUp();
        UserInfoDetailModel profile;
        profile.setUser_id(QStringLiteral("1234567"));
        profile.setUser_stature(QStringLiteral("172"));
        profile.setUser_gender(QStringLiteral("2"));
        profile.setUser_birthDay(QStringLiteral("1985-06-15"));
        CoreDataManager::manager()->addIntoDataSource(profile);
        Session::instance()->setCurrentID(QStringLiteral("1234567"));
        model = std::make_unique<BLEModel>();
        advance(0);
    }
    void TearDown() override
    {
        // The model is released before the base teardown runs, while what the base set up still
        // exists.
        model.reset();
        ScaleLinkTestCase::TearDown();
    }

    // A scale that never steps on by itself. Tests using it call stepOn() when they want the
    // weighing.
    static SimulatedScaleConfig quietScale()
    {
        SimulatedScaleConfig config;
        config.stepOnAfterMs = -1;
        return config;
    }

    std::unique_ptr<BLEModel> model;
};

} // namespace

TEST_F(Weighing, scaleGetsTheStoredProfileAndTheMeasurementIsPosted)
{
    // The second case differs in every link detail at once: service and characteristic ids,
    // one-byte chunks, marker 0x07 and other values.
    SimulatedScaleConfig other;
    other.service = 0xFF12;
    other.writeCharacteristic = 0xFF01;
    other.notifyCharacteristic = 0xFF02;
    other.chunkSize = 1;
    other.firstMarker = 0x07;
    other.weight = 80.25f;
    other.impedances = {500.0f, 501.5f, 502.0f, 503.5f, 504.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    struct Case {
        const char* name;
        SimulatedScaleConfig config;
        QString record;
    };
    const std::vector<Case> cases{
        {"the worked example", SimulatedScaleConfig(), kExampleRecord},
        {"other UUIDs, bytes one by one, marker 7", other,
         QStringLiteral("weight:80.250000 | ZL0x1:500.000000,501.500000,502.000000,503.500000,504.000000"
                        " | ZL0x7:1.000000,2.000000,3.000000,4.000000,5.000000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedRadio::instance().reset();
        SimulatedScale* scale = addScale(c.config);
        MeasurementListener listener;
        ASSERT_TRUE(link(*model->bleManager(), scale));

        // Just past the step-on, the profile request must already be answered with exactly one
        // frame, with the scale measuring and nothing posted yet.
        advance(c.config.stepOnAfterMs + 50);
        ASSERT_EQ(scale->receivedFrames().size(), 1);
        EXPECT_EQ(hex(scale->receivedFrames().at(0)), hex(kExampleProfileFrame));
        EXPECT_EQ(scale->phase(), SimulatedScale::Phase::Measuring);
        EXPECT_TRUE(listener.records.isEmpty());

        // 62 is two 31-byte frames. With one-byte chunks each byte waits a chunk interval, so this
        // covers the slowest case.
        advance(c.config.measuringMs + 62 * c.config.chunkIntervalMs + 50);
        EXPECT_EQ(listener.records, QStringList{c.record});

        // The app answers with the body-fat rate the backend computed.
        model->sendDataToScaleValue(23.5f);
        advance(10);
        // 23.5 goes out as 23.51, with the hundredth added; the scale shows that and goes idle.
        EXPECT_EQ(hex(scale->receivedFrames().last()), hex(QByteArray::fromHex("649505177B14BC4171")));
        EXPECT_EQ(scale->shownResult(), 23.51f);
        EXPECT_EQ(scale->phase(), SimulatedScale::Phase::Idle);
        // Disconnecting ends the case so that the next one links afresh.
        model->bleManager()->disconnectPeripheral(model->bleManager()->connectedPeripheral());
        advance(10);
    }
}

TEST_F(Weighing, resultFramesFromAValueTheStoreOrNothing)
{
    SimulatedScale* scale = addScale(quietScale());
    ASSERT_TRUE(link(*model->bleManager(), scale));
    UserBodyTestInfoModel result;
    result.setUser_id(QStringLiteral("1234567"));
    result.setUser_bodyfatrate(QStringLiteral("23.5"));
    CoreDataManager::manager()->addTestDataIntoDataSourve(result);

    // Four frames in order: the null result, 25.0 sent as 25.01, the stored body-fat rate 23.5
    // sent as 23.51, and 0.01, zero plus the hundredth, for a user with nothing stored.
    model->sendDataToScaleNull();
    model->sendDataToScaleValue(25.0f);
    model->sendDataToScale();
    Session::instance()->setCurrentID(QStringLiteral("42")); // nothing stored
    model->sendDataToScale();
    // All four are queued before time moves, and the scale must still receive each of them in
    // order.
    advance(10);

    const QList<QByteArray>& frames = scale->receivedFrames();
    ASSERT_EQ(frames.size(), 4);
    EXPECT_EQ(hex(frames.at(0)), hex(QByteArray::fromHex("6495051700000000E3")));
    EXPECT_EQ(hex(frames.at(1).mid(4, 4)), hex(BLEModel::floatToData(25.01f)));
    EXPECT_EQ(hex(frames.at(2)), hex(QByteArray::fromHex("649505177B14BC4171")));
    EXPECT_EQ(hex(frames.at(3).mid(4, 4)), hex(BLEModel::floatToData(0.01f)));
}

TEST_F(Weighing, aWeighingCutShortLeavesNothingForTheNextOne)
{
    SimulatedScale* scale = addScale(quietScale());
    SimulatedScaleConfig interrupted;
    interrupted.impedances = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
    MeasurementListener listener;
    ASSERT_TRUE(link(*model->bleManager(), scale));

    // Half a weighing and half a profile request, then the link drops.
    scale->sendInChunks(SimulatedScale(interrupted).measurementFrame(0));
    scale->sendInChunks(QByteArray::fromHex("6495"));
    advance(100);
    EXPECT_FALSE(model->firstStr().isEmpty());
    EXPECT_EQ(hex(model->receiveData()), hex(QByteArray::fromHex("6495")));
    // Dropping the link must clear the first extract and both receive buffers.
    scale->dropLinks();
    advance(10);
    EXPECT_TRUE(model->firstStr().isEmpty());
    EXPECT_TRUE(model->receiveData().isEmpty());
    EXPECT_TRUE(model->receiveDataNew().isEmpty());

    // The next weighing must give exactly the worked example, with nothing of the interrupted
    // impedances mixed in, and the scale's first received frame must be the profile answer.
    ASSERT_TRUE(link(*model->bleManager(), scale));
    scale->stepOn();
    advance(2000);
    EXPECT_EQ(listener.records, QStringList{kExampleRecord});
    ASSERT_FALSE(scale->receivedFrames().isEmpty());
    EXPECT_EQ(hex(scale->receivedFrames().at(0)), hex(kExampleProfileFrame));
}

TEST_F(Weighing, linkLostWithTheRadioStartsTheNextLinkClean)
{
    SimulatedScale* scale = addScale(quietScale());
    MeasurementListener listener;
    ASSERT_TRUE(link(*model->bleManager(), scale));
    scale->sendInChunks(scale->measurementFrame(0));
    advance(100);
    // Powering the radio off and on mid-weighing, rather than dropping the link, must also leave
    // nothing held.
    SimulatedRadio::instance().setPowerState(BlePowerState::PoweredOff);
    advance(10);
    SimulatedRadio::instance().setPowerState(BlePowerState::PoweredOn);
    advance(10);

    ASSERT_TRUE(link(*model->bleManager(), scale));
    EXPECT_TRUE(model->receiveDataNew().isEmpty());
    scale->stepOn();
    advance(2000);
    // Exactly one record, so the half weighing before the power cycle produced none.
    EXPECT_EQ(listener.records, QStringList{kExampleRecord});
}

namespace {
// A screen's road that goes before its screen does.
class ShortLivedRoad : public QObject, public ScaleMeasurementReceiver {
public:
    // Counts deliveries, so a test can see which of two receivers got the measurement.
    void scaleMeasured(const ScaleMeasurement&) override { ++measured; }
    int measured = 0;
};
} // namespace

// A measurement goes to each screen listening when it arrives, and to none
// that stopped, went, or whose road went.
TEST_F(Weighing, theMeasurementGoesOnlyToTheScreensListeningNow)
{
    SimulatedScale* scale = addScale(quietScale());
    ASSERT_TRUE(link(*model->bleManager(), scale));
    MeasurementListener first;
    MeasurementListener stopped;
    // Removed from the listeners before the weighing, so it must get nothing.
    ScaleMeasurementListeners::stopListening(&stopped);
    // Destroyed before the weighing; only its address is kept, to check that it is no longer
    // listed.
    auto gone = std::make_unique<MeasurementListener>();
    const QObject* goneOwner = gone.get();
    gone.reset();
    QObject owner;
    // The receiver is destroyed while its owner stays, so the owner is still listed and the
    // weighing must complete with it listed.
    auto road = std::make_unique<ShortLivedRoad>();
    ScaleMeasurementListeners::listen(&owner, road.get());
    road.reset();
    EXPECT_TRUE(ScaleMeasurementListeners::isListening(&owner));
    // Listening again replaces the receiver.
    ShortLivedRoad earlier;
    ShortLivedRoad replaced;
    QObject again;
    // Two listens for the same owner; only the second receiver is counted below.
    ScaleMeasurementListeners::listen(&again, &earlier);
    ScaleMeasurementListeners::listen(&again, &replaced);
    MeasurementListener last;

    scale->stepOn();
    advance(2000);
    EXPECT_EQ(first.records, QStringList{kExampleRecord});
    EXPECT_EQ(last.records, QStringList{kExampleRecord});
    EXPECT_TRUE(stopped.records.isEmpty());
    EXPECT_FALSE(ScaleMeasurementListeners::isListening(goneOwner));
    EXPECT_EQ(earlier.measured, 0);
    EXPECT_EQ(replaced.measured, 1);
    // owner and again are locals, so they are taken off the listeners before the test ends.
    ScaleMeasurementListeners::stopListening(&owner);
    ScaleMeasurementListeners::stopListening(&again);
}

// Local runs use the simulated scale on the event loop rather than manual time.
TEST_F(Weighing, completesOnTheEventLoopToo)
{
    // Real time instead of advance(). Every wait is a bounded qWaitFor, and the scale steps on and
    // measures after 50 ms each.
    PlatformClock::instance().setManual(false);
    SimulatedScaleConfig quick;
    quick.stepOnAfterMs = 50;
    quick.measuringMs = 50;
    SimulatedScale* scale = addScale(quick);
    MeasurementListener listener;
    BLElib* transport = model->bleManager();
    // Scanning, discovery and connection are driven by hand here rather than through link().
    ASSERT_TRUE(QTest::qWaitFor([&] { return transport->centralManager()->isScanning(); }, 5000));
    BlePeripheral* peripheral = nullptr;
    QObject::connect(transport->centralManager(), &BleCentral::peripheralDiscovered,
                     [&peripheral](BlePeripheral* p) { peripheral = p; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return peripheral != nullptr; }, 5000));
    transport->connectPeripheral(peripheral);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !listener.records.isEmpty(); }, 10000));
    EXPECT_EQ(listener.records, QStringList{kExampleRecord});
    // The age byte follows today's year here.
    EXPECT_EQ(hex(scale->receivedFrames().value(0).left(14)), hex(kExampleProfileFrame.left(14)));
}

namespace {
// A guest weighing screen as the link sees it.
class GuestScreenDouble : public QObject, public ScaleWeighingScreen {
public:
    // Counts how often the link says a weighing began, and offers no image view.
    void theScaleBeginLoading() override { ++weighingsBegun; }
    ImageView* playMudictImageView() const override { return nullptr; }
    int weighingsBegun = 0;
};
} // namespace

// Who the scale's profile request is answered for, and who is told that the
// weighing began.
TEST_F(Weighing, profileRequestIsAnsweredOnlyWhereTheMainScreenAllowsAndForTheWeighedUser)
{
    UserInfoDetailModel guestProfile;
    guestProfile.setUser_id(QStringLiteral("0"));
    guestProfile.setUser_stature(QStringLiteral("180"));
    guestProfile.setUser_gender(QStringLiteral("1"));
    guestProfile.setUser_birthDay(QStringLiteral("1990-01-01"));
    CoreDataManager::manager()->addIntoDataSource(guestProfile);
    // Built for 2016, the year the full-frame comparisons here expect. The empty frame is what
    // goes out when the current user has no stored profile.
    const QByteArray guestFrame = BLEModel::profileFrame(guestProfile, 2016);
    const QByteArray emptyFrame = BLEModel::profileFrame(std::nullopt, 2016);

    // User answers for the current user. Guest sets guest mode with a live guest screen.
    // GuestScreenGone sets guest mode and then destroys the screen.
    enum class Mode { User, Guest, GuestScreenGone };
    struct Case {
        const char* name;
        qint32 canScale;
        Mode mode;
        QString currentID;
        QByteArray frame; // empty: not answered
        int mainBegun;
        int guestBegun;
    };
    // canScale is the main screen's answer; with 0 nothing is sent and the scale keeps awaiting a
    // profile. Otherwise the frame follows the mode and the current user, and the guest screen is
    // told the weighing began only while guest mode and that screen both last.
    const std::vector<Case> cases{
        {"another tab in front", 0, Mode::User, QStringLiteral("1234567"), QByteArray(), 0, 0},
        {"user mode", 1, Mode::User, QStringLiteral("1234567"), kExampleProfileFrame, 1, 0},
        {"guest mode", 1, Mode::Guest, QStringLiteral("1234567"), guestFrame, 0, 1},
        {"guest screen gone, guest mode left on", 1, Mode::GuestScreenGone, QStringLiteral("1234567"),
         kExampleProfileFrame, 1, 0},
        {"no stored profile", 1, Mode::User, QStringLiteral("555"), emptyFrame, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedRadio::instance().reset();
        // A fresh model for each case, so one case's guest mode does not carry into the next.
        model = std::make_unique<BLEModel>();
        advance(0);
        SimulatedScale* scale = addScale(quietScale());
        ASSERT_TRUE(link(*model->bleManager(), scale));
        mainScreen->answers = c.canScale;
        mainScreen->weighingsBegun = 0;
        Session::instance()->setCurrentID(c.currentID);
        auto guest = std::make_unique<GuestScreenDouble>();
        if (c.mode != Mode::User) {
            model->setIsVistorTest(true);
            model->setVistorObject(guest.get());
        }
        if (c.mode == Mode::GuestScreenGone) {
            // Destroying the guest screen turns guest mode off, so the request is answered for the
            // current user.
            guest.reset();
            EXPECT_FALSE(model->isVistorTest());
        }

        scale->stepOn();
        advance(50);
        if (c.frame.isEmpty()) {
            EXPECT_TRUE(scale->receivedFrames().isEmpty());
            EXPECT_EQ(scale->phase(), SimulatedScale::Phase::AwaitingProfile);
        } else {
            ASSERT_EQ(scale->receivedFrames().size(), 1);
            EXPECT_EQ(hex(scale->receivedFrames().at(0)), hex(c.frame));
        }
        EXPECT_EQ(mainScreen->weighingsBegun, c.mainBegun);
        // guest is null in the GuestScreenGone case, so its count is checked only where it still
        // exists.
        if (guest) {
            EXPECT_EQ(guest->weighingsBegun, c.guestBegun);
        }
    }
}

TEST_F(Weighing, withoutAMainScreenNothingIsAnsweredAndAFailedSendStillStartsTheWeighing)
{
    // With no main screen, no screen is told that the weighing began.
    AppScreens::setMainScreen(nullptr);
    model->sendUserMsg();
    EXPECT_EQ(mainScreen->weighingsBegun, 0);

    // No link: the frame goes nowhere, yet the screen shows the weighing.
    AppScreens::setMainScreen(mainScreen.get());
    model->sendUserMsg();
    EXPECT_EQ(mainScreen->weighingsBegun, 1);
}
