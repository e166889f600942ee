#pragma once

#include <QtGlobal>

// Null-safe ways into the scale link (the one ScaleLinkSeams finds, its frame
// protocol and its transport) for code that must not care whether the link
// exists yet: a missing link reads as "not linked" and the calls do nothing.
namespace ScaleLinkAccess {

// A scale is linked right now.
bool isScaleLinked();
// Disconnects the linked scale, when one is linked.
void dropScaleLink();
// Guest weighing on or off on the link's frame protocol.
void setGuestMode(bool on);
// The link weighs a guest (user "0") for the guest weighing screen.
bool isGuestMode();

} // namespace ScaleLinkAccess
