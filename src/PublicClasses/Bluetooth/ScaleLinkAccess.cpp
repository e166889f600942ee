#include "ScaleLinkAccess.h"

#include "BluetoothManager.h"
#include "PublicClasses/AppDelegate.h"

// The scale link's manager does not carry its frame protocol and transport
// yet; until it does, there is never a linked scale to report or drop.
namespace ScaleLinkAccess {

bool isScaleLinked()
{
    return false;
}

void dropScaleLink()
{
    if (!isScaleLinked())
        return;
}

void setGuestMode(bool on)
{
    Q_UNUSED(on);
    if (!AppDelegate::getInstance()->blueManager())
        return;
}

} // namespace ScaleLinkAccess
