#include "PublicClasses/Bluetooth/BluetoothManager.h"

BluetoothManager::BluetoothManager(QObject* parent)
    : QObject(parent)
{
}
