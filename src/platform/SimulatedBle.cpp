/*
 * Simulates a Bluetooth LE radio for the app's BleCentral. SimulatedRadio is the process-wide air,
 * holding the SimulatedPeripheral objects and the power state. Each SimulatedCentral scans it and
 * gives every peripheral a SimulatedPeripheralHandle as its view. A handle's operations run after
 * the radio's latency through overTheAir and are dropped when the link changes in the meantime,
 * which a link generation counter tracks. Both sides name a characteristic by an int key: the
 * service index is in the high 16 bits and the characteristic index in the low 16.
 */
#include "platform/SimulatedBle.h"


#include <QCoreApplication>

namespace {
const QString kLinkLost = QStringLiteral("The connection has timed out unexpectedly.");
const QString kPeerDisconnected = QStringLiteral("The specified device has disconnected from us.");
const QString kConnectRefused = QStringLiteral("The connection failed.");
} // namespace

// --- The peripheral's side ---------------------------------------------------

SimulatedPeripheral::SimulatedPeripheral(const QString& name, const QString& identifier, QObject* parent)
    : QObject(parent)
    , m_name(name)
    , m_identifier(identifier)
{
}

SimulatedPeripheral::~SimulatedPeripheral()
{
    // Gone out of range: the centrals find out by the supervision timeout.
    for (const Link& link : m_links) {
        // Each linked handle is told of the loss, but no linkClosed is called during destruction.
        if (link.handle)
            link.handle->linkDropped(kLinkLost);
    }
}

const SimulatedPeripheral::Characteristic* SimulatedPeripheral::characteristicAt(int key) const
{
    // For example, key 0x20003 selects characteristic 3 of service 2; key -1 shifts to service -1
    // and gives null.
    const int service = key >> 16;
    const int characteristic = key & 0xFFFF;
    if (service < 0 || service >= m_services.size())
        return nullptr;
    const auto& list = m_services.at(service).characteristics;
    return characteristic < list.size() ? &list.at(characteristic) : nullptr;
}

bool SimulatedPeripheral::isSubscribed(const QBluetoothUuid& characteristic) const
{
    for (const Link& link : m_links) {
        for (const int key : link.subscriptions) {
            const Characteristic* c = characteristicAt(key);
            // Looks through the subscriptions of every link, so one subscribed central is enough.
            if (c && c->uuid == characteristic)
                return true;
        }
    }
    return false;
}

void SimulatedPeripheral::notify(const QBluetoothUuid& characteristic, const QByteArray& value)
{
    for (const Link& link : m_links) {
        if (!link.handle)
            continue;
        for (const int key : link.subscriptions) {
            const Characteristic* c = characteristicAt(key);
            // Each subscribed link gets the value once per matching key; the handle passes it on
            // after the radio's latency.
            if (c && c->uuid == characteristic)
                link.handle->deliver(key, value);
        }
    }
}

void SimulatedPeripheral::dropLinks()
{
    if (m_links.empty())
        return;
    // The list is emptied before any handle hears of the drop, so a closeLink made in the meantime
    // finds nothing and linkClosed runs only once.
    const auto links = std::exchange(m_links, {});
    for (const Link& link : links) {
        if (link.handle)
            link.handle->linkDropped(kPeerDisconnected);
    }
    linkClosed();
}

bool SimulatedPeripheral::openLink(SimulatedPeripheralHandle* handle)
{
    if (!m_acceptsConnections)
        return false;
    m_links.push_back(Link{handle, {}});
    // linkOpened runs only for the first link, and linkClosed in closeLink only when the last one
    // goes, so the pair tracks whether any central is linked, not each link.
    if (m_links.size() == 1)
        linkOpened();
    return true;
}

void SimulatedPeripheral::closeLink(SimulatedPeripheralHandle* handle)
{
    const auto removed = std::erase_if(m_links, [handle](const Link& link) { return link.handle == handle; });
    if (removed && m_links.empty())
        linkClosed();
}

void SimulatedPeripheral::loseLinksSilently()
{
    if (m_links.empty())
        return;
    // Unlike dropLinks, no handle is told; only linkClosed reports the loss.
    m_links.clear();
    linkClosed();
}

QByteArray SimulatedPeripheral::read(int key)
{
    // Every read is counted, including one for an unknown key, which returns an empty value.
    ++m_readCount;
    const Characteristic* c = characteristicAt(key);
    return c ? c->value : QByteArray();
}

