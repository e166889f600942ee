/*
 * Checks BLElib, the transport to the scale, against a simulated radio and scale. The fixture
 * gives BLElib a RecordingDelegate that records every callback as text or bytes. It also replaces
 * the pause between writes with a recorder, so no test sleeps. Each action is followed by advance
 * before its effects are checked. The tests cover scanning, finding the service and write
 * characteristic under two UUID sets, chunked writes, send failures, power changes, lost and
 * replaced links, and one run on the real radio.
 */
#include "PublicClasses/Bluetooth/BLElib.h"
#include "support/LogCapture.h"
#include "support/ScaleLinkTestCase.h"

#include <vector>

namespace {

// Writes down every transport event.
class RecordingDelegate : public BLElibDelegate {
public:
    void didFoundPeripheral(BlePeripheral* peripheral, const QVariantMap& advertisementData, int RSSI) override
    {
        // The line format is "name localName RSSI". A peripheral with no name gives two leading
        // spaces before its RSSI.
        found.append(QStringLiteral("%1 %2 %3")
                         .arg(peripheral->name(), advertisementData.value(QLatin1String(kBleAdvertisedLocalName)).toString())
                         .arg(RSSI));
    }
    void didConnectPeripheral(BlePeripheral* peripheral) override { events.append(QStringLiteral("connect ") + peripheral->name()); }
    void didFailToConnectPeripheral(BlePeripheral* peripheral, const QString& error) override
    {
        events.append(QStringLiteral("fail ") + peripheral->name() + QLatin1Char(' ') + error);
    }
    void didDisconnectPeripheral(BlePeripheral* peripheral) override { events.append(QStringLiteral("disconnect ") + peripheral->name()); }
    void didRecieveData(const QByteArray& data) override { received.append(data); }
    void didSendData(const QByteArray& data) override { sent.append(data); }

    QStringList found;
    QStringList events;
    QList<QByteArray> received;
    QList<QByteArray> sent;
};

SimulatedPeripheral::Service service(quint16 uuid, std::initializer_list<quint16> characteristics)
{
    // Builds one service from a UUID and its characteristic UUIDs, each characteristic starting
    // with an empty value.
    SimulatedPeripheral::Service s{QBluetoothUuid(uuid), {}};
    for (const quint16 c : characteristics)
        s.characteristics.append(SimulatedPeripheral::Characteristic{QBluetoothUuid(c), true, {}});
    return s;
}

class Transport : public ScaleLinkTestCase {
protected:
    void SetUp() override
    {
        ScaleLinkTestCase::SetUp();
        transport = std::make_unique<BLElib>();
        transport->setBLEDelegate(&delegate);
        // Requested pauses in microseconds are recorded instead of slept, so the write tests can
        // check them.
        transport->setPauseFunction([this](int microseconds) { pauses.append(microseconds); });
        advance(0); // the first power-state update
    }
    void TearDown() override
    {
        transport.reset();
        ScaleLinkTestCase::TearDown();
    }

    // Sizes of what the scale received, in order.
    static QList<qsizetype> writeSizes(const SimulatedPeripheral* peripheral)
    {
        // Only byte counts are kept, which is enough to check how writes were chunked.
        QList<qsizetype> sizes;
        for (const auto& write : peripheral->writes())
            sizes.append(write.bytes.size());
        return sizes;
    }

    RecordingDelegate delegate;
    std::unique_ptr<BLElib> transport;
    QList<int> pauses;
};

} // namespace

TEST_F(Transport, scansWithoutFilterFromPowerOnAndReportsEveryAdvertisement)
{
    addScale();
    auto* other = new SimulatedPeripheral(QString(), QStringLiteral("other"));
    other->setRssi(-80);
    SimulatedRadio::instance().addPeripheral(other);

    EXPECT_TRUE(transport->centralManager()->isScanning());
    advance(SimulatedRadio::instance().advertisingIntervalMs());
    // Scanning has no service filter, so the unnamed peripheral is reported too. After one
    // advertising interval, each peripheral appears twice.
    EXPECT_EQ(delegate.found, (QStringList{QStringLiteral("QEMV-SIM01 QEMV-SIM01 -58"), QStringLiteral("  -80"),
                                           QStringLiteral("QEMV-SIM01 QEMV-SIM01 -58"), QStringLiteral("  -80")}));
}

