#pragma once

#include <QObject>

// Owner of the scale link: device search, the picker and the frame protocol.
class BluetoothManager : public QObject {
    Q_OBJECT
public:
    explicit BluetoothManager(QObject* parent = nullptr);
};
