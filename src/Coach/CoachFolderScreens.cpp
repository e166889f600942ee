/*
 * Builds the coach's screens for the main screen. Each factory returns a newly allocated screen,
 * and the two that take data hand it to the screen's setter first, so the screen already holds the
 * coach or the client list when the caller receives it.
 */
#include "Coach/CoachFolderScreens.h"

#include "Coach/CoashManageViewController.h"
#include "Coach/TarveloUserLoginViewController.h"
#include "Coach/UserAccountManageViewController.h"
#include "Coach/UserManagerNewViewController.h"

ViewController* CoachFolderScreens::makeCoashManageViewController()
{
    return new CoashManageViewController;
}

ViewController* CoachFolderScreens::makeTarveloUserLoginViewController()
{
    return new TarveloUserLoginViewController;
}

ViewController* CoachFolderScreens::makeUserManagerNewViewController(const UserInfoDetailModel& coach)
{
    auto* screen = new UserManagerNewViewController;
    screen->setCoashModel(coach);
    return screen;
}

ViewController* CoachFolderScreens::makeUserAccountManageViewController(const QList<UserInfoDetailModel>& userArr)
{
    auto* screen = new UserAccountManageViewController;
    screen->setUserArr(userArr);
    return screen;
}
