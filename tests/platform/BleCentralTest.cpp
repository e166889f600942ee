/*
 * Checks how the Bluetooth central is chosen and how the simulated scale behaves. An explicit
 * setting wins over the environment variable; the real radio must start even without an adapter. A
 * SimulatedScale, driven through a bare SimulatedCentral, must ask for a profile, accept only a
 * well-formed one and then send measurement frames in chunks. Time moves only through advance(),
 * so each step that waits on the simulation is followed by one.
 */
#include "PublicClasses/Bluetooth/SimulatedScale.h"
#include "platform/BleCentral.h"
#include "support/ScaleLinkTestCase.h"

#include <memory>
#include <vector>

namespace {

using BluetoothCentral = ScaleLinkTestCase;

// Sets the kind variable for one scope, or removes it when given null. It always removes it on
// destruction, so no case leaks into the next or into later tests.
struct EnvironmentValue {
    explicit EnvironmentValue(const char* value)
    {
        if (value)
            qputenv(BleCentral::kKindVariable, value);
        else
            qunsetenv(BleCentral::kKindVariable);
    }
    ~EnvironmentValue() { qunsetenv(BleCentral::kKindVariable); }
};

} // namespace

TEST_F(BluetoothCentral, theSettingPicksTheRadio)
{
    // Clears any explicit kind so only the environment decides in the loop. The cases show that
    // unset and unknown values fall back to Real, and that a value is matched after trimming and
    // regardless of case.
    BleCentral::setConfiguredKind(std::nullopt);
    const std::vector<std::pair<const char*, BleCentral::Kind>> cases{
        {nullptr, BleCentral::Kind::Real},          {"real", BleCentral::Kind::Real},
        {"simulated", BleCentral::Kind::Simulated}, {" Simulated ", BleCentral::Kind::Simulated},
        {"bogus", BleCentral::Kind::Real},
    };
    for (const auto& [value, kind] : cases) {
        EnvironmentValue environment(value);
        EXPECT_EQ(BleCentral::configuredKind(), kind) << (value ? value : "(unset)");
    }
    // With the variable saying real, the explicit Simulated setting must still win, so create()
    // returns a SimulatedCentral.
    EnvironmentValue environment("real");
    BleCentral::setConfiguredKind(BleCentral::Kind::Simulated);
    std::unique_ptr<BleCentral> central(BleCentral::create());
    EXPECT_NE(qobject_cast<SimulatedCentral*>(central.get()), nullptr);
}

// This machine has no Bluetooth adapter: the real radio must still start,
// and read as off (or unsupported) instead of failing.
TEST_F(BluetoothCentral, realRadioWithoutAnAdapterReadsAsOff)
{
    std::unique_ptr<BleCentral> central(BleCentral::create(BleCentral::Kind::Real));
    QList<BlePowerState> updates;
    QObject::connect(central.get(), &BleCentral::stateUpdated, [&updates](BlePowerState s) { updates.append(s); });
    EXPECT_EQ(central->state(), BlePowerState::Unknown);
    // The state is only settled once the event loop runs: exactly one stateUpdated is expected at
    // time zero.
    advance(0);
    ASSERT_EQ(updates.size(), 1);
    if (central->state() == BlePowerState::PoweredOn)
        GTEST_SKIP() << "this machine has a powered Bluetooth adapter";
    EXPECT_TRUE(central->state() == BlePowerState::PoweredOff || central->state() == BlePowerState::Unsupported);
    central->scanForPeripherals();
    EXPECT_FALSE(central->isScanning());
}

TEST_F(BluetoothCentral, simulatedScaleSendsTheProtocolsFrames)
{
    SimulatedScale scale;
    EXPECT_EQ(hex(SimulatedScale::profileRequest()), hex(bytes("6495020200f1")));
    EXPECT_EQ(hex(scale.measurementFrame(0)),
              hex(bytes("64951b0804000000000200 40f0430020eb430080e3430060d7430000d243da")));
    EXPECT_EQ(hex(scale.measurementFrame(1)),
              hex(bytes("64951b080400007a42020040cd430000c84300a0c5430000be4300c0bb437a")));
    EXPECT_TRUE(scale.name().startsWith(QLatin1String("QEMV")));
}

// The scale's side, driven by a bare central: it asks once stepped on,
// measures only after a well-formed profile frame, and sends 20-byte chunks.
TEST_F(BluetoothCentral, simulatedScaleWeighsOnlyAfterAWellFormedProfile)
{
    // Stepped on at 500 ms, the scale has connected, been subscribed and sent its profile request
    // by the 600 ms advanced below.
    SimulatedScaleConfig config;
    config.stepOnAfterMs = 500;
    SimulatedScale* scale = addScale(config);
    SimulatedCentral central;
    advance(0);
    BlePeripheral* peripheral = central.handleFor(scale);
    QList<QByteArray> chunks;
    BleCharacteristic* write = nullptr;
    QObject::connect(&central, &BleCentral::peripheralConnected, [](BlePeripheral* p) { p->discoverServices(); });
    QObject::connect(peripheral, &BlePeripheral::servicesDiscovered,
                     [peripheral] { peripheral->discoverCharacteristics(peripheral->services().at(0)); });
    QObject::connect(peripheral, &BlePeripheral::characteristicsDiscovered, [&](BleService* service) {
        for (BleCharacteristic* c : service->characteristics()) {
            peripheral->setNotifyValue(true, c);
            // Every characteristic is subscribed so all frames land in chunks. The one with 16-bit
            // UUID 0x2AF1 is kept for writing profiles.
            if (c->uuid() == QBluetoothUuid(quint16(0x2AF1)))
                write = c;
        }
    });
    QObject::connect(peripheral, &BlePeripheral::valueUpdated,
                     [&chunks](BleCharacteristic* c) { chunks.append(c->value()); });
    central.connectPeripheral(peripheral);
    advance(600);
    ASSERT_NE(write, nullptr);
    ASSERT_EQ(chunks, QList<QByteArray>{SimulatedScale::profileRequest()});
    EXPECT_EQ(scale->phase(), SimulatedScale::Phase::AwaitingProfile);

    // A profile with a wrong check byte is not taken; a good one, in two writes, is.
    QByteArray profile = bytes("64950c020000000000000087ac011fca");
    QByteArray broken = profile;
    // Zeroes the last of the 16 bytes, the check byte.
    broken[15] = 0;
    peripheral->writeValue(broken, write, BlePeripheral::WriteType::WithoutResponse);
    advance(2000);
    EXPECT_EQ(scale->phase(), SimulatedScale::Phase::AwaitingProfile);
    peripheral->writeValue(profile.left(5), write, BlePeripheral::WriteType::WithoutResponse);
    peripheral->writeValue(profile.mid(5), write, BlePeripheral::WriteType::WithoutResponse);
    advance(2000);
    EXPECT_EQ(scale->receivedFrames(), QList<QByteArray>{profile});
    // Each 31-byte measurement frame comes as a 20-byte chunk then an 11-byte one. The three
    // writes are the broken profile and the two halves of the good one.
    QList<qsizetype> sizes;
    for (const QByteArray& chunk : chunks.mid(1))
        sizes.append(chunk.size());
    EXPECT_EQ(sizes, (QList<qsizetype>{20, 11, 20, 11}));
    EXPECT_EQ(chunks.mid(1, 2).join(), scale->measurementFrame(0));
    EXPECT_EQ(scale->writes().size(), 3);
}
