#include "AllControlViewController.h"

#include "AppDelegate.h"
#include "PublicConstants.h"
#include "Unity.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

AllControlViewController::AllControlViewController(QWidget* parent)
    : QWidget(parent)
{
}

void AllControlViewController::convertToTheLogin()
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral("0"), Unity::loginMarkerKey());
    defaults.setObject(QStringLiteral("0"), QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));
    // Still to come with the log-out: cancel the local notifications, drop
    // the scale link and put a new login page at the window's root.
    NotificationCenter::defaultCenter().removeObserver(this);
    AppDelegate::getInstance()->selectedUserIdArr().clear();
}
