#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"

// The scale link's manager does not carry its frame protocol and transport
// yet: until it does, no scale is ever linked, so there is nothing to drop
// and no guest mode to switch.
namespace ScaleLinkAccess {

bool isScaleLinked()
{
    return false;
}

void dropScaleLink()
{
}

void setGuestMode(bool on)
{
    Q_UNUSED(on);
}

bool isGuestMode()
{
    return false;
}

} // namespace ScaleLinkAccess
