#pragma once

#include <QString>

#include <functional>

class BluetoothManager;
class ScaleMainScreen;

// What the scale link needs of the app above it: the user viewed (weighed
// outside guest mode), the main screen and the link the main screen made.
// The composition root hands them in; until then there are none.
namespace ScaleLinkSeams {

using ViewedUserProvider = std::function<QString()>;
using MainScreenProvider = std::function<ScaleMainScreen*()>;
using LinkProvider = std::function<BluetoothManager*()>;

void setViewedUserProvider(ViewedUserProvider provider);
void setMainScreenProvider(MainScreenProvider provider);
void setLinkProvider(LinkProvider provider);

QString viewedUser();
ScaleMainScreen* mainScreen();
BluetoothManager* link();

} // namespace ScaleLinkSeams
