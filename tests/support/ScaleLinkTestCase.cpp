/*
 * Sets up a fixture for scale-link tests on a manual clock pinned to 1 June 2016 09:00, with the
 * simulated BLE central, an emptied radio, and a WeighingScreenDouble installed as the main
 * screen. TearDown undoes these steps in reverse order: the double first, then the radio, then the
 * central kind, then the base fixture. Tests add scales with addScale and link them with link,
 * which moves the clock one advertising interval so the central sees the scale, connects, then
 * moves another 100 ms for the set-up steps. MeasurementListener registers itself as a measurement
 * receiver when built and unregisters when destroyed.
 */
#include "ScaleLinkTestCase.h"

#include "PublicClasses/Bluetooth/BLElib.h"
#include "PublicClasses/Bluetooth/ScaleLinkSeams.h"
#include "PublicClasses/Bluetooth/ScaleMeasurement.h"
#include "PublicClasses/State/AppScreens.h"
#include "platform/PlatformClock.h"

void ScaleLinkTestCase::SetUp()
{
    AppTestCase::SetUp();
    // A fixed start time makes any dates derived from the clock the same on every run.
    PlatformClock::instance().setManual(true, QDateTime(QDate(2016, 6, 1), QTime(9, 0)));
    BleCentral::setConfiguredKind(BleCentral::Kind::Simulated);
    SimulatedRadio::instance().reset();
    mainScreen = std::make_unique<WeighingScreenDouble>();
    AppScreens::setMainScreen(mainScreen.get());
    // The double weighs by itself where the app's main screen weighs through its home page.
    ScaleLinkSeams::setMainScreenProvider([] { return dynamic_cast<ScaleMainScreen*>(AppScreens::mainScreen()); });
}

void ScaleLinkTestCase::TearDown()
{
    mainScreen.reset();
    SimulatedRadio::instance().reset();
    BleCentral::setConfiguredKind(std::nullopt);
    AppTestCase::TearDown();
}

void ScaleLinkTestCase::advance(qint64 ms)
{
    PlatformClock::instance().advance(ms);
}

SimulatedScale* ScaleLinkTestCase::addScale(const SimulatedScaleConfig& config)
{
    auto* scale = new SimulatedScale(config);
    SimulatedRadio::instance().addPeripheral(scale);
    return scale;
}

BlePeripheral* ScaleLinkTestCase::seen(BLElib& transport, SimulatedPeripheral* peripheral)
{
    auto* central = qobject_cast<SimulatedCentral*>(transport.centralManager());
    // Null when the transport's central is not the simulated one, or when that central has no
    // handle for the peripheral.
    return central ? central->handleFor(peripheral) : nullptr;
}

bool ScaleLinkTestCase::link(BLElib& transport, SimulatedScale* scale)
{
    // Moving the clock one advertising interval lets the scale advertise before the connect is
    // attempted.
    advance(SimulatedRadio::instance().advertisingIntervalMs());
    transport.connectPeripheral(seen(transport, scale));
    // Connect, services, characteristics, reads and subscriptions: a few hops.
    advance(100);
    // All three must hold: the link is up, the message characteristic was found, and the scale
    // reports a subscription on its own notify characteristic.
    return transport.isConnected() && transport.msgCharacteristic()
        && scale->isSubscribed(QBluetoothUuid(scale->config().notifyCharacteristic));
}

std::string ScaleLinkTestCase::hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

QByteArray ScaleLinkTestCase::bytes(const char* hexText)
{
    // QByteArray::fromHex skips characters that are not hex digits, so "64 95 0c" reads as three
    // bytes.
    return QByteArray::fromHex(QByteArray(hexText));
}

MeasurementListener::MeasurementListener()
{
    ScaleMeasurementListeners::listen(this, this);
}

MeasurementListener::~MeasurementListener()
{
    ScaleMeasurementListeners::stopListening(this);
}

QString MeasurementListener::describe(const ScaleMeasurement& measurement)
{
    return QStringList{QStringLiteral("weight:") + measurement.weightText(),
                       QStringLiteral("ZL0x1:") + measurement.impedanceTexts(0).join(QLatin1Char(',')),
                       QStringLiteral("ZL0x7:") + measurement.impedanceTexts(1).join(QLatin1Char(','))}
        .join(QStringLiteral(" | "));
}
