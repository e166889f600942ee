/*
 * Drives the cancel-account screen. On load it builds the form, shows the stored login phone
 * number and at once requests an SMS code. The form's requests come back here as delegate calls:
 * cancelling first shows a warning alert, and only the confirming button posts the code to
 * unregister the user, after which the app switches to a new login. The controller's
 * CaptchaCountdown keeps the code button off during the wait and is stopped on leaving or on
 * success.
 */
#include "Account/CancelAccountViewController.h"

#include "Account/CaptchaCountdown.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
namespace cancel_account_screen {

// This is the alert button index that confirms removal; any other index, including 0, does
// nothing.
constexpr int kConfirmIndex = 1;

} // namespace cancel_account_screen
} // namespace

CancelAccountViewController::CancelAccountViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("CancelAccountViewController"));
}

void CancelAccountViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("注销账号"));
    mainView = MyBaseMainView::create<CancelAccountMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    mainView->titleLabel->setText(
        QStringLiteral("验证码已发送到您的注册手机号%1")
            .arg(UserDefaults::standard().stringForKey(QString::fromLatin1(USER_LOGIN_TELNUMBER))));
    // The button comes back when the display would show 1 s.
    captureTimer = new CaptchaCountdown(mainView->captchaBtn, 1, this);
    // The countdown has to exist before this first request, because both its success and its
    // failure handler call into captureTimer.
    sendCaptch_CancelAccount(nullptr);
}

void CancelAccountViewController::leftBtnClicked(QObject*)
{
    mainView->captchTextField->clearFocus();
    // The timer is stopped before the pop so it no longer ticks on the button of a screen that is
    // leaving.
    captureTimer->stop();
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void CancelAccountViewController::refreshTheCaptureBtnTitle()
{
    captureTimer->refreshTheCaptureBtnTitle();
}

void CancelAccountViewController::sendCaptch_CancelAccount(QObject*)
{
    // The request carries no parameters. On failure the button is switched back on so the user can
    // ask again, and the again handler repeats this same send.
    ScreenRequest::get(
        this, BackendPath::urlString(BackendPath::User_GetUnregisterVerifyCode), {},
        [this](const QJsonObject&) {
            Unity::showSystemAlertWithMessage(QStringLiteral("验证码已成功发送到您的手机！请查收！"), this);
            // A second answer restarts the one countdown from 120.
            captureTimer->start();
        },
        {.again = [this] { sendCaptch_CancelAccount(nullptr); },
         .failed = [this](const RequestError&) { captureTimer->setButtonEnabled(true); }});
}

void CancelAccountViewController::cancelAccount_CancelAccount(QObject*)
{
    auto* alert = new AlertView(QString(), QStringLiteral("注销账号将删除您所有的历史数据，是否继续注销？"), this,
                                QStringLiteral("取消"), {QStringLiteral("注销")});
    // The alert's buttons are the cancel title followed by the single "注销" button, and alertView
    // below receives the press.
    alert->setSafeButtonIndex(0);
    alert->show();
}

void CancelAccountViewController::alertView(AlertView*, int clickedButtonAtIndex)
{
    if (clickedButtonAtIndex == cancel_account_screen::kConfirmIndex)
        unregisterTheUser();
}

void CancelAccountViewController::unregisterTheUser()
{
    // The code is read from the field when the request is built, so text typed afterwards does not
    // change it.
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::User_UnregisterUser),
        {{QStringLiteral("code"), mainView->captchTextField->text()}},
        [this](const QJsonObject&) {
            Unity::showSystemAlertWithMessage(QStringLiteral("注销成功！"), this);
            // The countdown is stopped before the switch to login, so no tick reaches the old
            // screen's button.
            captureTimer->stop();
            // Ends the session and makes a new login root; this screen goes with the old one.
            AppScreens::convertToTheLogin();
        },
        // The warning is asked again, not the cancellation sent by itself.
        {.again = [this] { cancelAccount_CancelAccount(nullptr); },
         .failed = [this](const RequestError&) { captureTimer->setButtonEnabled(true); }});
}
