/*
 * Shows the account's coach from coashModel and handles the page's two choices. Becoming a coach
 * pushes the coach login screen. Ending the binding asks for confirmation before posting the
 * delete request, and the answer comes back through alertView because this controller is the
 * alert's delegate.
 */
#include "Coach/UserManagerNewViewController.h"

#include "Coach/TarveloUserLoginViewController.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"

#include <QLabel>
#include <QPointer>

UserManagerNewViewController::UserManagerNewViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("UserManagerNewViewController"));
}

void UserManagerNewViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("客户管理"));
    mainView = MyBaseMainView::create<UserManagerNewMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    // These fields are read from coashModel when the view loads, so setCoashModel must be called
    // before then.
    Unity::setHeaderImageURL(coashModel.user_headImage(), mainView->headerImgView);
    mainView->telLabel->setText(coashModel.user_phone());
    mainView->nameLabel->setText(coashModel.user_name());
}

void UserManagerNewViewController::cancelBindCoash_UserManagerNew(QObject*)
{
    auto* alert = new AlertView(QString(), QStringLiteral("解除绑定后，您将从该营养顾问的客户列表中移除。不在是该营养顾问的客户。"),
                                this, QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setSafeButtonIndex(0);
    alert->show();
}

void UserManagerNewViewController::becomCoash_UserManagerNew(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new TarveloUserLoginViewController, true);
}

void UserManagerNewViewController::alertView(AlertView*, int clickedButtonAtIndex)
{
    // Index 0 is the cancel button; only 1, the single other button, sends the request.
    if (clickedButtonAtIndex != 1)
        return;
    QPointer<UserManagerNewViewController> self(this);
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::User_DeleteCoach), {},
        [self](const QJsonObject&) {
            // The pop is skipped if the controller is destroyed by the time the answer arrives.
            if (self && self->navigationController())
                self->navigationController()->popViewControllerAnimated(true);
            Unity::showSystemAlertWithMessage(QStringLiteral("解除绑定成功！"), self);
        },
        ScreenRequest::outliving(QStringLiteral("加载中，请稍候...")));
}
