#include "Social/SocialFolderScreens.h"

#include "Social/AboutUsViewController.h"
#include "Social/FeedBackViewController.h"
#include "Social/GeTuiHelper.h"
#include "Social/HelpViewController.h"
#include "Social/NotificationCenterViewController.h"
#include "Social/PrivacyProtocolViewController.h"
#include "Social/WeightRememberViewController.h"

ViewController* SocialFolderScreens::makeWeightRememberViewController()
{
    return new WeightRememberViewController;
}

ViewController* SocialFolderScreens::makeAboutUsViewController()
{
    return new AboutUsViewController;
}

ViewController* SocialFolderScreens::makeNotificationCenterViewController()
{
    return new NotificationCenterViewController;
}

ViewController* SocialFolderScreens::makeHelpViewController()
{
    return new HelpViewController;
}

ViewController* SocialFolderScreens::makeFeedBackViewController()
{
    return new FeedBackViewController;
}

ViewController* SocialFolderScreens::makePrivacyProtocolViewController(int privacyType)
{
    auto* screen = new PrivacyProtocolViewController;
    screen->setPrivacyType(privacyType);
    return screen;
}

void SocialFolderScreens::bindClientIDToUser()
{
    GeTuiHelper::helper().bindClientIDToUserSuccess(nullptr, nullptr);
}
