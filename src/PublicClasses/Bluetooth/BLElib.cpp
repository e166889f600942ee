/*
 * Drives the Bluetooth LE central that talks to the scale. The central's signals, wired in the
 * constructor, lead to the handlers here. A newly connected peripheral gets its own signal
 * connections and a service discovery. The scale service then leads to characteristic discovery,
 * where each characteristic is read and subscribed. Received values and confirmed writes are
 * logged and handed to the delegate. The held peripheral, service and write characteristic are
 * guarded pointers that clearDevices drops together. Power-off or reset drops them, and power-on
 * starts a scan.
 */
#include "PublicClasses/Bluetooth/BLElib.h"

#include "platform/LogCategories.h"

#include <QThread>

namespace {

// Bytes as the logs show them: <64950c02 00000000> (groups of four bytes).
QString describe(const QByteArray& data)
{
    // Hex gives two characters per byte, so steps of 8 make groups of four bytes: six bytes become
    // "<64950c02 0000>", and empty data gives "<>".
    const QByteArray hex = data.toHex();
    QString text = QStringLiteral("<");
    for (qsizetype i = 0; i < hex.size(); i += 8) {
        if (i)
            text += QLatin1Char(' ');
        text += QString::fromLatin1(hex.mid(i, 8));
    }
    return text + QLatin1Char('>');
}

QString stateName(BlePowerState state)
{
    // Unknown, and any value the switch does not list, falls through to the unknown name after the
    // switch.
    switch (state) {
    case BlePowerState::PoweredOn:
        return QStringLiteral("CBCentralManagerStatePoweredOn");
    case BlePowerState::PoweredOff:
        return QStringLiteral("CBCentralManagerStatePoweredOff");
    case BlePowerState::Resetting:
        return QStringLiteral("CBCentralManagerStateResetting");
    case BlePowerState::Unauthorized:
        return QStringLiteral("CBCentralManagerStateUnauthorized");
    case BlePowerState::Unsupported:
        return QStringLiteral("CBCentralManagerStateUnsupported");
    case BlePowerState::Unknown:
        break;
    }
    return QStringLiteral("CBCentralManagerStateUnknown");
}

void log(const QString& text)
{
    qCInfo(lcBle).noquote() << text;
}

} // namespace

// The default pause blocks the calling thread for the given microseconds. Discoveries are
// forwarded only while a delegate is set, since a null delegate is allowed.
BLElib::BLElib(QObject* parent)
    : QObject(parent)
    , m_pause([](int microseconds) { QThread::usleep(ulong(microseconds)); })
{
    m_centralManager = BleCentral::create(this);
    connect(m_centralManager, &BleCentral::stateUpdated, this, &BLElib::centralStateUpdated);
    connect(m_centralManager, &BleCentral::peripheralDiscovered, this,
            [this](BlePeripheral* peripheral, const QVariantMap& advertisementData, int rssi) {
                if (m_BLEDelegate)
                    m_BLEDelegate->didFoundPeripheral(peripheral, advertisementData, rssi);
            });
    connect(m_centralManager, &BleCentral::peripheralConnected, this, &BLElib::peripheralConnected);
    connect(m_centralManager, &BleCentral::peripheralConnectFailed, this, &BLElib::peripheralConnectFailed);
    connect(m_centralManager, &BleCentral::peripheralDisconnected, this,
            [this](BlePeripheral* peripheral) { peripheralDisconnected(peripheral); });
    log(QStringLiteral("Init a central!"));
}

BLElib::~BLElib()
{
    // Nothing may reach the delegate while the central goes down.
    m_BLEDelegate = nullptr;
}

bool BLElib::isScaleService(const QBluetoothUuid& uuid)
{
    // Each 16-bit value is widened to a full Bluetooth UUID before comparing, so a service given
    // in its long form also matches.
    return uuid == QBluetoothUuid(quint16(0x18F0)) || uuid == QBluetoothUuid(quint16(0xFF12));
}

bool BLElib::isWriteCharacteristic(const QBluetoothUuid& uuid)
{
    return uuid == QBluetoothUuid(quint16(0x2AF1)) || uuid == QBluetoothUuid(quint16(0xFF01));
}

