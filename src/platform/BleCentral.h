#pragma once

#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

// A Bluetooth LE central as the scale link uses it: power state, scanning
// without a filter, connecting, discovering services and characteristics,
// one-time reads, notifications and writes. Every call and every signal
// happens on the main thread; results always arrive later, as signals,
// never inside the call that asked for them.
//
// Two implementations: the real radio on Qt Bluetooth, and a simulated one
// with an in-process scale (tests and local runs). BleCentral::create()
// picks one by the BODYSCALE_BLUETOOTH setting.

enum class BlePowerState { Unknown, Resetting, Unsupported, Unauthorized, PoweredOff, PoweredOn };

class BlePeripheral;
class BleService;

// Plain data holders: implementations make them and fill them in.
class BleCharacteristic : public QObject {
    Q_OBJECT
public:
    BleCharacteristic(const QBluetoothUuid& uuid, BleService* service);

    QBluetoothUuid uuid() const { return m_uuid; }
    BleService* service() const;
    // Null until a read or a notification brought a value.
    QByteArray value() const { return m_value; }
    void setValue(const QByteArray& value) { m_value = value; }
    bool isNotifying() const { return m_notifying; }
    void setNotifying(bool notifying) { m_notifying = notifying; }

private:
    QBluetoothUuid m_uuid;
    QByteArray m_value;
    bool m_notifying = false;
};

class BleService : public QObject {
    Q_OBJECT
public:
    BleService(const QBluetoothUuid& uuid, BlePeripheral* peripheral);

    QBluetoothUuid uuid() const { return m_uuid; }
    BlePeripheral* peripheral() const;
    // Empty until the characteristics were discovered.
    const QList<BleCharacteristic*>& characteristics() const { return m_characteristics; }
    // Replaces the list; the service owns its characteristics.
    void setCharacteristics(const QList<BleCharacteristic*>& characteristics);

private:
    QBluetoothUuid m_uuid;
    QList<BleCharacteristic*> m_characteristics;
};

// A remote peripheral as one central sees it. Owned by its central and kept
// for the central's life, so the same device is the same object each time.
class BlePeripheral : public QObject {
    Q_OBJECT
public:
    enum class State { Disconnected, Connecting, Connected };
    enum class WriteType { WithResponse, WithoutResponse };

    BlePeripheral(const QString& identifier, const QString& name, QObject* parent);

    // Stable for the device; the name may be empty.
    QString identifier() const { return m_identifier; }
    QString name() const { return m_name; }
    State state() const { return m_state; }
    // Empty until the services were discovered.
    const QList<BleService*>& services() const { return m_services; }

    virtual void discoverServices() = 0;
    virtual void discoverCharacteristics(BleService* service) = 0;
    virtual void readValue(BleCharacteristic* characteristic) = 0;
    virtual void setNotifyValue(bool enabled, BleCharacteristic* characteristic) = 0;
    virtual void writeValue(const QByteArray& data, BleCharacteristic* characteristic, WriteType type) = 0;

    // The error of a subscription to a characteristic that cannot notify.
    static QString noNotifyError()
    {
        return QStringLiteral("The characteristic does not support notifications.");
    }

Q_SIGNALS:
    // An error is a readable text; a null text means none.
    void servicesDiscovered(const QString& error);
    void characteristicsDiscovered(BleService* service, const QString& error);
    // A read answered or a notification arrived; the value is on the characteristic.
    void valueUpdated(BleCharacteristic* characteristic, const QString& error);
    void notificationStateUpdated(BleCharacteristic* characteristic, const QString& error);
    // Only for writes with response.
    void valueWritten(BleCharacteristic* characteristic, const QString& error);

protected:
    void setName(const QString& name) { m_name = name; }
    void setState(State state) { m_state = state; }
    // Replaces the list; the old services are deleted once control returns
    // to the event loop or the peripheral goes.
    void setServices(const QList<BleService*>& services);

private:
    QString m_identifier;
    QString m_name;
    State m_state = State::Disconnected;
    QList<BleService*> m_services;
};

class BleCentral : public QObject {
    Q_OBJECT
public:
    enum class Kind { Real, Simulated };

    // "real" (default) or "simulated".
    static constexpr const char* kKindVariable = "BODYSCALE_BLUETOOTH";

    // The setting: an override made in this process, else the environment.
    static Kind configuredKind();
    // Overrides the environment for the rest of the process; nullopt drops it.
    static void setConfiguredKind(std::optional<Kind> kind);
    static BleCentral* create(QObject* parent = nullptr);
    static BleCentral* create(Kind kind, QObject* parent = nullptr);

    using QObject::QObject;

    // Unknown until the first stateUpdated.
    BlePowerState state() const { return m_state; }
    // Reports every advertisement, with no service filter; only when powered on.
    void scanForPeripherals();
    void stopScan();
    bool isScanning() const { return m_scanning; }
    // Only this central's peripherals, only when powered on.
    void connectPeripheral(BlePeripheral* peripheral);
    // Ends a connection or a pending attempt.
    void cancelPeripheralConnection(BlePeripheral* peripheral);

Q_SIGNALS:
    void stateUpdated(BlePowerState state);
    void peripheralDiscovered(BlePeripheral* peripheral, const QVariantMap& advertisementData, int rssi);
    void peripheralConnected(BlePeripheral* peripheral);
    void peripheralConnectFailed(BlePeripheral* peripheral, const QString& error);
    // Not sent when the radio goes off: stateUpdated says it then.
    void peripheralDisconnected(BlePeripheral* peripheral, const QString& error);

protected:
    // The radio's state as the implementation learnt it. Anything but on
    // ends the scan and every link (radioWentOff), then stateUpdated tells.
    void setPowerState(BlePowerState state);
    void setScanning(bool scanning) { m_scanning = scanning; }

    virtual void startScanning() = 0;
    virtual void stopScanning() = 0;
    // Links end without a disconnection signal.
    virtual void radioWentOff() = 0;
    // The peripheral is one of this central's (its child).
    virtual void connectOwnPeripheral(BlePeripheral* peripheral) = 0;
    virtual void cancelOwnPeripheral(BlePeripheral* peripheral) = 0;

private:
    bool isOwn(BlePeripheral* peripheral) const;

    BlePowerState m_state = BlePowerState::Unknown;
    bool m_scanning = false;
};

// The keys of the advertisement data the centrals report.
inline constexpr char kBleAdvertisedLocalName[] = "localName";
