/*
 * Each override answers the seam with one of the account folder's own controllers. The concrete
 * screen headers are included only by the .cpp, so this header needs nothing but the seam.
 */
#pragma once

#include "PublicClasses/Screens/ScreenSeams.h"

// The account screens other folders open.
class AccountFolderScreens : public AccountScreens {
public:
    ViewController* makeModifyPasswordViewController() override;
    ViewController* makeCancelAccountViewController() override;
    ViewController* makeMyFamiliesController() override;
    ViewController* makeUserInfoDetailViewController(const ProfilePageInput& input) override;
    ViewController* makeRegisterViewController(bool isNotLogin) override;
};