void BLElib::setPauseFunction(PauseFunction pause)
{
    m_pause = std::move(pause);
}

void BLElib::centralStateUpdated(BlePowerState state)
{
    log(stateName(state));
    // Every report of power-on starts a scan again. Off and resetting drop the held devices
    // without telling the delegate. The remaining states are only logged.
    switch (state) {
    case BlePowerState::PoweredOn:
        m_centralManager->scanForPeripherals();
        break;
    case BlePowerState::PoweredOff:
    case BlePowerState::Resetting:
        clearDevices();
        break;
    case BlePowerState::Unknown:
    case BlePowerState::Unauthorized:
    case BlePowerState::Unsupported:
        break;
    }
}

void BLElib::startScanningForUUIDString(const QString& uuidString)
{
    Q_UNUSED(uuidString);
    // Without power the call only logs and returns, and no scan is queued for later. The argument
    // is never consulted.
    if (m_centralManager->state() != BlePowerState::PoweredOn) {
        log(QStringLiteral("Faile to open the bluetooth\n"));
        return;
    }
    m_centralManager->scanForPeripherals();
    log(QStringLiteral("Start Scan"));
}

void BLElib::stopScanning()
{
    m_centralManager->stopScan();
    log(QStringLiteral("Stop Scan"));
}

void BLElib::connectPeripheral(BlePeripheral* peripheral)
{
    // A null peripheral or one already connected is ignored. The outcome arrives later through
    // peripheralConnected or peripheralConnectFailed.
    if (!peripheral || peripheral->state() == BlePeripheral::State::Connected)
        return;
    m_centralManager->connectPeripheral(peripheral);
}

void BLElib::disconnectPeripheral(BlePeripheral* peripheral)
{
    if (peripheral)
        m_centralManager->cancelPeripheralConnection(peripheral);
}

void BLElib::clearDevices()
{
    // Its later events are no longer ours.
    if (m_connectedPeripheral)
        disconnect(m_connectedPeripheral, nullptr, this, nullptr);
    m_connectedPeripheral = nullptr;
    m_connectedService = nullptr;
    m_msgCharacteristic = nullptr;
}

void BLElib::peripheralConnected(BlePeripheral* peripheral)
{
    // A different peripheral replaces the held one, whose signals are cut first by clearDevices.
    if (m_connectedPeripheral && m_connectedPeripheral != peripheral)
        clearDevices();
    // The same peripheral reporting a connection again keeps its existing connections, so no
    // handler is connected twice, but services are discovered again below.
    if (m_connectedPeripheral != peripheral) {
        m_connectedPeripheral = peripheral;
        connect(peripheral, &BlePeripheral::servicesDiscovered, this,
                [this, peripheral] { servicesDiscovered(peripheral); });
        connect(peripheral, &BlePeripheral::characteristicsDiscovered, this,
                [this](BleService* service) { characteristicsDiscovered(service); });
        connect(peripheral, &BlePeripheral::valueUpdated, this,
                [this](BleCharacteristic* characteristic) { valueUpdated(characteristic); });
        connect(peripheral, &BlePeripheral::notificationStateUpdated, this,
                [](BleCharacteristic* characteristic, const QString& error) {
                    // The log shows "on" or "off" when there is no error, and the error text
                    // otherwise.
                    log(QStringLiteral("Notification state of %1: %2")
                            .arg(characteristic->uuid().toString(),
                                 error.isNull() ? (characteristic->isNotifying() ? QStringLiteral("on")
                                                                                 : QStringLiteral("off"))
                                                : error));
                });
        connect(peripheral, &BlePeripheral::valueWritten, this,
                [this](BleCharacteristic* characteristic) { valueWritten(characteristic); });
    }
    peripheral->discoverServices();
}

