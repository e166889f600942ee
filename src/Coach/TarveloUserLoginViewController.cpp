/*
 * Runs the advisor verification screen. It puts the form view under a titled bar, checks that both
 * fields are filled, and posts the account, PIN and current user id to the backend. On success it
 * marks the stored login profile as a coach before going back. A right swipe and the bar's left
 * button both pop the screen, and page views are logged under the object name set in the
 * constructor.
 */
#include "Coach/TarveloUserLoginViewController.h"

#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"

#include <QLineEdit>
#include <QPointer>

TarveloUserLoginViewController::TarveloUserLoginViewController(QWidget* parent)
    : ViewController(parent)
{
    // This name is also the page name that the analytics calls in viewWillAppear and
    // viewWillDisappear log.
    setObjectName(QStringLiteral("TarveloUserLoginViewController"));
}

void TarveloUserLoginViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Unity::addNavigationBar(this, QStringLiteral("登录"), false);
    mainView = MyBaseMainView::create<TarveloUserLoginMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    QPointer<TarveloUserLoginViewController> self(this);
    // A right swipe acts like the back button; the guard skips it once the controller is gone.
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->leftBtnClicked(nullptr);
    });
}

void TarveloUserLoginViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void TarveloUserLoginViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

void TarveloUserLoginViewController::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void TarveloUserLoginViewController::completeLogin(QObject*)
{
    // Focus is cleared before anything else, even when validation then stops the request.
    mainView->hideTheKeyboard(nullptr);
    const QString spid = mainView->getTarveloUserId()->text();
    const QString pin = mainView->getPassword()->text();
    // The account is checked first, so when both fields are empty only the account alert shows.
    if (spid.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请您输入账号！"), this);
        return;
    }
    if (pin.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请您输入密码！"), this);
        return;
    }
    // The PIN travels as typed: never in the clear over the network.
    const QString url = NetworkURLManager::getCheckCoashAndChangeUserTypeURL().toString();
    // When this check fails, the user sees the general network error and nothing is posted.
    if (!BackendSettings::maySendSecretsTo(url)) {
        qCWarning(lcBackend) << "the advisor verification is not sent: the backend is not reached by https";
        Unity::showTheErrorWhenNetworkConnetFailed();
        return;
    }
    ScreenRequest::post(
        this, url,
        {{QStringLiteral("userid"), Session::instance()->currentID()},
         {QStringLiteral("spid"), spid},
         {QStringLiteral("pin"), pin}},
        [this](const QJsonObject&) { verified(); },
        // The overlay stays over the re-login; the repeat reads the fields again.
        {.loading = QStringLiteral("验证中，请稍候..."),
         .loadingOverReLogin = true,
         .token = true,
         .again = [this] { completeLogin(nullptr); },
         .refusal = ScreenRequest::Refusal::RequestErrorText,
         .failed = ScreenRequest::logUnreadable});
}

void TarveloUserLoginViewController::verified()
{
    Session* app = Session::instance();
    CoreDataManager* store = CoreDataManager::manager();
    // Works on a copy and hands both the stored and the changed model to update. Without a stored
    // profile the type change is skipped, but the flag, alert and navigation below still run.
    if (auto stored = store->queryUserDetailModel(app->currentLoginID())) {
        UserInfoDetailModel coach = *stored;
        coach.setUser_userType(QStringLiteral("1"));
        store->update(*stored, coach);
    } else {
        qCWarning(lcStore) << "no stored profile of the login account to mark as a coach";
    }
    app->setIsHaveAdminister(true);
    Unity::showSystemAlertWithMessage(
        QStringLiteral("您已成为营养顾问账户，不再是其它营养顾问的客户，将从其它营养顾问的客户管理列表中移除。"), this);
    ViewController* main = AppScreens::mainScreen();
    MainScreenParts* parts = MainScreenParts::of(main);
    // The flag reaches the main screen's coach entries only when that screen and its parts exist.
    if (MainScreenCoachEntries* coach = parts ? parts->coach() : nullptr)
        coach->setIsGotoTheUserManagerController(1);
    NavigationController* navigation = navigationController();
    // Returns to the main screen when it is on this stack, otherwise to the root.
    if (navigation && main && navigation->viewControllers().contains(main))
        navigation->popToViewController(main, true);
    else if (navigation)
        navigation->popToRootViewControllerAnimated(true);
}
