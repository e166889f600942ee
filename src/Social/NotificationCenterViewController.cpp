/*
 * Hosts the message list screen. viewDidLoad builds NotificationCenterMainView and observes the
 * remote-notification name, refreshing the list from page one each time it is posted. The observer
 * is removed when the screen starts to leave. Leaving through the back button clears the red dot
 * and then asks the server to check again.
 */
#include "Social/NotificationCenterViewController.h"

#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/RedDotScreen.h"
#include "PublicClasses/State/UnreadMessages.h"
#include "PublicClasses/Widgets/Unity.h"
#include "Social/NotificationCenterMainView.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"

NotificationCenterViewController::NotificationCenterViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("NotificationCenterViewController"));
}

void NotificationCenterViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("消息中心"));
    m_mainView = MyBaseMainView::create<NotificationCenterMainView>(this);
    m_mainView->setObjectName(QStringLiteral("mainView"));
    Unity::UIViewControllerAddMainView(this, m_mainView);
    // The observer is keyed by this, which is what removeObserver(this) removes.
    NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(USER_RECIVE_REMOTE_NOTIFICATION_NAME), [this](const Notification&) { reloadData(); });
}

void NotificationCenterViewController::viewWillDisappear(bool animated)
{
    MyBaseViewController::viewWillDisappear(animated);
    // From the start of leaving: the check that leaving starts may light the
    // dot again, and this list is no longer shown.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void NotificationCenterViewController::reloadData()
{
    if (m_mainView)
        m_mainView->refreshData();
}

void NotificationCenterViewController::leftBtnClicked(QObject* sender)
{
    NavigationController* navigation = navigationController();
    // Acts only while this screen is on top, so a repeated back tap during the pop does not clear
    // the dot or ask again.
    if (!navigation || navigation->topViewController() != this)
        return;
    MyBaseViewController::leftBtnClicked(sender);
    // The base pops first, then the dot is closed, then the server check runs, which may light the
    // dot again.
    if (RedDotScreen* main = AppScreens::redDotScreen())
        main->closeRedDot();
    UnreadMessages::checkServerNotificationCenter();
}