void BLElib::servicesDiscovered(BlePeripheral* peripheral)
{
    // When several services match, the last one listed is kept.
    for (BleService* service : peripheral->services()) {
        if (isScaleService(service->uuid()))
            m_connectedService = service;
    }
    if (m_connectedService)
        peripheral->discoverCharacteristics(m_connectedService);
    // The delegate is told of the link whether or not a scale service was found. It checks
    // connectedService to tell the two cases apart.
    if (m_BLEDelegate)
        m_BLEDelegate->didConnectPeripheral(m_connectedPeripheral);
}

void BLElib::characteristicsDiscovered(BleService* service)
{
    BlePeripheral* peripheral = service->peripheral();
    const QList<BleCharacteristic*> characteristics = service->characteristics();
    // Every characteristic of the service is read and subscribed, not only the write one. The read
    // answers come back through valueUpdated as received data.
    for (BleCharacteristic* characteristic : characteristics) {
        peripheral->readValue(characteristic);
        peripheral->setNotifyValue(true, characteristic);
    }
    // When several characteristics match, the last one listed becomes the write characteristic.
    for (BleCharacteristic* characteristic : characteristics) {
        if (isWriteCharacteristic(characteristic->uuid()))
            m_msgCharacteristic = characteristic;
    }
}

void BLElib::valueUpdated(BleCharacteristic* characteristic)
{
    const QByteArray value = characteristic->value();
    // Only a null value is dropped; an empty but non-null value still reaches the delegate.
    if (value.isNull())
        return;
    log(QStringLiteral("RCV data:%1").arg(describe(value)));
    if (m_BLEDelegate)
        m_BLEDelegate->didRecieveData(value);
}

void BLElib::valueWritten(BleCharacteristic* characteristic)
{
    log(QStringLiteral("didWriteValueForCharacteristic:%1").arg(characteristic->uuid().toString()));
    // The delegate gets the characteristic's value as read at confirmation, not the chunk that was
    // passed to writeValue.
    if (m_BLEDelegate)
        m_BLEDelegate->didSendData(characteristic->value());
}

void BLElib::peripheralConnectFailed(BlePeripheral* peripheral, const QString& error)
{
    log(QStringLiteral("Attempted connection to peripheral %1 failed: %2").arg(peripheral->name(), error));
    if (m_BLEDelegate)
        m_BLEDelegate->didFailToConnectPeripheral(peripheral, error);
}

void BLElib::peripheralDisconnected(BlePeripheral* peripheral)
{
    // Another peripheral going (one forgotten for a newer link) leaves the held one alone.
    if (peripheral == m_connectedPeripheral)
        clearDevices();
    log(QStringLiteral("Disconnect with peripheral: %1").arg(peripheral->name()));
    // The delegate hears of every disconnect, including one from a peripheral that is not held.
    if (m_BLEDelegate)
        m_BLEDelegate->didDisconnectPeripheral(peripheral);
}

bool BLElib::sendData(const QByteArray& data)
{
    // The order of checks decides which reason is logged. An empty but non-null block passes all
    // three checks, writes nothing and returns true.
    if (data.isNull()) {
        log(QStringLiteral("Sending Failed! Reason: Data was not available."));
        return false;
    }
    if (!m_connectedPeripheral) {
        log(QStringLiteral("Sending Failed! Reason: Peripheral was not available."));
        return false;
    }
    if (!m_msgCharacteristic) {
        log(QStringLiteral("Sending Failed! Reason: Characteristic was not available."));
        return false;
    }
    // A 45-byte block goes out as writes of 20, 20 and 5 bytes. True means these writes were
    // issued, not that they were confirmed.
    for (qsizetype offset = 0; offset < data.size(); offset += kChunkSize) {
        m_connectedPeripheral->writeValue(data.mid(offset, kChunkSize), m_msgCharacteristic,
                                          BlePeripheral::WriteType::WithoutResponse);
        // The counter carries across calls. After two earlier writes, the first chunk of the next
        // block reaches 3, pauses 20 ms and resets the counter to 0.
        if (++m_txDelayCounter >= kWritesBetweenPauses) {
            if (m_pause)
                m_pause(kPauseMicroseconds);
            m_txDelayCounter = 0;
        }
    }
    log(QStringLiteral("SendData:%1").arg(describe(data)));
    return true;
}
