/*
 * Keeps the three providers the composition root installs in one static; each getter calls its
 * provider when one is set, else returns an empty string or null, and setting a provider again
 * replaces the earlier one.
 */
#include "PublicClasses/Bluetooth/ScaleLinkSeams.h"

namespace {

struct Providers {
    ScaleLinkSeams::ViewedUserProvider viewedUser;
    ScaleLinkSeams::MainScreenProvider mainScreen;
    ScaleLinkSeams::LinkProvider link;
};

Providers& providers()
{
    // A function-local static is built on the first call, so setters and getters can run in any
    // order at startup.
    static Providers installed;
    return installed;
}

} // namespace

namespace ScaleLinkSeams {

void setViewedUserProvider(ViewedUserProvider provider)
{
    providers().viewedUser = std::move(provider);
}

void setMainScreenProvider(MainScreenProvider provider)
{
    providers().mainScreen = std::move(provider);
}

void setLinkProvider(LinkProvider provider)
{
    providers().link = std::move(provider);
}

QString viewedUser()
{
    return providers().viewedUser ? providers().viewedUser() : QString();
}

ScaleMainScreen* mainScreen()
{
    return providers().mainScreen ? providers().mainScreen() : nullptr;
}

BluetoothManager* link()
{
    return providers().link ? providers().link() : nullptr;
}

} // namespace ScaleLinkSeams