TEST_F(Transport, findsServiceAndWriteCharacteristicUnderEachUuidAndSubscribesEverything)
{
    struct Case {
        quint16 service;
        quint16 write;
        quint16 notify;
    };
    const std::vector<Case> cases{{0x18F0, 0x2AF1, 0x2AF0}, {0xFF12, 0xFF01, 0xFF02}, {0x18F0, 0xFF01, 0xFF02},
                                  {0xFF12, 0x2AF1, 0x2AF0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.service, 0, 16).arg(c.write, 0, 16).toStdString());
        // The radio is reset for each case, so only this case's scale is present.
        SimulatedRadio::instance().reset();
        SimulatedScaleConfig config;
        config.service = c.service;
        config.writeCharacteristic = c.write;
        config.notifyCharacteristic = c.notify;
        config.stepOnAfterMs = -1;
        SimulatedScale* scale = addScale(config);
        delegate.events.clear();

        ASSERT_TRUE(link(*transport, scale));
        EXPECT_EQ(delegate.events, QStringList{QStringLiteral("connect QEMV-SIM01")});
        EXPECT_EQ(transport->connectedService()->uuid(), QBluetoothUuid(c.service));
        EXPECT_EQ(transport->msgCharacteristic()->uuid(), QBluetoothUuid(c.write));
        EXPECT_TRUE(scale->isSubscribed(QBluetoothUuid(c.write)));
        EXPECT_TRUE(scale->isSubscribed(QBluetoothUuid(c.notify)));
        // Each of the scale's two characteristics is read once while the link is set up.
        EXPECT_EQ(scale->readCount(), 2);

        ASSERT_TRUE(transport->sendData(QByteArray("\x64\x95", 2)));
        advance(10);
        ASSERT_EQ(scale->writes().size(), 1);
        EXPECT_EQ(scale->writes().at(0).service, QBluetoothUuid(c.service));
        EXPECT_EQ(scale->writes().at(0).characteristic, QBluetoothUuid(c.write));
        // Writes go to the chosen service and characteristic without response.
        EXPECT_EQ(scale->writes().at(0).type, BlePeripheral::WriteType::WithoutResponse);
        // Disconnecting here frees the transport before the next case links again.
        transport->disconnectPeripheral(transport->connectedPeripheral());
        advance(10);
    }
}

TEST_F(Transport, theLastServiceAndCharacteristicListedWin)
{
    SimulatedScaleConfig config;
    config.stepOnAfterMs = -1;
    SimulatedScale* scale = addScale(config);
    scale->setServices({service(0x18F0, {0x2AF1, 0x2AF0}), service(0x180A, {0x2A29}),
                        service(0xFF12, {0xFF01, 0x2AF0, 0x2AF1})});
    ASSERT_TRUE(link(*transport, scale));
    // Both 0x18F0 and 0xFF12 are scale services, and the one listed later is used.
    EXPECT_EQ(transport->connectedService()->uuid(), QBluetoothUuid(quint16(0xFF12)));
    // Index 2 is 0x2AF1. Both 0xFF01 and 0x2AF1 act as write characteristics above, and the later
    // one in the list is kept.
    EXPECT_EQ(transport->msgCharacteristic(), transport->connectedService()->characteristics().at(2));
    // Only the scale service's characteristics are read.
    EXPECT_EQ(scale->readCount(), 3);

    transport->sendData(QByteArray(1, 'x'));
    advance(10);
    EXPECT_EQ(scale->writes().at(0).service, QBluetoothUuid(quint16(0xFF12)));
    EXPECT_EQ(scale->writes().at(0).characteristic, QBluetoothUuid(quint16(0x2AF1)));
}

TEST_F(Transport, peripheralWithoutTheScaleServiceStillReportsTheLink)
{
    SimulatedScale* stranger = addScale();
    stranger->setServices({service(0x180D, {0x2A37})});
    // Time is advanced first so that the scale has been seen before the connection is requested.
    advance(200);
    transport->connectPeripheral(seen(*transport, stranger));
    advance(100);
    // The connect callback still fires, although no scale service is found and nothing can be
    // written.
    EXPECT_EQ(delegate.events, QStringList{QStringLiteral("connect QEMV-SIM01")});
    EXPECT_TRUE(transport->isConnected());
    EXPECT_EQ(transport->connectedService(), nullptr);
    EXPECT_EQ(transport->msgCharacteristic(), nullptr);
}

TEST_F(Transport, valuesOfEveryCharacteristicReachTheDelegateReadsIncluded)
{
    SimulatedScaleConfig config;
    config.stepOnAfterMs = -1;
    SimulatedScale* scale = addScale(config);
    auto services = scale->services();
    services[0].characteristics[0].value = QByteArray("\x01\x02", 2); // notify characteristic
    scale->setServices(services);

    ASSERT_TRUE(link(*transport, scale));
    // The notify characteristic's value, read during linking, reaches the delegate like any
    // notification.
    EXPECT_EQ(delegate.received, QList<QByteArray>{QByteArray("\x01\x02", 2)});

    scale->notify(QBluetoothUuid(quint16(0x2AF0)), QByteArray("\x64", 1));
    scale->notify(QBluetoothUuid(quint16(0x2AF1)), QByteArray("\x95", 1));
    advance(10);
    // mid(1) skips the value from the read. Notifications from both characteristics then arrive in
    // the order they were sent.
    EXPECT_EQ(delegate.received.mid(1), (QList<QByteArray>{QByteArray("\x64", 1), QByteArray("\x95", 1)}));
}

