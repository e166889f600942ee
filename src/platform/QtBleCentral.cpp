/*
 * Connects the app's BleCentral and BlePeripheral interface to Qt Bluetooth. The central watches a
 * local-device handle for power state and runs a discovery agent for low-energy scanning. It keeps
 * one QtBlePeripheral per identifier, so each rediscovery updates the same object. While linking,
 * each peripheral owns a QLowEnergyController, whose signals move it through Disconnected,
 * Connecting and Connected and come out as the central's connect and disconnect signals.
 * Discovered services become BleService objects, each backed by a QLowEnergyService created on
 * first characteristic discovery and kept in m_remote. Results the code produces itself, such as
 * refusals and cached discoveries, are posted through later.
 */
#include "platform/QtBleCentral.h"

#include "platform/LogCategories.h"
#include "platform/PlatformClock.h"

#include <QLowEnergyDescriptor>

namespace {
// Handed to characteristicsDiscovered when createServiceObject returns null for a service's UUID.
const QString kNoService = QStringLiteral("The service is not on the peripheral.");

// Results never arrive inside the call that asked for them.
void later(QObject* target, std::function<void()> fn)
{
    // A zero-delay callback rather than a direct call, so the caller's own code after the request
    // finishes before fn runs.
    PlatformClock::instance().callAfter(0, target, std::move(fn));
}
} // namespace

// --- Central -----------------------------------------------------------------

QtBleCentral::QtBleCentral(QObject* parent)
    : BleCentral(parent)
    , m_adapter(new QBluetoothLocalDevice(this))
    , m_agent(new QBluetoothDeviceDiscoveryAgent(this))
{
    m_agent->setLowEnergyDiscoveryTimeout(0); // until stopped
    // Any change of host mode re-derives the power state through adapterState.
    connect(m_adapter, &QBluetoothLocalDevice::hostModeStateChanged, this,
            [this] { setPowerState(adapterState()); });
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &QtBleCentral::reportDevice);
    // Updated reports, with fresh RSSI or name, take the same path as new ones; the lambda drops
    // the update's field flags, which reportDevice does not take.
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo& info) { reportDevice(info); });
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, &QtBleCentral::discoveryFailed);
    // The restart happens only while a scan is wanted and the radio is on, so a stop or a power
    // loss does not set off a restart loop.
    connect(m_agent, &QBluetoothDeviceDiscoveryAgent::finished, this, [this] {
        // Some stacks end a scan by themselves; ours goes on until stopped.
        if (isScanning() && state() == BlePowerState::PoweredOn)
            startScanning();
    });
    // The first power report is deferred, so an owner that connects to the central after
    // constructing it still receives it.
    later(this, [this] { setPowerState(adapterState()); });
}

// An invalid adapter reads as off, except on Darwin. Every host mode other than HostPoweredOff,
// whether connectable or discoverable, counts as on.
BlePowerState QtBleCentral::adapterState() const
{
    if (!m_adapter->isValid()) {
#if defined(Q_OS_DARWIN)
        // No adapter API there: assume on, and let discovery errors say otherwise.
        return BlePowerState::PoweredOn;
#else
        return BlePowerState::PoweredOff;
#endif
    }
    return m_adapter->hostMode() == QBluetoothLocalDevice::HostPoweredOff ? BlePowerState::PoweredOff
                                                                          : BlePowerState::PoweredOn;
}

