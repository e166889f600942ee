#pragma once

#include "platform/BleCentral.h"
#include "platform/PlatformClock.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>
#include <vector>

// The simulated air: one phone radio (its power state) and the peripherals
// in range. Every simulated central of the process sees the same air.
// Everything travels through the platform clock with a small latency, so
// tests drive it with PlatformClock::advance() and local runs in real time.

class SimulatedPeripheralHandle;

// The peripheral's own side: its GATT table, its links to centrals, what
// was written to it, and the values it sends. Subclasses add behaviour.
class SimulatedPeripheral : public QObject {
    Q_OBJECT
public:
    struct Characteristic {
        QBluetoothUuid uuid;
        bool notifies = true;
        QByteArray value; // what a read answers; null: nothing
    };
    struct Service {
        QBluetoothUuid uuid;
        QList<Characteristic> characteristics;
    };
    struct Write {
        QBluetoothUuid service;
        QBluetoothUuid characteristic;
        QByteArray bytes;
        BlePeripheral::WriteType type = BlePeripheral::WriteType::WithoutResponse;
    };

    SimulatedPeripheral(const QString& name, const QString& identifier, QObject* parent = nullptr);
    ~SimulatedPeripheral() override;

    QString name() const { return m_name; }
    QString identifier() const { return m_identifier; }
    int rssi() const { return m_rssi; }
    void setRssi(int rssi) { m_rssi = rssi; }

    const QList<Service>& services() const { return m_services; }
    void setServices(const QList<Service>& services) { m_services = services; }

    // Advertises while not connected (and while this is on).
    bool advertises() const { return m_advertises; }
    void setAdvertises(bool on) { m_advertises = on; }
    bool isAdvertising() const { return m_advertises && m_links.empty(); }

    // Off: every connection attempt fails.
    bool acceptsConnections() const { return m_acceptsConnections; }
    void setAcceptsConnections(bool accepts) { m_acceptsConnections = accepts; }

    bool isConnected() const { return !m_links.empty(); }
    // Some central listens to a characteristic with this UUID.
    bool isSubscribed(const QBluetoothUuid& characteristic) const;
    int readCount() const { return m_readCount; }

    // Everything centrals wrote, in order.
    const QList<Write>& writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }

    // Sends a value on every characteristic with this UUID to each central
    // subscribed to it.
    void notify(const QBluetoothUuid& characteristic, const QByteArray& value);
    // The peripheral ends every connection (walked away, switched off).
    void dropLinks();

protected:
    virtual void linkOpened() {}
    virtual void linkClosed() {}
    virtual void received(const Write& write) { Q_UNUSED(write); }
    virtual void subscribed(const QBluetoothUuid& characteristic) { Q_UNUSED(characteristic); }

private:
    friend class SimulatedPeripheralHandle;
    friend class SimulatedRadio;

    struct Link {
        QPointer<SimulatedPeripheralHandle> handle;
        QSet<int> subscriptions; // characteristic keys
    };

    // Characteristic key: service index << 16 | characteristic index.
    static int key(int service, int characteristic) { return service << 16 | characteristic; }
    const Characteristic* characteristicAt(int key) const;

    // Called by the central side once the radio carried the request.
    bool openLink(SimulatedPeripheralHandle* handle);
    void closeLink(SimulatedPeripheralHandle* handle);
    QByteArray read(int key);
    bool setSubscribed(SimulatedPeripheralHandle* handle, int key, bool on);
    void write(int key, const QByteArray& bytes, BlePeripheral::WriteType type);
    // The radio went off: links end without a word on either side.
    void loseLinksSilently();

    QString m_name;
    QString m_identifier;
    int m_rssi = -60;
    QList<Service> m_services;
    bool m_advertises = true;
    bool m_acceptsConnections = true;
    int m_readCount = 0;
    std::vector<Link> m_links;
    QList<Write> m_writes;
};

class SimulatedRadio : public QObject {
    Q_OBJECT
public:
    // Made on first use, powered on, with what the populator (when one is
    // set) puts in range; the app sets one that adds its simulated scale.
    static SimulatedRadio& instance();
    static void setPopulator(std::function<void(SimulatedRadio&)> populator);

    BlePowerState powerState() const { return m_powerState; }
    // Going off ends every link; centrals learn it from their state update.
    void setPowerState(BlePowerState state);

    qint64 latencyMs() const { return m_latencyMs; }
    void setLatencyMs(qint64 ms) { m_latencyMs = ms; }
    qint64 advertisingIntervalMs() const { return m_advertisingIntervalMs; }
    void setAdvertisingIntervalMs(qint64 ms) { m_advertisingIntervalMs = ms; }

    // The radio owns what is added; removing one deletes it (it went out of range).
    void addPeripheral(SimulatedPeripheral* peripheral);
    void removePeripheral(SimulatedPeripheral* peripheral);
    QList<SimulatedPeripheral*> peripherals() const;

    // Empty air, powered on, default timings (tests).
    void reset();

Q_SIGNALS:
    void powerStateChanged(BlePowerState state);

private:
    explicit SimulatedRadio(QObject* parent);

    BlePowerState m_powerState = BlePowerState::PoweredOn;
    qint64 m_latencyMs = 5;
    qint64 m_advertisingIntervalMs = 200;
    QList<QPointer<SimulatedPeripheral>> m_peripherals;
};

class SimulatedCentral : public BleCentral {
    Q_OBJECT
public:
    explicit SimulatedCentral(QObject* parent = nullptr);

    // This central's object for a simulated peripheral (made on first sight).
    SimulatedPeripheralHandle* handleFor(SimulatedPeripheral* peer);

protected:
    void startScanning() override;
    void stopScanning() override;
    void radioWentOff() override;
    void connectOwnPeripheral(BlePeripheral* peripheral) override;
    void cancelOwnPeripheral(BlePeripheral* peripheral) override;

private:
    friend class SimulatedPeripheralHandle;

    void reportAdvertisements();

    PlatformTimer m_advertisements;
    QHash<const SimulatedPeripheral*, SimulatedPeripheralHandle*> m_handles;
};

// A simulated central's view of one simulated peripheral.
class SimulatedPeripheralHandle : public BlePeripheral {
    Q_OBJECT
public:
    SimulatedPeripheralHandle(SimulatedPeripheral* peer, SimulatedCentral* central);

    SimulatedPeripheral* peer() const { return m_peer.data(); }

    void discoverServices() override;
    void discoverCharacteristics(BleService* service) override;
    void readValue(BleCharacteristic* characteristic) override;
    void setNotifyValue(bool enabled, BleCharacteristic* characteristic) override;
    void writeValue(const QByteArray& data, BleCharacteristic* characteristic, WriteType type) override;

private:
    friend class SimulatedCentral;
    friend class SimulatedPeripheral;

    void connectLink();
    void cancelLink();
    // From the peripheral's side.
    void deliver(int key, const QByteArray& value);
    void linkDropped(const QString& error);
    void radioOff();

    // Runs fn after the radio's latency while the link still stands.
    void overTheAir(std::function<void()> fn);
    bool linked() const;
    int keyOf(BleCharacteristic* characteristic) const;

    QPointer<SimulatedPeripheral> m_peer;
    SimulatedCentral* m_central;
    PlatformClock::CallId m_pendingConnect = 0;
    quint64 m_linkGeneration = 0;
    // The characteristics discovered last, by key.
    QHash<int, QPointer<BleCharacteristic>> m_characteristics;
};
