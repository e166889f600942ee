/*
 * Builds the account screens that other folders ask for through the AccountScreens seam. Each
 * method returns a newly made controller with no parent set here. Only the profile page and the
 * register page are configured before they are returned, from the input or flag the caller passes.
 */
#include "Account/AccountFolderScreens.h"

#include "Account/CancelAccountViewController.h"
#include "Account/ModifyPasswordViewController.h"
#include "Account/MyFamiliesController.h"
#include "Account/RegisterViewController.h"
#include "Account/UserInfoDetailViewController.h"

ViewController* AccountFolderScreens::makeModifyPasswordViewController()
{
    return new ModifyPasswordViewController;
}

ViewController* AccountFolderScreens::makeCancelAccountViewController()
{
    return new CancelAccountViewController;
}

ViewController* AccountFolderScreens::makeMyFamiliesController()
{
    return new MyFamiliesController;
}

// Every field of the ProfilePageInput is copied onto the new page before it is returned, so the
// page holds the self and close-family flags, both dictionaries, the title and the user id exactly
// as the caller gave them.
ViewController* AccountFolderScreens::makeUserInfoDetailViewController(const ProfilePageInput& input)
{
    auto* screen = new UserInfoDetailViewController;
    screen->setIsSelfChangeInfo(input.isSelfChangeInfo);
    screen->setIsCloseFamily(input.isCloseFamily);
    screen->setDataDict(input.dataDict);
    screen->setDataLineDict(input.dataLineDict);
    screen->setTitleName(input.titleName);
    screen->setUserID(input.userID);
    return screen;
}

ViewController* AccountFolderScreens::makeRegisterViewController(bool isNotLogin)
{
    auto* screen = new RegisterViewController;
    screen->setIsNotLogin(isNotLogin);
    return screen;
}
