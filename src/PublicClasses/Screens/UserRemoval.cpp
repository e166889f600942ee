/*
 * Handles a user who has disappeared from the phone's view. The notice names the user by the
 * stored name, falling back to the id. If the user is the logged-in account itself, the app goes
 * back to login. Otherwise the notice is shown and the user is dropped from the stored home
 * selection, and the home pager returns to page 0.
 */
#include "PublicClasses/Screens/UserRemoval.h"

#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/AlertView.h"
#include "platform/TextValue.h"

namespace UserRemoval {

QString nameInTheRemovalNotice(const QString& userId)
{
    // When there is no stored record, or its name counts as missing text, the raw id is used: an
    // unknown user "123" appears as "123".
    const auto stored = CoreDataManager::manager()->queryUserDetailModel(userId);
    const QString storedName = stored ? stored->user_name() : QString();
    return TextValue::isMissingText(storedName) ? userId : storedName;
}

void showTheRemovalNotice(const QString& message)
{
    auto* alert = new AlertView(QStringLiteral("提示"), message, AppScreens::mainScreenAs<AllControlViewController>(),
                                QStringLiteral("确认"));
    // This tag is how the main screen recognises the alert whose button returns to the home tab.
    alert->setTag(AllControlViewController::kBackToHomeAlertTag);
    alert->show();
}

void dropFromTheHomeSelection(const QString& userId)
{
    Session* app = Session::instance();
    // removeAll also clears duplicate entries of the id.
    app->selectedUserIdArr().removeAll(userId);
    // The selection is saved under the login id, so the next read of that login's home selection
    // no longer holds the user.
    Session::storeHomeSelection(app->currentLoginID(), app->selectedUserIdArr());
    // Viewing falls back to the account's own user.
    app->setCurrentID(app->currentLoginID());
    MainScreenParts* parts = MainScreenParts::current();
    if (MainScreenHomePage* home = parts ? parts->home() : nullptr) {
        home->setRealCurrentPage(0);
        home->refeshTheScrollViewShow();
    }
}

void cleanTheCancelAccount(const QString& userId)
{
    AllControlViewController* main = AppScreens::mainScreenAs<AllControlViewController>();
    if (!main)
        return;
    // When the removed account is the login itself there is no notice: the whole session returns
    // to the login screen.
    if (userId == Session::instance()->currentLoginID()) {
        main->backToLogin();
        return;
    }
    showTheRemovalNotice(QStringLiteral("账户：%1 已经注销！").arg(nameInTheRemovalNotice(userId)));
    dropFromTheHomeSelection(userId);
}

} // namespace UserRemoval
