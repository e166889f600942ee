// The main screen's ways into a profile page: the settings row, the home
// pager's head image and the health assessment's user strip.
#include "PublicClasses/Screens/AllControlViewController.h"

#include "PublicClasses/Screens/ProfilePageChain.h"
#include "PublicClasses/State/AppDelegate.h"
#include "PublicClasses/Widgets/Unity.h"

void AllControlViewController::changeTheUserInfo(QObject*)
{
    isSelfChangeInfo = true;
    if (AppDelegate::getInstance()->currentLoginID() == QLatin1String("(null)")) {
        Unity::showSystemAlertWithMessage(QStringLiteral("程序数据异常！请退出程序再试！"), this);
        // No chain runs: nothing may take the flag over later.
        isSelfChangeInfo = false;
        return;
    }
    getTwoItemsUserTestData(true);
}

void AllControlViewController::goToTheDetailUserViewController(QObject*)
{
    getTwoItemsUserTestData(false);
}

void AllControlViewController::headImageViewTap(QObject*)
{
    getTwoItemsUserTestData(false);
}

void AllControlViewController::getTwoItemsUserTestData(bool isSelf)
{
    AppDelegate* app = AppDelegate::getInstance();
    ProfileChainOptions options;
    options.userID = isSelf ? app->currentLoginID() : app->currentID();
    // Whom the chain opens for travels with it, a re-login's restart included,
    // so a flag left from another entry never reaches the page.
    options.isSelf = isSelf;
    options.overlayOn = this;
    QPointer<AllControlViewController> self(this);
    options.restart = [self, isSelf] {
        if (self)
            self->getTwoItemsUserTestData(isSelf);
    };
    options.cleanUpCancelledAccount = true;
    options.silentGirthTransportFailure = true;
    options.finished = [self](bool pushed) {
        if (!self)
            return;
        self->isSelfChangeInfo = false;
        if (pushed)
            self->needRefreshTheHomeView = 1;
    };
    ProfilePageChain::run(this, std::move(options));
}
