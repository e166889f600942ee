/*
 * Builds the feedback screen and sends its two texts. viewDidLoad creates the form view, adds it
 * below the navigation bar and fills the contact field with the logged-in account's stored phone
 * number, leaving it empty when no profile is stored. The send button takes focus from both
 * fields, then posts the opinion and the contact to the backend's feedback path. A successful
 * reply shows a confirmation alert and pops the screen if it still exists and has a navigation
 * controller.
 */
#include "Social/FeedBackViewController.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "Social/FeedBackMainView.h"
#include "platform/NavigationController.h"

#include <QLineEdit>

FeedBackViewController::FeedBackViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("FeedBackViewController"));
}

void FeedBackViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("意见反馈"));
    showRightBtn(QStringLiteral("发送"));
    mainView = MyBaseMainView::create<FeedBackMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    Unity::UIViewControllerAddMainView(this, mainView);
    // When the form moves up it passes under the bar.
    mainView->lower();
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(Session::instance()->currentLoginID());
    mainView->telTextField->setText(profile ? profile->user_phone() : QString());
}

void FeedBackViewController::rightBtnClicked(QObject*)
{
    mainView->contentTextView->clearFocus();
    mainView->telTextField->clearFocus();
    // The reply may come after the screen has closed; the guarded pointer is null then, and the
    // pop is skipped.
    QPointer<FeedBackViewController> self(this);
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::FeedBack_Add),
        {{QStringLiteral("content"), mainView->contentTextView->text()},
         {QStringLiteral("contact"), mainView->telTextField->text()}},
        [self](const QJsonObject&) {
            Unity::showSystemAlertWithMessage(QStringLiteral("您的反馈已成功提交！"), self);
            if (self && self->navigationController())
                self->navigationController()->popViewControllerAnimated(true);
        },
        // A failure shows the network alert; the texts stay.
        ScreenRequest::outliving(QStringLiteral("提交中，请稍候...")));
}