TEST_F(Transport, writesGoOutInChunksOfTwentyWithAPauseAfterEveryThirdWriteAcrossCalls)
{
    SimulatedScaleConfig config;
    config.stepOnAfterMs = -1;
    SimulatedScale* scale = addScale(config);
    ASSERT_TRUE(link(*transport, scale));

    QByteArray block(45, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i);
    ASSERT_TRUE(transport->sendData(block));
    // 45 bytes make three writes (20, 20, 5). The third write brings one 20000 µs pause and resets
    // the counter to 0.
    EXPECT_EQ(pauses, QList<int>{20000});
    EXPECT_EQ(transport->txDelayCounter(), 0);
    advance(10);
    EXPECT_EQ(writeSizes(scale), (QList<qsizetype>{20, 20, 5}));
    QByteArray joined;
    for (const auto& write : scale->writes())
        joined += write.bytes;
    EXPECT_EQ(joined, block);

    // Three 16-byte frames: one write each, the pause inside the third call.
    pauses.clear();
    const QByteArray frame(16, '\x11');
    transport->sendData(frame);
    transport->sendData(frame);
    EXPECT_TRUE(pauses.isEmpty());
    // The write counter carries across calls: after two single-write calls it stands at 2, so the
    // third call's write brings the pause.
    EXPECT_EQ(transport->txDelayCounter(), 2);
    transport->sendData(frame);
    EXPECT_EQ(pauses, QList<int>{20000});

    // An empty block writes nothing and still succeeds.
    EXPECT_TRUE(transport->sendData(QByteArray("")));
    advance(10);
    EXPECT_EQ(writeSizes(scale), (QList<qsizetype>{20, 20, 5, 16, 16, 16}));
}

TEST_F(Transport, sendFailuresSayWhatWasMissingAndWriteNothing)
{
    SimulatedScaleConfig config;
    config.stepOnAfterMs = -1;
    SimulatedScale* scale = addScale(config);
    LogCapture log;

    // Missing data is reported before the missing peripheral, as the expected log order below
    // shows.
    EXPECT_FALSE(transport->sendData(QByteArray()));
    EXPECT_FALSE(transport->sendData(QByteArray("\x64", 1)));

    advance(200);
    transport->connectPeripheral(seen(*transport, scale));
    // Linked, services found, characteristics not yet.
    for (int ms = 0; ms < 100 && delegate.events.isEmpty(); ++ms)
        advance(1);
    EXPECT_TRUE(transport->isConnected());
    EXPECT_FALSE(transport->sendData(QByteArray("\x64", 1)));
    advance(100);
    EXPECT_TRUE(scale->writes().isEmpty());

    const QStringList expected{QStringLiteral("Sending Failed! Reason: Data was not available."),
                               QStringLiteral("Sending Failed! Reason: Peripheral was not available."),
                               QStringLiteral("Sending Failed! Reason: Characteristic was not available.")};
    QStringList failures;
    // Other transport logging goes into the same capture, so only send failures are compared.
    for (const QString& line : log.lines()) {
        if (line.startsWith(QLatin1String("Sending Failed!")))
            failures.append(line);
    }
    EXPECT_EQ(failures, expected);
}

