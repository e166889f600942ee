#pragma once

#include "PublicClasses/Screens/ScreenSeams.h"
#include "platform/ViewController.h"

#include <QList>

// Makers that record what a screen was opened with and hand back an empty
// screen named for it, so a test checks the seam's input without the screen
// behind it. Install with ScreenSeams::set...(std::make_shared<...>()).

// Profile pages ("profilePage").
class RecordingAccountScreens : public AccountScreens {
public:
    ViewController* makeModifyPasswordViewController() override { return named("modifyPasswordPage"); }
    ViewController* makeCancelAccountViewController() override { return named("cancelAccountPage"); }
    ViewController* makeMyFamiliesController() override { return named("familiesPage"); }
    ViewController* makeUserInfoDetailViewController(const ProfilePageInput& input) override
    {
        opened.append(input);
        return named("profilePage");
    }

    QList<ProfilePageInput> opened;

private:
    static ViewController* named(const char* name)
    {
        auto* screen = new ViewController;
        screen->setObjectName(QString::fromLatin1(name));
        return screen;
    }
};

// The social makers with no screens behind them, for tests that watch one
// call of the seam.
class NoSocialScreens : public SocialScreens {
public:
    ViewController* makeWeightRememberViewController() override { return nullptr; }
    ViewController* makeAboutUsViewController() override { return nullptr; }
    ViewController* makeNotificationCenterViewController() override { return nullptr; }
    ViewController* makeHelpViewController() override { return nullptr; }
    ViewController* makeFeedBackViewController() override { return nullptr; }
    ViewController* makePrivacyProtocolViewController(int) override { return nullptr; }
    void bindClientIDToUser() override {}
};