bool SimulatedPeripheral::setSubscribed(SimulatedPeripheralHandle* handle, int key, bool on)
{
    const Characteristic* c = characteristicAt(key);
    // Refused for an unknown key or a characteristic that does not notify; the handle then reports
    // the notify error.
    if (!c || !c->notifies)
        return false;
    for (Link& link : m_links) {
        if (link.handle != handle)
            continue;
        if (on)
            link.subscriptions.insert(key);
        else
            link.subscriptions.remove(key);
    }
    // subscribed is emitted for each successful subscribe, repeats included, and never for an
    // unsubscribe.
    if (on)
        subscribed(c->uuid);
    return true;
}

void SimulatedPeripheral::write(int key, const QByteArray& bytes, BlePeripheral::WriteType type)
{
    const Characteristic* c = characteristicAt(key);
    if (!c)
        return;
    // The service uuid comes from the high 16 bits of the key, which characteristicAt has just
    // checked.
    const Write write{m_services.at(key >> 16).uuid, c->uuid, bytes, type};
    m_writes.append(write);
    // The write is stored before received is emitted, WithoutResponse writes included.
    received(write);
}

// --- The air -----------------------------------------------------------------

namespace {
std::function<void(SimulatedRadio&)>& radioPopulator()
{
    // The populator outlives any one radio, so a radio that is created again later is populated
    // again.
    static std::function<void(SimulatedRadio&)> populator;
    return populator;
}
} // namespace

SimulatedRadio& SimulatedRadio::instance()
{
    // The radio is a child of the application. If it is deleted, the QPointer turns null, and the
    // next call builds a fresh radio and runs the populator on it; the populator must be set
    // before that call to apply.
    static QPointer<SimulatedRadio> radio;
    if (radio.isNull()) {
        radio = new SimulatedRadio(QCoreApplication::instance());
        if (radioPopulator())
            radioPopulator()(*radio);
    }
    return *radio;
}

void SimulatedRadio::setPopulator(std::function<void(SimulatedRadio&)> populator)
{
    radioPopulator() = std::move(populator);
}

SimulatedRadio::SimulatedRadio(QObject* parent)
    : QObject(parent)
{
}

void SimulatedRadio::setPowerState(BlePowerState state)
{
    if (state == m_powerState)
        return;
    m_powerState = state;
    // Any state other than PoweredOn drops every link without telling the handles; setting the
    // current state again does nothing and emits nothing.
    if (state != BlePowerState::PoweredOn) {
        for (SimulatedPeripheral* peripheral : peripherals())
            peripheral->loseLinksSilently();
    }
    Q_EMIT powerStateChanged(state);
}

void SimulatedRadio::addPeripheral(SimulatedPeripheral* peripheral)
{
    if (!peripheral || m_peripherals.contains(peripheral))
        return;
    // The radio takes ownership; a null or already added peripheral is ignored.
    peripheral->setParent(this);
    m_peripherals.append(peripheral);
}

void SimulatedRadio::removePeripheral(SimulatedPeripheral* peripheral)
{
    if (!peripheral || !m_peripherals.removeAll(peripheral))
        return;
    // Deleting the peripheral tells its linked handles that the link was lost.
    delete peripheral;
}

QList<SimulatedPeripheral*> SimulatedRadio::peripherals() const
{
    QList<SimulatedPeripheral*> list;
    for (const auto& peripheral : m_peripherals) {
        if (peripheral)
            list.append(peripheral.data());
    }
    return list;
}

void SimulatedRadio::reset()
{
    for (SimulatedPeripheral* peripheral : peripherals())
        removePeripheral(peripheral);
    // Clearing also removes the null entries that peripherals() skipped. setPowerState emits only
    // if the power was not already on.
    m_peripherals.clear();
    m_latencyMs = 5;
    m_advertisingIntervalMs = 200;
    setPowerState(BlePowerState::PoweredOn);
}

// --- A central ---------------------------------------------------------------

SimulatedCentral::SimulatedCentral(QObject* parent)
    : BleCentral(parent)
    , m_advertisements(this)
{
    SimulatedRadio& radio = SimulatedRadio::instance();
    // Like a real radio, the state comes as an update soon after start.
    connect(&radio, &SimulatedRadio::powerStateChanged, this, [this](BlePowerState state) {
        // Updates go through a zero delay, so listeners connected right after construction still
        // get the first state.
        PlatformClock::instance().callAfter(0, this, [this, state] { setPowerState(state); });
    });
    PlatformClock::instance().callAfter(0, this, [this] { setPowerState(SimulatedRadio::instance().powerState()); });
    connect(&m_advertisements, &PlatformTimer::timeout, this, &SimulatedCentral::reportAdvertisements);
}

void SimulatedCentral::radioWentOff()
{
    for (SimulatedPeripheralHandle* handle : std::as_const(m_handles))
        handle->radioOff();
}