TEST_F(Transport, powerOffForgetsTheScaleSilentlyAndPowerOnScansAgain)
{
    SimulatedScaleConfig config;
    config.stepOnAfterMs = -1;
    SimulatedScale* scale = addScale(config);
    ASSERT_TRUE(link(*transport, scale));
    LogCapture log;
    delegate.events.clear();

    // Power loss clears the link, service and characteristic, and stops scanning. No disconnect
    // callback reaches the delegate.
    SimulatedRadio::instance().setPowerState(BlePowerState::PoweredOff);
    advance(10);
    EXPECT_FALSE(transport->isConnected());
    EXPECT_EQ(transport->connectedService(), nullptr);
    EXPECT_EQ(transport->msgCharacteristic(), nullptr);
    EXPECT_FALSE(transport->centralManager()->isScanning());
    EXPECT_TRUE(delegate.events.isEmpty());
    EXPECT_FALSE(scale->isConnected());

    // The scan is requested while the radio is off. The checks below show it running once power
    // returns.
    transport->startScanningForUUIDString(QStringLiteral("18F0"));
    delegate.found.clear();
    SimulatedRadio::instance().setPowerState(BlePowerState::PoweredOn);
    advance(SimulatedRadio::instance().advertisingIntervalMs());
    EXPECT_TRUE(transport->centralManager()->isScanning());
    EXPECT_FALSE(delegate.found.isEmpty());
    EXPECT_FALSE(transport->isConnected());

    // Each power state is logged once.
    EXPECT_EQ(log.count(QStringLiteral("CBCentralManagerStatePoweredOff")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Faile to open the bluetooth\n")), 1);
    EXPECT_EQ(log.count(QStringLiteral("CBCentralManagerStatePoweredOn")), 1);

    // Resetting forgets as well.
    ASSERT_TRUE(link(*transport, scale));
    // The Resetting state drops the link just as power-off does.
    SimulatedRadio::instance().setPowerState(BlePowerState::Resetting);
    advance(10);
    EXPECT_FALSE(transport->isConnected());
}

TEST_F(Transport, failedAndLostLinksAreReportedAndLogged)
{
    SimulatedScaleConfig config;
    config.stepOnAfterMs = -1;
    SimulatedScale* scale = addScale(config);
    LogCapture log;

    // A scale that refuses connections produces the fail callback, with the radio's error text.
    scale->setAcceptsConnections(false);
    advance(200);
    transport->connectPeripheral(seen(*transport, scale));
    advance(100);
    EXPECT_FALSE(transport->isConnected());

    scale->setAcceptsConnections(true);
    transport->connectPeripheral(seen(*transport, scale));
    advance(100);
    ASSERT_TRUE(transport->isConnected());
    scale->dropLinks();
    advance(10);
    EXPECT_FALSE(transport->isConnected());
    // Callbacks arrive in order: the failed attempt, the later connect, then the disconnect when
    // the scale drops the link.
    EXPECT_EQ(delegate.events, (QStringList{QStringLiteral("fail QEMV-SIM01 The connection failed."),
                                            QStringLiteral("connect QEMV-SIM01"), QStringLiteral("disconnect QEMV-SIM01")}));
    EXPECT_EQ(log.count(QStringLiteral("Attempted connection to peripheral QEMV-SIM01 failed: The connection failed.")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Disconnect with peripheral: QEMV-SIM01")), 1);
}

TEST_F(Transport, aNewLinkReplacesTheHeldOneAndTheOldOneGoingLeavesItAlone)
{
    SimulatedScaleConfig first;
    first.stepOnAfterMs = -1;
    SimulatedScaleConfig second = first;
    second.name = QStringLiteral("QEMV-SIM02");
    second.identifier = QStringLiteral("second");
    SimulatedScale* a = addScale(first);
    SimulatedScale* b = addScale(second);
    ASSERT_TRUE(link(*transport, a));
    // Linking to b replaces a as the held peripheral, even though a's radio link stays up.
    ASSERT_TRUE(link(*transport, b));
    EXPECT_EQ(transport->connectedPeripheral()->name(), QStringLiteral("QEMV-SIM02"));
    EXPECT_TRUE(a->isConnected());

    // The forgotten peripheral is still linked, but no longer heard.
    delegate.received.clear();
    a->notify(QBluetoothUuid(quint16(0x2AF0)), QByteArray("\x64", 1));
    advance(10);
    EXPECT_TRUE(delegate.received.isEmpty());

    // a's link going down leaves the transport connected to b. Writes keep going to b only.
    a->dropLinks();
    advance(10);
    EXPECT_TRUE(transport->isConnected());
    EXPECT_EQ(transport->connectedPeripheral()->name(), QStringLiteral("QEMV-SIM02"));
    EXPECT_TRUE(transport->sendData(QByteArray(1, 'x')));
    advance(10);
    EXPECT_EQ(b->writes().size(), 1);
    EXPECT_TRUE(a->writes().isEmpty());
}

// On this machine the real radio has no adapter: the transport must come up
// and say so rather than fail.
using RealRadio = ScaleLinkTestCase;

TEST_F(RealRadio, transportWithoutAnAdapterStartsAndReportsItOff)
{
    // The real radio kind is set before BLElib is built, so this transport uses the machine's
    // radio.
    BleCentral::setConfiguredKind(BleCentral::Kind::Real);
    LogCapture log;
    BLElib transport;
    advance(0);
    if (transport.centralManager()->state() == BlePowerState::PoweredOn)
        GTEST_SKIP() << "this machine has a powered Bluetooth adapter";
    transport.startScanningForUUIDString();
    EXPECT_FALSE(transport.isConnected());
    EXPECT_FALSE(transport.sendData(QByteArray(1, 'x')));
    EXPECT_EQ(log.count(QStringLiteral("Init a central!")), 1);
    // Which of the two states is logged depends on the machine, but exactly one of them appears
    // once.
    EXPECT_EQ(log.count(QStringLiteral("CBCentralManagerStatePoweredOff"))
                  + log.count(QStringLiteral("CBCentralManagerStateUnsupported")),
              1);
    EXPECT_EQ(log.count(QStringLiteral("Faile to open the bluetooth\n")), 1);
}
