#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class BlePeripheral;

// What the transport reports. Every event goes to the delegate, so each one
// must be answered (an empty body where there is nothing to do).
class BLElibDelegate {
public:
    virtual ~BLElibDelegate() = default;

    // Every advertisement the scan reports.
    virtual void didFoundPeripheral(BlePeripheral* peripheral, const QVariantMap& advertisementData, int RSSI) = 0;
    // After service discovery of a new link, whether the scale service was
    // found or not (see BLElib::connectedService()).
    virtual void didConnectPeripheral(BlePeripheral* peripheral) = 0;
    virtual void didFailToConnectPeripheral(BlePeripheral* peripheral, const QString& error) = 0;
    virtual void didDisconnectPeripheral(BlePeripheral* peripheral) = 0;
    // A value arrived (read answer or notification); never null.
    virtual void didRecieveData(const QByteArray& data) = 0;
    // A write was confirmed; carries the characteristic's value.
    virtual void didSendData(const QByteArray& data) = 0;
};
