/*
 * Sets up the no-network screen after load: the base setup, the title, then a newly created main
 * view added to this controller.
 */
#include "PublicClasses/Screens/NoNetConnectViewController.h"

#include "PublicClasses/Widgets/NoNetworkView.h"
#include "PublicClasses/Widgets/Unity.h"

void NoNetConnectViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("无网络连接"));
    m_mainView = MyBaseMainView::create<NoNetConnectMainView>();
    Unity::UIViewControllerAddMainView(this, m_mainView);
}