void QtBleCentral::startScanning()
{
    // Only the low-energy method is used, so classic-only devices are never searched for. The
    // finished handler calls this again to keep the scan going.
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void QtBleCentral::stopScanning()
{
    m_agent->stop();
}

void QtBleCentral::radioWentOff()
{
    // Each known peripheral drops its link quietly: radioOff sets the state and releases the
    // controller but emits no disconnect signal.
    for (QtBlePeripheral* peripheral : std::as_const(m_peripherals))
        peripheral->radioOff();
}

void QtBleCentral::discoveryFailed(QBluetoothDeviceDiscoveryAgent::Error error)
{
    // The scan is marked stopped before anything else; the finished handler restarts only while
    // isScanning() holds.
    setScanning(false);
    qCWarning(lcBle).noquote() << QStringLiteral("Bluetooth discovery failed: %1").arg(m_agent->errorString());
    // Starts from the current state, so errors not listed below leave the power state as it is,
    // though it is still re-reported.
    BlePowerState state = this->state();
    switch (error) {
    case QBluetoothDeviceDiscoveryAgent::PoweredOffError:
    case QBluetoothDeviceDiscoveryAgent::InputOutputError: // no usable adapter
    case QBluetoothDeviceDiscoveryAgent::InvalidBluetoothAdapterError:
        state = BlePowerState::PoweredOff;
        break;
    case QBluetoothDeviceDiscoveryAgent::UnsupportedPlatformError:
    case QBluetoothDeviceDiscoveryAgent::UnsupportedDiscoveryMethod:
        state = BlePowerState::Unsupported;
        break;
    case QBluetoothDeviceDiscoveryAgent::LocationServiceTurnedOffError:
    case QBluetoothDeviceDiscoveryAgent::MissingPermissionsError:
        state = BlePowerState::Unauthorized;
        break;
    default:
        break;
    }
    // The new state is captured by value and reported on a later turn, after the warning has been
    // logged.
    later(this, [this, state] { setPowerState(state); });
}

void QtBleCentral::reportDevice(const QBluetoothDeviceInfo& info)
{
    // Devices without the low-energy core configuration are skipped; dual-mode devices have the
    // bit set and pass.
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    const QString identifier = QtBlePeripheral::identifierOf(info);
    // operator[] inserts a null entry for a new identifier, which is then filled in place, so one
    // lookup both finds and creates. Entries are never removed here.
    QtBlePeripheral*& peripheral = m_peripherals[identifier];
    if (!peripheral)
        peripheral = new QtBlePeripheral(info, this);
    else
        peripheral->updateInfo(info);
    // The advertisement carries only the local name, which may be empty for a device that has not
    // sent one.
    const QVariantMap advertisement{{QString::fromLatin1(kBleAdvertisedLocalName), info.name()}};
    // Emitted for every report, new or updated, so listeners see the same peripheral repeatedly
    // with a fresh RSSI.
    Q_EMIT peripheralDiscovered(peripheral, advertisement, info.rssi());
}

void QtBleCentral::connectOwnPeripheral(BlePeripheral* peripheral)
{
    // Relies on every peripheral handed to this central being one that reportDevice created as a
    // QtBlePeripheral.
    static_cast<QtBlePeripheral*>(peripheral)->connectLink();
}

void QtBleCentral::cancelOwnPeripheral(BlePeripheral* peripheral)
{
    static_cast<QtBlePeripheral*>(peripheral)->cancelLink();
}

// --- Peripheral --------------------------------------------------------------

QtBlePeripheral::QtBlePeripheral(const QBluetoothDeviceInfo& info, QtBleCentral* central)
    : BlePeripheral(identifierOf(info), info.name(), central)
    , m_info(info)
    , m_central(central)
{
}

// Uses the address string when the stack gives one. When the address is null, it uses the device
// UUID without braces.
QString QtBlePeripheral::identifierOf(const QBluetoothDeviceInfo& info)
{
    // Apple's stack hides addresses behind a per-phone UUID.
    return info.address().isNull() ? info.deviceUuid().toString(QUuid::WithoutBraces) : info.address().toString();
}

void QtBlePeripheral::updateInfo(const QBluetoothDeviceInfo& info)
{
    // The latest info is kept for the next createCentral. An empty name in a later report does not
    // erase a name already known.
    m_info = info;
    if (!info.name().isEmpty())
        setName(info.name());
}

// The service objects and the controller are deleted later, not at once, because this can run
// inside one of their own signal handlers. The controller's signals are cut first, so the
// disconnected signal from disconnectFromDevice does not re-enter the handlers below. m_remote is
// cleared so that stale lookups fail.
void QtBlePeripheral::dropController()
{
    for (QLowEnergyService* remote : std::as_const(m_remote))
        remote->deleteLater();
    m_remote.clear();
    if (m_controller) {
        QObject::disconnect(m_controller, nullptr, this, nullptr);
        m_controller->disconnectFromDevice();
        m_controller->deleteLater();
        m_controller = nullptr;
    }
}

void QtBlePeripheral::connectLink()
{
    // Only a disconnected peripheral starts a link; a repeat request while connecting or connected
    // is ignored.
    if (state() != State::Disconnected)
        return;
    // Clears any controller left over from an earlier attempt.
    dropController();
    // The controller is built from the latest m_info that updateInfo stored.
    m_controller = QLowEnergyController::createCentral(m_info, this);
    connect(m_controller, &QLowEnergyController::connected, this, [this] {
        setState(State::Connected);
        Q_EMIT m_central->peripheralConnected(this);
    });
    // The state is read before it is reset, so the signal can be chosen: Connecting means the
    // attempt failed, Connected means the link dropped, and Disconnected reports nothing.
    connect(m_controller, &QLowEnergyController::disconnected, this, [this] {
        const State was = state();
        setState(State::Disconnected);
        dropController();
        if (was == State::Connecting)
            Q_EMIT m_central->peripheralConnectFailed(this, QStringLiteral("The connection failed."));
        else if (was == State::Connected)
            Q_EMIT m_central->peripheralDisconnected(this, QString());
    });
    // The error string is read first because dropController sets m_controller to null.
    connect(m_controller, &QLowEnergyController::errorOccurred, this, [this] {
        const QString error = m_controller->errorString();
        // An error that leaves the controller in UnconnectedState has ended the link; any other
        // error on a live link, such as a failed request, is only logged.
        const bool down = m_controller->state() == QLowEnergyController::UnconnectedState;
        const State was = state();
        if (!down && was == State::Connected) {
            qCWarning(lcBle).noquote() << QStringLiteral("Bluetooth link error: %1").arg(error);
            return;
        }
        setState(State::Disconnected);
        dropController();
        if (was == State::Connecting)
            Q_EMIT m_central->peripheralConnectFailed(this, error);
        else if (was == State::Connected)
            Q_EMIT m_central->peripheralDisconnected(this, error);
    });
    // Each discovery builds fresh BleService objects, so Qt service objects keyed by the old
    // pointers are discarded first; characteristics must be discovered again afterwards.
    connect(m_controller, &QLowEnergyController::discoveryFinished, this, [this] {
        for (QLowEnergyService* remote : std::as_const(m_remote))
            remote->deleteLater();
        m_remote.clear();
        QList<BleService*> services;
        for (const QBluetoothUuid& uuid : m_controller->services())
            services.append(new BleService(uuid, this));
        setServices(services);
        // An empty string means no error.
        Q_EMIT servicesDiscovered(QString());
    });
    // Connecting is set before the request, so a disconnect or error for this attempt is reported
    // as a connect failure.
    setState(State::Connecting);
    m_controller->connectToDevice();
}

void QtBlePeripheral::cancelLink()
{
    // Cancelling an idle peripheral does nothing.
    if (state() == State::Disconnected)
        return;
    // Because dropController cuts the controller's signals, the only report is the deferred
    // peripheralDisconnected, emitted even when a pending connect is what was cancelled.
    setState(State::Disconnected);
    dropController();
    later(this, [this] { Q_EMIT m_central->peripheralDisconnected(this, QString()); });
}

void QtBlePeripheral::radioOff()
{
    // No signal is emitted; the central's power state reports the loss.
    setState(State::Disconnected);
    dropController();
}

void QtBlePeripheral::discoverServices()
{
    // Needs a live link; otherwise the request is logged and produces no result signal.
    if (!m_controller || state() != State::Connected) {
        qCWarning(lcBle, "Bluetooth peripheral: service discovery without a link");
        return;
    }
    m_controller->discoverServices();
}

void QtBlePeripheral::discoverCharacteristics(BleService* service)
{
    // The service must be in the current services list, which rejects a BleService from an earlier
    // discovery.
    if (!m_controller || state() != State::Connected || !services().contains(service)) {
        qCWarning(lcBle, "Bluetooth peripheral: characteristic discovery without a link");
        return;
    }
    // The Qt service object is reused across calls, so its signals are connected only once, when
    // it is created.
    QLowEnergyService* remote = m_remote.value(service);
    if (!remote) {
        remote = m_controller->createServiceObject(service->uuid(), this);
        // Null when the peripheral has no such service. The failure is reported on a later turn,
        // guarded by QPointer in case the service has been deleted by then.
        if (!remote) {
            QPointer<BleService> target = service;
            later(this, [this, target] {
                if (target)
                    Q_EMIT characteristicsDiscovered(target.data(), kNoService);
            });
            return;
        }
        m_remote.insert(service, remote);
        QPointer<BleService> target = service;
        // Forwards to serviceStateChanged, which acts only once details are discovered.
        connect(remote, &QLowEnergyService::stateChanged, this, [this, target](QLowEnergyService::ServiceState s) {
            if (target)
                serviceStateChanged(target.data(), s);
        });
        // Reads and notifications both store the value and emit valueUpdated; characteristics that
        // findCharacteristic does not know are dropped.
        auto valueArrived = [this, remote](const QLowEnergyCharacteristic& c, const QByteArray& value) {
            if (BleCharacteristic* characteristic = findCharacteristic(remote, c)) {
                characteristic->setValue(value);
                Q_EMIT valueUpdated(characteristic, QString());
            }
        };
        connect(remote, &QLowEnergyService::characteristicChanged, this, valueArrived);
        connect(remote, &QLowEnergyService::characteristicRead, this, valueArrived);
        connect(remote, &QLowEnergyService::characteristicWritten, this,
                [this, remote](const QLowEnergyCharacteristic& c) {
                    if (BleCharacteristic* characteristic = findCharacteristic(remote, c))
                        Q_EMIT valueWritten(characteristic, QString());
                });
        // Only writes to a client characteristic configuration descriptor matter. The
        // characteristic owning that descriptor is found by comparing each characteristic's
        // descriptor.
        connect(remote, &QLowEnergyService::descriptorWritten, this,
                [this, remote](const QLowEnergyDescriptor& d, const QByteArray& value) {
                    if (d.uuid() != QBluetoothUuid(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration))
                        return;
                    for (const QLowEnergyCharacteristic& c : remote->characteristics()) {
                        if (c.clientCharacteristicConfiguration() != d)
                            continue;
                        if (BleCharacteristic* characteristic = findCharacteristic(remote, c)) {
                            // Any value other than the disable bytes, whether it enables
                            // notifications or indications, counts as notifying.
                            characteristic->setNotifying(value != QLowEnergyCharacteristic::CCCDDisable);
                            Q_EMIT notificationStateUpdated(characteristic, QString());
                        }
                    }
                });
        // Service errors are only logged, with the error shown as its enum number.
        connect(remote, &QLowEnergyService::errorOccurred, this, [remote](QLowEnergyService::ServiceError error) {
            qCWarning(lcBle).noquote() << QStringLiteral("Bluetooth service %1 error %2")
                                        .arg(remote->serviceUuid().toString())
                                        .arg(int(error));
        });
    }
    // An already discovered service replays its result on a later turn, which builds its
    // characteristic list again.
    if (remote->state() == QLowEnergyService::RemoteServiceDiscovered) {
        QPointer<BleService> target = service;
        later(this, [this, target] {
            if (target)
                serviceStateChanged(target.data(), QLowEnergyService::RemoteServiceDiscovered);
        });
    } else {
        // The result arrives through stateChanged once Qt has read the details.
        remote->discoverDetails();
    }
}

// Each call makes fresh BleCharacteristic objects in Qt's order, with the service as parent, and
// replaces the service's list.
void QtBlePeripheral::serviceStateChanged(BleService* service, QLowEnergyService::ServiceState state)
{
    QLowEnergyService* remote = m_remote.value(service);
    if (!remote || state != QLowEnergyService::RemoteServiceDiscovered)
        return;
    QList<BleCharacteristic*> characteristics;
    for (const QLowEnergyCharacteristic& c : remote->characteristics())
        characteristics.append(new BleCharacteristic(c.uuid(), service));
    service->setCharacteristics(characteristics);
    Q_EMIT characteristicsDiscovered(service, QString());
}

// The reverse lookup with key() scans the whole map. Matching is by UUID, so two characteristics
// sharing a UUID in one service resolve to the first.
BleCharacteristic* QtBlePeripheral::findCharacteristic(QLowEnergyService* remote, const QLowEnergyCharacteristic& c) const
{
    BleService* service = m_remote.key(remote);
    if (!service)
        return nullptr;
    for (BleCharacteristic* characteristic : service->characteristics()) {
        if (characteristic->uuid() == c.uuid())
            return characteristic;
    }
    return nullptr;
}

// Needs a live link and a Qt service object for the characteristic's service, so
// discoverCharacteristics must have run. When any of these is missing it returns null, and the
// callers then do nothing.
QLowEnergyService* QtBlePeripheral::remoteOf(BleCharacteristic* characteristic, QLowEnergyCharacteristic* found) const
{
    if (!characteristic || state() != State::Connected)
        return nullptr;
    QLowEnergyService* remote = m_remote.value(characteristic->service());
    if (!remote)
        return nullptr;
    *found = remote->characteristic(characteristic->uuid());
    return found->isValid() ? remote : nullptr;
}

// The value comes back through characteristicRead as valueUpdated.
void QtBlePeripheral::readValue(BleCharacteristic* characteristic)
{
    QLowEnergyCharacteristic c;
    if (QLowEnergyService* remote = remoteOf(characteristic, &c))
        remote->readCharacteristic(c);
}

void QtBlePeripheral::setNotifyValue(bool enabled, BleCharacteristic* characteristic)
{
    QLowEnergyCharacteristic c;
    QLowEnergyService* remote = remoteOf(characteristic, &c);
    if (!remote)
        return;
    const QLowEnergyDescriptor configuration = c.clientCharacteristicConfiguration();
    // A characteristic without a configuration descriptor cannot notify; the refusal is reported
    // on a later turn.
    if (!configuration.isValid()) {
        QPointer<BleCharacteristic> target = characteristic;
        later(this, [this, target] {
            if (target)
                Q_EMIT notificationStateUpdated(target.data(), BlePeripheral::noNotifyError());
        });
        return;
    }
    // Enabling asks for notifications, not indications. descriptorWritten reports the outcome.
    remote->writeDescriptor(configuration, enabled ? QLowEnergyCharacteristic::CCCDEnableNotification
                                                   : QLowEnergyCharacteristic::CCCDDisable);
}

// Any type other than WithoutResponse is written with response.
void QtBlePeripheral::writeValue(const QByteArray& data, BleCharacteristic* characteristic, WriteType type)
{
    QLowEnergyCharacteristic c;
    if (QLowEnergyService* remote = remoteOf(characteristic, &c))
        remote->writeCharacteristic(c, data,
                                    type == WriteType::WithoutResponse ? QLowEnergyService::WriteWithoutResponse
                                                                       : QLowEnergyService::WriteWithResponse);
}
