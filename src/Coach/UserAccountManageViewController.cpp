/*
 * Shows the coach's client list right after verification and sends the list view's buttons and
 * rows on to other screens. viewDidLoad builds the navigation bar with its confirm button, creates
 * the main view with this controller as its delegate, and fills it from m_userArr through
 * refeshTheTableData. Opening a client's page sets m_isFromAddBack once that page is pushed. The
 * next viewWillAppear then fetches the client list from the server and fills the view again.
 * Confirm returns to the home screen host, while back and the right swipe pop one screen.
 */
#include "Coach/UserAccountManageViewController.h"

#include "Coach/AddOffLineViewController.h"
#include "Coach/ClientPageOptions.h"
#include "Coach/VistorInfoViewController.h"

#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Screens/ProfilePageChain.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/ViewStyle.h"

#include <QJsonArray>
#include <QPointer>
#include <QPushButton>

namespace {
namespace client_list {

const QString kPageName = QStringLiteral("UserAccountManageViewController");

} // namespace client_list
} // namespace

UserAccountManageViewController::UserAccountManageViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(client_list::kPageName);
}

void UserAccountManageViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    MyCustomNavBar* bar = Unity::addNavigationBar(this, QStringLiteral("客户管理"), false);
    if (bar) {
        navConfirmBtn = new QPushButton(QStringLiteral("确认"), bar);
        navConfirmBtn->setObjectName(QStringLiteral("navConfirmBtn"));
        navConfirmBtn->setFont(Unity::getSystemFont(15));
        navConfirmBtn->setFlat(true);
        navConfirmBtn->setFocusPolicy(Qt::NoFocus);
        navConfirmBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: white; }"));
        // Pinned to the bar's bottom-right corner: on a 375×64 bar the button sits at (325, 32)
        // and is 40×20.
        ViewStyle::pin(navConfirmBtn, [](const QRect& r) { return QRect(r.width() - 10 - 40, r.height() - 12 - 20, 40, 20); });
        navConfirmBtn->show();
        navConfirmBtn->raise();
        // The click handler holds a guarded pointer, so a click that arrives after this controller
        // is destroyed does nothing.
        QPointer<UserAccountManageViewController> self(this);
        connect(navConfirmBtn, &QPushButton::clicked, this, [self] {
            if (self)
                self->navConfirmBtnClicked(self->navConfirmBtn);
        });
    }
    mainView = new UserAccountManageMainView(this);
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    // Fills the list from whatever m_userArr holds at this moment, so setUserArr must be called
    // before the view loads for the first rows to show.
    refeshTheTableData();
    QPointer<UserAccountManageViewController> self(this);
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr(nullptr);
    });
}

void UserAccountManageViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(client_list::kPageName);
    // Set only by getTwoItemsUserTestData once a client's page is pushed; the add, guest and
    // register screens pushed from here leave it false.
    if (m_isFromAddBack)
        refreshTheClients();
}

void UserAccountManageViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(client_list::kPageName);
}

void UserAccountManageViewController::refeshTheTableData()
{
    if (!mainView)
        return;
    // The view gets its own list, and refreshTheHighLight runs before refreshTheData so the table
    // reloads with ticks rebuilt for the new rows.
    mainView->userDataArr = m_userArr;
    mainView->refreshTheHighLight();
    mainView->refreshTheData(nullptr);
}

// A server error keeps the flag, so the next appearance tries again; a
// network failure does not.
void UserAccountManageViewController::refreshTheClients()
{
    ScreenRequest::get(
        this, NetworkURLManager::getCoachGetAllUsersURL().toString(), {},
        [this](const QJsonObject& answer) {
            // The answer's data value goes to the store, which returns the client records that
            // replace the list.
            m_userArr = CoreDataManager::manager()->addUsersIntoDataSource(answer.value(QStringLiteral("data")));
            refeshTheTableData();
            // Cleared only after the list is shown, so a success ends the refetching until another
            // client page is pushed.
            m_isFromAddBack = false;
        },
        {.loading = QStringLiteral("正在刷新，请稍候..."),
         .token = true,
         .loginId = true,
         .again = [this] { refreshTheClients(); },
         .refusal = ScreenRequest::Refusal::RequestErrorText,
         .failed = [this](const RequestError&) { m_isFromAddBack = false; }});
}

void UserAccountManageViewController::getTwoItemsUserTestData(const QString& userId)
{
    ProfileChainOptions options = clientPageOptions(this, userId);
    QPointer<UserAccountManageViewController> self(this);
    // Only a chain that actually pushed a page marks the refetch, and nothing is set if the
    // controller is gone by then.
    options.finished = [self](bool pushed) {
        if (self && pushed)
            self->m_isFromAddBack = true;
    };
    ProfilePageChain::run(this, std::move(options));
}

void UserAccountManageViewController::navConfirmBtnClicked(QObject*)
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // Pops to the first home screen host in the stack's order; if the stack has none, the button
    // does nothing.
    for (ViewController* screen : navigation->viewControllers()) {
        if (qobject_cast<MainScreenHost*>(screen)) {
            navigation->popToViewController(screen, true);
            return;
        }
    }
}

void UserAccountManageViewController::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void UserAccountManageViewController::swipeGtr(QObject*)
{
    // The right swipe does exactly what the back button does.
    leftBtnClicked(nullptr);
}

// --- The main view's buttons and rows ---------------------------------------------------

void UserAccountManageViewController::addNewUserAccount(QObject*)
{
    ScreenSeams::push(this, new AddOffLineViewController, "AddOffLineViewController");
}

void UserAccountManageViewController::confirmUserAccount(QObject*)
{
    ScreenSeams::push(this, new VistorInfoViewController, "VistorInfoViewController");
}

void UserAccountManageViewController::gotoTheUserDetail(const UserInfoDetailModel& user)
{
    getTwoItemsUserTestData(user.user_id());
}

void UserAccountManageViewController::helpRegister(QObject*)
{
    AccountScreens* screens = ScreenSeams::account();
    ScreenSeams::push(this, screens ? screens->makeRegisterViewController(true) : nullptr, "RegisterViewController");
}
