// The main screen's ways into a profile page: the settings row, the home
// pager's head image and the health assessment's user strip.
#include "Account/AccountMainScreenEntries.h"

#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/ProfilePageChain.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/Unity.h"

AccountMainScreenEntries::AccountMainScreenEntries(MainScreenHost* host, MainScreenParts& parts)
    : m_host(host)
    , m_parts(parts)
{
}

void AccountMainScreenEntries::changeTheUserInfo()
{
    isSelfChangeInfo = true;
    if (Session::instance()->currentLoginID() == QLatin1String("(null)")) {
        Unity::showSystemAlertWithMessage(QStringLiteral("程序数据异常！请退出程序再试！"), m_host);
        // No chain runs: nothing may take the flag over later.
        isSelfChangeInfo = false;
        return;
    }
    getTwoItemsUserTestData(true);
}

void AccountMainScreenEntries::getTwoItemsUserTestData(bool isSelf)
{
    if (!m_host)
        return;
    Session* app = Session::instance();
    ProfileChainOptions options;
    options.userID = isSelf ? app->currentLoginID() : app->currentID();
    // Whom the chain opens for travels with it, a re-login's restart included,
    // so a flag left from another entry never reaches the page.
    options.isSelf = isSelf;
    options.overlayOn = m_host;
    QPointer<AccountMainScreenEntries> self(this);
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
        if (MainScreenHomePage* home = pushed && self->m_host ? self->m_parts.home() : nullptr)
            home->setNeedRefreshTheHomeView(1);
    };
    ProfilePageChain::run(m_host, std::move(options));
}
