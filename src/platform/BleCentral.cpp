/*
 * Implements the shared parts of the Bluetooth LE central: the ownership tree of peripherals,
 * services and characteristics, the choice between the simulated and the real radio, and the
 * checks every public request passes. Characteristics are QObject children of their service, and
 * services of their peripheral, so the accessors cast the parent back. Public calls check power
 * state and ownership here before handing off to the subclass's virtual hooks. A power change away
 * from on clears scanning, stops the scan and drops links before stateUpdated is emitted.
 */
#include "platform/BleCentral.h"

#include "platform/LogCategories.h"
#include "platform/QtBleCentral.h"
#include "platform/SimulatedBle.h"

BleCharacteristic::BleCharacteristic(const QBluetoothUuid& uuid, BleService* service)
    : QObject(service)
    , m_uuid(uuid)
{
}

BleService* BleCharacteristic::service() const
{
    return static_cast<BleService*>(parent());
}

BleService::BleService(const QBluetoothUuid& uuid, BlePeripheral* peripheral)
    : QObject(peripheral)
    , m_uuid(uuid)
{
}

BlePeripheral* BleService::peripheral() const
{
    return static_cast<BlePeripheral*>(parent());
}

void BleService::setCharacteristics(const QList<BleCharacteristic*>& characteristics)
{
    // Entries kept in the new list survive; dropped ones are deleted later rather than now, so
    // pointers held during the current turn stay valid.
    for (BleCharacteristic* old : std::as_const(m_characteristics)) {
        if (!characteristics.contains(old))
            old->deleteLater();
    }
    m_characteristics = characteristics;
}

BlePeripheral::BlePeripheral(const QString& identifier, const QString& name, QObject* parent)
    : QObject(parent)
    , m_identifier(identifier)
    , m_name(name)
{
}

void BlePeripheral::setServices(const QList<BleService*>& services)
{
    // Callers may still hold the old ones for the rest of this turn.
    for (BleService* old : std::as_const(m_services)) {
        if (!services.contains(old))
            old->deleteLater();
    }
    m_services = services;
}

namespace {
std::optional<BleCentral::Kind>& kindOverride()
{
    static std::optional<BleCentral::Kind> kind;
    return kind;
}
} // namespace

BleCentral::Kind BleCentral::configuredKind()
{
    // An override set in this process wins even when the environment names the other kind.
    if (kindOverride())
        return *kindOverride();
    // Case and surrounding spaces are ignored, so " Simulated " picks the simulated radio; an
    // unknown value warns and falls back to Real, an empty one falls back silently.
    const QByteArray value = qgetenv(kKindVariable).trimmed().toLower();
    if (value == "simulated")
        return Kind::Simulated;
    if (!value.isEmpty() && value != "real")
        qCWarning(lcBle).noquote() << QStringLiteral("%1=%2 is not known; using the real radio (real or simulated)")
                                    .arg(QLatin1String(kKindVariable), QString::fromLatin1(value));
    return Kind::Real;
}

void BleCentral::setConfiguredKind(std::optional<Kind> kind)
{
    kindOverride() = kind;
}

BleCentral* BleCentral::create(QObject* parent)
{
    return create(configuredKind(), parent);
}

BleCentral* BleCentral::create(Kind kind, QObject* parent)
{
    if (kind == Kind::Simulated)
        return new SimulatedCentral(parent);
    return new QtBleCentral(parent);
}

void BleCentral::setPowerState(BlePowerState state)
{
    // Re-reporting the current state does nothing and emits no signal.
    if (state == m_state)
        return;
    m_state = state;
    if (state != BlePowerState::PoweredOn) {
        // The flag is cleared before the hooks run, so isScanning() is already false inside
        // stopScanning and radioWentOff.
        m_scanning = false;
        stopScanning();
        radioWentOff();
    }
    Q_EMIT stateUpdated(state);
}

void BleCentral::scanForPeripherals()
{
    if (m_state != BlePowerState::PoweredOn) {
        qCWarning(lcBle, "Bluetooth central: scan asked while the radio is not on");
        return;
    }
    m_scanning = true;
    startScanning();
}

void BleCentral::stopScan()
{
    m_scanning = false;
    stopScanning();
}

bool BleCentral::isOwn(BlePeripheral* peripheral) const
{
    // A null pointer or a peripheral parented elsewhere is refused with a warning.
    if (peripheral && peripheral->parent() == this)
        return true;
    qCWarning(lcBle, "Bluetooth central: not one of this central's peripherals");
    return false;
}

void BleCentral::connectPeripheral(BlePeripheral* peripheral)
{
    if (!isOwn(peripheral))
        return;
    if (m_state != BlePowerState::PoweredOn) {
        qCWarning(lcBle, "Bluetooth central: connect asked while the radio is not on");
        return;
    }
    connectOwnPeripheral(peripheral);
}

void BleCentral::cancelPeripheralConnection(BlePeripheral* peripheral)
{
    // Unlike connecting, cancelling is passed on whatever the power state.
    if (isOwn(peripheral))
        cancelOwnPeripheral(peripheral);
}
