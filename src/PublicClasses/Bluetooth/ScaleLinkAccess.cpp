#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"

#include "PublicClasses/Bluetooth/BLEModel.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/ScaleLinkSeams.h"

// The link is made a second after the main screen loads and is gone with
// it; every way in reads a missing link as "not linked" and does nothing.
namespace {

BLEModel* linkModel()
{
    BluetoothManager* manager = ScaleLinkSeams::link();
    return manager ? manager->bleModel() : nullptr;
}

BLElib* linkTransport()
{
    BLEModel* model = linkModel();
    return model ? model->bleManager() : nullptr;
}

} // namespace

namespace ScaleLinkAccess {

bool isScaleLinked()
{
    BLElib* transport = linkTransport();
    return transport && transport->isConnected();
}

void dropScaleLink()
{
    if (BLElib* transport = linkTransport())
        transport->disconnectPeripheral(transport->connectedPeripheral());
}

void setGuestMode(bool on)
{
    if (BLEModel* model = linkModel())
        model->setIsVistorTest(on);
}

bool isGuestMode()
{
    BLEModel* model = linkModel();
    return model && model->isVistorTest();
}

} // namespace ScaleLinkAccess
