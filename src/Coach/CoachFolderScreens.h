/*
 * Declares the coach side of the CoachScreens factory interface, where each override returns a
 * newly allocated screen for the caller to show.
 */
#pragma once

#include "PublicClasses/Screens/ScreenSeams.h"

// The coach's screens the main screen opens.
class CoachFolderScreens : public CoachScreens {
public:
    ViewController* makeCoashManageViewController() override;
    ViewController* makeTarveloUserLoginViewController() override;
    ViewController* makeUserManagerNewViewController(const UserInfoDetailModel& coach) override;
    ViewController* makeUserAccountManageViewController(const QList<UserInfoDetailModel>& userArr) override;
};