void SimulatedCentral::startScanning()
{
    const SimulatedRadio& radio = SimulatedRadio::instance();
    // The first report comes after one latency; after that the advertising timer calls
    // reportAdvertisements at the radio's interval.
    PlatformClock::instance().callAfter(radio.latencyMs(), this, [this] { reportAdvertisements(); });
    m_advertisements.start(radio.advertisingIntervalMs(), true);
}

void SimulatedCentral::stopScanning()
{
    m_advertisements.stop();
}

void SimulatedCentral::reportAdvertisements()
{
    // A report queued before stopScanning finds scanning off and does nothing.
    if (!isScanning())
        return;
    QList<QPointer<SimulatedPeripheral>> inRange;
    for (SimulatedPeripheral* peripheral : SimulatedRadio::instance().peripherals())
        inRange.append(peripheral);
    // A listener may connect, stop the scan or change the air meanwhile.
    for (const auto& peripheral : inRange) {
        if (!peripheral || !peripheral->isAdvertising() || !isScanning())
            continue;
        const QVariantMap advertisement{{QString::fromLatin1(kBleAdvertisedLocalName), peripheral->name()}};
        Q_EMIT peripheralDiscovered(handleFor(peripheral), advertisement, peripheral->rssi());
    }
}

SimulatedPeripheralHandle* SimulatedCentral::handleFor(SimulatedPeripheral* peer)
{
    SimulatedPeripheralHandle*& handle = m_handles[peer];
    // A new peripheral may reuse the address of one that went away.
    if (!handle || handle->peer() != peer)
        handle = new SimulatedPeripheralHandle(peer, this);
    return handle;
}

void SimulatedCentral::connectOwnPeripheral(BlePeripheral* peripheral)
{
    // Assumes the peripheral is a SimulatedPeripheralHandle made by this central.
    static_cast<SimulatedPeripheralHandle*>(peripheral)->connectLink();
}

void SimulatedCentral::cancelOwnPeripheral(BlePeripheral* peripheral)
{
    static_cast<SimulatedPeripheralHandle*>(peripheral)->cancelLink();
}

// --- A central's view of a peripheral ------------------------------------------

SimulatedPeripheralHandle::SimulatedPeripheralHandle(SimulatedPeripheral* peer, SimulatedCentral* central)
    : BlePeripheral(peer->identifier(), peer->name(), central)
    , m_peer(peer)
    , m_central(central)
{
}

bool SimulatedPeripheralHandle::linked() const
{
    // A deleted peer makes the handle unlinked even while its state still says Connected.
    return m_peer && state() == State::Connected;
}

void SimulatedPeripheralHandle::overTheAir(std::function<void()> fn)
{
    const quint64 generation = m_linkGeneration;
    PlatformClock::instance().callAfter(SimulatedRadio::instance().latencyMs(), this,
                                        [this, generation, fn = std::move(fn)] {
                                            // Example: readValue is queued at generation 3, and a
                                            // drop raises it to 4 before the latency passes; the
                                            // read is skipped and no signal comes.
                                            if (generation == m_linkGeneration && linked())
                                                fn();
                                        });
}

void SimulatedPeripheralHandle::connectLink()
{
    // Connecting again while Connecting or Connected is ignored.
    if (state() != State::Disconnected)
        return;
    setState(State::Connecting);
    // A peripheral out of range leaves the attempt pending, as a real radio does.
    m_pendingConnect = PlatformClock::instance().callAfter(SimulatedRadio::instance().latencyMs(), this, [this] {
        m_pendingConnect = 0;
        // With the peer gone or the power off, the handle likewise stays Connecting until
        // cancelLink or radioOff.
        if (!m_peer || state() != State::Connecting || m_central->state() != BlePowerState::PoweredOn)
            return;
        if (!m_peer->openLink(this)) {
            setState(State::Disconnected);
            Q_EMIT m_central->peripheralConnectFailed(this, kConnectRefused);
            return;
        }
        // Raising the generation first voids any work still queued for an earlier link.
        ++m_linkGeneration;
        setState(State::Connected);
        Q_EMIT m_central->peripheralConnected(this);
    });
}

void SimulatedPeripheralHandle::cancelLink()
{
    if (state() == State::Disconnected)
        return;
    if (m_pendingConnect) {
        PlatformClock::instance().cancel(m_pendingConnect);
        m_pendingConnect = 0;
    }
    // The peer is told only for a live link; a cancel while Connecting just stops the pending
    // attempt.
    if (m_peer && state() == State::Connected)
        m_peer->closeLink(this);
    // The empty error marks a disconnect the app asked for; the signal still comes one latency
    // later.
    linkDropped(QString());
}

