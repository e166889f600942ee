#pragma once

#include "PublicClasses/Bluetooth/BLElibDelegate.h"
#include "platform/BleCentral.h"

#include <QObject>
#include <QPointer>

#include <functional>

// The app's Bluetooth LE central for the scale: scans without a filter,
// connects the peripheral it is told to, finds the scale service and its
// write characteristic, listens to every characteristic of that service and
// writes blocks in chunks. It knows nothing of frames; every event goes to
// its delegate. All on the main thread.
//
// Scale service 0x18F0 or 0xFF12; write characteristic 0x2AF1 or 0xFF01
// (any service with any characteristic; the last one listed wins). Writes
// without response, at most 20 bytes each, with a 20 ms pause of the calling
// thread after every third write (counted across calls) so that the scale's
// receive side keeps up.
class BLElib : public QObject {
    Q_OBJECT
public:
    static constexpr int kChunkSize = 20;
    static constexpr int kWritesBetweenPauses = 3;
    static constexpr int kPauseMicroseconds = 20000;

    // Makes the central (the BODYSCALE_BLUETOOTH setting picks which);
    // scanning starts as soon as it reports powered on.
    explicit BLElib(QObject* parent = nullptr);
    ~BLElib() override;

    // Not owned.
    BLElibDelegate* BLEDelegate() const { return m_BLEDelegate; }
    void setBLEDelegate(BLElibDelegate* delegate) { m_BLEDelegate = delegate; }

    // Writes since the last pause.
    qint64 txDelayCounter() const { return m_txDelayCounter; }
    void setTxDelayCounter(qint64 counter) { m_txDelayCounter = counter; }

    BleCentral* centralManager() const { return m_centralManager; }
    // Null when no peripheral is held.
    BlePeripheral* connectedPeripheral() const { return m_connectedPeripheral.data(); }
    // Null until found on the held peripheral.
    BleCharacteristic* msgCharacteristic() const { return m_msgCharacteristic.data(); }
    BleService* connectedService() const { return m_connectedService.data(); }

    // The text is not used: scanning is never limited to the scale's service.
    void startScanningForUUIDString(const QString& uuidString = QString());
    void stopScanning();
    void connectPeripheral(BlePeripheral* peripheral);
    void disconnectPeripheral(BlePeripheral* peripheral);
    // The app-wide test of whether the scale is linked.
    bool isConnected() const { return !m_connectedPeripheral.isNull(); }
    // False, with a log line, when there is no data, peripheral or write
    // characteristic; true otherwise (an empty block writes nothing).
    bool sendData(const QByteArray& data);
    // Forgets the held peripheral with its service and write characteristic.
    void clearDevices();

    static bool isScaleService(const QBluetoothUuid& uuid);
    static bool isWriteCharacteristic(const QBluetoothUuid& uuid);

    // The pause blocks the calling thread; tests replace it to observe it.
    using PauseFunction = std::function<void(int microseconds)>;
    void setPauseFunction(PauseFunction pause);

private:
    void centralStateUpdated(BlePowerState state);
    void peripheralConnected(BlePeripheral* peripheral);
    void peripheralConnectFailed(BlePeripheral* peripheral, const QString& error);
    void peripheralDisconnected(BlePeripheral* peripheral);
    void servicesDiscovered(BlePeripheral* peripheral);
    void characteristicsDiscovered(BleService* service);
    void valueUpdated(BleCharacteristic* characteristic);
    void valueWritten(BleCharacteristic* characteristic);

    BLElibDelegate* m_BLEDelegate = nullptr;
    qint64 m_txDelayCounter = 0;
    BleCentral* m_centralManager = nullptr;
    QPointer<BlePeripheral> m_connectedPeripheral;
    QPointer<BleCharacteristic> m_msgCharacteristic;
    QPointer<BleService> m_connectedService;
    PauseFunction m_pause;
};
