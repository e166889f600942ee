/*
 * Implements the SocialScreens factory with this folder's screens, handing them to other folders
 * as ViewController or QWidget pointers through that interface. Most makers only construct a
 * screen. The privacy, print and share-sheet makers also set the one input each of those screens
 * reads when it loads. Two methods forward to the push helper and to the trend page's share
 * helper.
 */
#include "Social/SocialFolderScreens.h"

#include "Social/AboutUsViewController.h"
#include "Social/FeedBackViewController.h"
#include "Social/GeTuiHelper.h"
#include "Social/HelpViewController.h"
#include "Social/NotificationCenterViewController.h"
#include "Social/PrivacyProtocolViewController.h"
#include "Social/PrintAndShareMainView.h"
#include "Social/PrintViewController.h"
#include "Social/TrendPageShare.h"
#include "Social/WeightRememberViewController.h"
#include "platform/DeviceScreen.h"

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
    // The type must be set before the screen loads, because viewDidLoad picks both the title and
    // the text from it.
    auto* screen = new PrivacyProtocolViewController;
    screen->setPrivacyType(privacyType);
    return screen;
}

void SocialFolderScreens::bindClientIDToUser()
{
    GeTuiHelper::helper().bindClientIDToUserSuccess(nullptr, nullptr);
}

QWidget* SocialFolderScreens::makePrintAndShareMainView(QWidget* parent, PrintAndShareMainViewDelegate* delegate)
{
    // The sheet covers the whole screen from the origin, whatever size the parent has.
    auto* sheet = new PrintAndShareMainView(QRect(QPoint(0, 0), DeviceScreen::size()), parent);
    sheet->setDelegate(delegate);
    return sheet;
}

ViewController* SocialFolderScreens::makePrintViewController(const QImage& printImage)
{
    auto* screen = new PrintViewController;
    // The image is set before the screen loads, so the preview can take it when it does.
    screen->setPrintImage(printImage);
    return screen;
}

void SocialFolderScreens::presentTrendPrintAndShareView(const TrendShareInput& input)
{
    // A null page gets no sheet; otherwise the page's one TrendPageShare is reused, or made on the
    // first share.
    if (TrendPageShare* share = TrendPageShare::of(input.page))
        share->presentPrintAndShareView(input);
}