void SimulatedPeripheralHandle::linkDropped(const QString& error)
{
    // The raise voids every overTheAir call still queued for this link.
    ++m_linkGeneration;
    const quint64 generation = m_linkGeneration;
    PlatformClock::instance().callAfter(SimulatedRadio::instance().latencyMs(), this, [this, generation, error] {
        // A newer link or the radio going off overtook this.
        if (generation != m_linkGeneration || state() == State::Disconnected)
            return;
        setState(State::Disconnected);
        Q_EMIT m_central->peripheralDisconnected(this, error);
    });
}

void SimulatedPeripheralHandle::radioOff()
{
    ++m_linkGeneration;
    if (m_pendingConnect) {
        PlatformClock::instance().cancel(m_pendingConnect);
        m_pendingConnect = 0;
    }
    // Unlike linkDropped, the state changes at once and no peripheralDisconnected is emitted here.
    setState(State::Disconnected);
}

void SimulatedPeripheralHandle::discoverServices()
{
    overTheAir([this] {
        // Rediscovery drops all keys, so characteristics found earlier stop resolving until
        // discoverCharacteristics runs again.
        m_characteristics.clear();
        QList<BleService*> services;
        for (const auto& service : m_peer->services())
            services.append(new BleService(service.uuid, this));
        setServices(services);
        Q_EMIT servicesDiscovered(QString());
    });
}

void SimulatedPeripheralHandle::discoverCharacteristics(BleService* service)
{
    QPointer<BleService> target = service;
    overTheAir([this, target] {
        // Services are built in the peer's order, so an index in services() is also the peer's
        // service index; a service deleted in the meantime gives -1.
        const int index = target ? int(services().indexOf(target.data())) : -1;
        if (index < 0 || index >= m_peer->services().size())
            return;
        QList<BleCharacteristic*> characteristics;
        const auto& layout = m_peer->services().at(index).characteristics;
        for (int i = 0; i < layout.size(); ++i) {
            auto* characteristic = new BleCharacteristic(layout.at(i).uuid, target.data());
            m_characteristics.insert(SimulatedPeripheral::key(index, i), characteristic);
            characteristics.append(characteristic);
        }
        target->setCharacteristics(characteristics);
        Q_EMIT characteristicsDiscovered(target.data(), QString());
    });
}

int SimulatedPeripheralHandle::keyOf(BleCharacteristic* characteristic) const
{
    if (!characteristic)
        return -1;
    for (auto it = m_characteristics.cbegin(); it != m_characteristics.cend(); ++it) {
        if (it.value() == characteristic)
            return it.key();
    }
    return -1;
}

void SimulatedPeripheralHandle::readValue(BleCharacteristic* characteristic)
{
    QPointer<BleCharacteristic> target = characteristic;
    overTheAir([this, target] {
        const int key = keyOf(target.data());
        if (key < 0)
            return;
        target->setValue(m_peer->read(key));
        Q_EMIT valueUpdated(target.data(), QString());
    });
}

void SimulatedPeripheralHandle::setNotifyValue(bool enabled, BleCharacteristic* characteristic)
{
    QPointer<BleCharacteristic> target = characteristic;
    overTheAir([this, target, enabled] {
        const int key = keyOf(target.data());
        if (key < 0)
            return;
        const bool done = m_peer->setSubscribed(this, key, enabled);
        if (done)
            target->setNotifying(enabled);
        // The signal comes either way, carrying the notify error when the peer refused.
        Q_EMIT notificationStateUpdated(target.data(), done ? QString() : BlePeripheral::noNotifyError());
    });
}

void SimulatedPeripheralHandle::writeValue(const QByteArray& data, BleCharacteristic* characteristic, WriteType type)
{
    QPointer<BleCharacteristic> target = characteristic;
    overTheAir([this, target, data, type] {
        const int key = keyOf(target.data());
        if (key < 0)
            return;
        m_peer->write(key, data, type);
        if (type == WriteType::WithResponse)
            Q_EMIT valueWritten(target.data(), QString());
    });
}

void SimulatedPeripheralHandle::deliver(int key, const QByteArray& value)
{
    overTheAir([this, key, value] {
        BleCharacteristic* characteristic = m_characteristics.value(key);
        // A notification for a characteristic that was not discovered, or is no longer notifying
        // on this side, is dropped.
        if (!characteristic || !characteristic->isNotifying())
            return;
        characteristic->setValue(value);
        Q_EMIT valueUpdated(characteristic, QString());
    });
}
