/*
 * Declares the Qt Bluetooth central and its peripheral, friends of each other. The central can
 * call a peripheral's private link methods, and the peripheral can emit the central's signals. The
 * central keys its peripherals by identifierOf. Each peripheral holds its latest device info, a
 * guarded controller pointer, and a map from each BleService to the Qt service object behind it.
 */
#pragma once

#include "platform/BleCentral.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QHash>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QPointer>

// The real radio through Qt Bluetooth (BlueZ on Linux; the same code on
// phones). A machine without a usable adapter reads as powered off.
class QtBleCentral : public BleCentral {
    Q_OBJECT
public:
    explicit QtBleCentral(QObject* parent = nullptr);

protected:
    void startScanning() override;
    void stopScanning() override;
    void radioWentOff() override;
    void connectOwnPeripheral(BlePeripheral* peripheral) override;
    void cancelOwnPeripheral(BlePeripheral* peripheral) override;

private:
    friend class QtBlePeripheral;

    BlePowerState adapterState() const;
    void reportDevice(const QBluetoothDeviceInfo& info);
    void discoveryFailed(QBluetoothDeviceDiscoveryAgent::Error error);

    QBluetoothLocalDevice* m_adapter = nullptr;
    QBluetoothDeviceDiscoveryAgent* m_agent = nullptr;
    // One peripheral per identifier; entries are never removed.
    QHash<QString, class QtBlePeripheral*> m_peripherals;
};

class QtBlePeripheral : public BlePeripheral {
    Q_OBJECT
public:
    QtBlePeripheral(const QBluetoothDeviceInfo& info, QtBleCentral* central);

    void updateInfo(const QBluetoothDeviceInfo& info);

    void discoverServices() override;
    void discoverCharacteristics(BleService* service) override;
    void readValue(BleCharacteristic* characteristic) override;
    void setNotifyValue(bool enabled, BleCharacteristic* characteristic) override;
    void writeValue(const QByteArray& data, BleCharacteristic* characteristic, WriteType type) override;

    static QString identifierOf(const QBluetoothDeviceInfo& info);

private:
    friend class QtBleCentral;

    void connectLink();
    void cancelLink();
    void radioOff();
    void dropController();
    void serviceStateChanged(BleService* service, QLowEnergyService::ServiceState state);
    BleCharacteristic* findCharacteristic(QLowEnergyService* remote, const QLowEnergyCharacteristic& c) const;
    QLowEnergyService* remoteOf(BleCharacteristic* characteristic, QLowEnergyCharacteristic* found) const;

    QBluetoothDeviceInfo m_info;
    // Not owned; used to emit the central's signals.
    QtBleCentral* m_central;
    // Goes null if the controller is deleted; dropController also sets it to null.
    QPointer<QLowEnergyController> m_controller;
    // Filled on demand by discoverCharacteristics and cleared by dropController and by each
    // service discovery; the keys are this peripheral's current services.
    QHash<BleService*, QLowEnergyService*> m_remote;
};
