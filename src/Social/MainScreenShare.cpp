// The main screen's share sheet: printing and sharing the home, assessment
// and plan pages.
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/ShareFlow.h"
#include "PublicClasses/State/AppDelegate.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TextValue.h"

namespace {
namespace main_share {

bool isShown(const QWidget* view)
{
    return view && !view->isHidden();
}

// A goal needs all three weights; a missing profile has none.
bool hasAGoal(const std::optional<UserInfoDetailModel>& profile)
{
    if (!profile)
        return false;
    for (const QString& weight : {profile->user_weightObject(), profile->user_weightInit(), profile->user_weight()})
        if (TextValue::intValue(weight) == 0)
            return false;
    return true;
}

} // namespace main_share
} // namespace

void AllControlViewController::addUser(QObject*)
{
    presentPrintAndShareView();
}

void AllControlViewController::presentPrintAndShareView()
{
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(AppDelegate::getInstance()->currentID());
    if (main_share::isShown(bodyThinPlanBgView) && !main_share::hasAGoal(profile)) {
        openTheWeightEditor(false);
        Unity::showSystemAlertWithMessage(QStringLiteral("请先设置您的塑形目标！"), this);
        return;
    }
    ShareFlow::openTheSheet(this, this);
}

void AllControlViewController::printBtnClicked(QObject*)
{
    ShareFlow::closeTheSheet(this);
    switch (typePrint) {
    case 0:
        ShareFlow::pushThePrintPreview(this, Unity::captureScreenShot(homeMainV));
        break;
    case 1: {
        ScrollView* scroll = assessmentPage ? assessmentPage->getMyScrollView() : nullptr;
        if (scroll)
            scroll->setClipsToBounds(false);
        const QImage image = Unity::captureScreenShot(scroll);
        ShareFlow::pushThePrintPreview(this, image);
        if (scroll)
            scroll->setClipsToBounds(true);
        break;
    }
    case 2: {
        QWidget* goalButton = planPage ? planPage->setObjWeightBtn() : nullptr;
        const bool wasHidden = goalButton && goalButton->isHidden();
        if (goalButton)
            goalButton->hide();
        const QImage image = Unity::captureScreenShot(bodyThinPlanMainV);
        ShareFlow::pushThePrintPreview(this, image);
        if (goalButton && !wasHidden)
            goalButton->show();
        break;
    }
    default:
        break;
    }
}

void AllControlViewController::shareVersion_2_5()
{
    ShareFlowRequest request;
    request.channel = ShareFlow::closeTheSheet(this);
    request.overlayOver = this;
    // Home, then assessment, then plan: a later visible page wins.
    int shareType = 0;
    if (main_share::isShown(homeMainV))
        shareType = 1;
    if (main_share::isShown(bodyAssessmentBgView))
        shareType = 3;
    if (main_share::isShown(bodyThinPlanBgView))
        shareType = 2;
    request.url = getSharedPrintURL();
    request.post = true;
    request.parameters = {{QStringLiteral("shareType"), QString::number(shareType)},
                          {QStringLiteral("userId"), AppDelegate::getInstance()->currentID()}};
    request.failureText = QStringLiteral("加载数据错误，请稍候再试！");
    // The same builder as messageToShare(), safe after this screen is gone.
    request.messageToShare = &ShareFlow::messageToShare;
    ShareFlow::run(request);
}

QString AllControlViewController::getSharedPrintURL() const
{
    if (main_share::isShown(homeMainV))
        return NetworkURLManager::getPrintSharedHomeMainViewURL().toString();
    if (main_share::isShown(bodyAssessmentBgView))
        return NetworkURLManager::getPrintSharedBodyAssetsViewURL().toString();
    return NetworkURLManager::getPrintSharedBodyThinViewURL().toString();
}

WeiboMessage AllControlViewController::messageToShare() const
{
    return ShareFlow::messageToShare();
}
