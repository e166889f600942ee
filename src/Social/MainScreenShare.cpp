// The main screen's share sheet: printing and sharing the home, assessment
// and plan pages.
#include "Social/SocialMainScreenEntries.h"

#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/ShareFlow.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TextValue.h"

namespace {
namespace main_share {

// A null view counts as not shown, so a page that has not been built never wins the checks below.
bool isShown(const QWidget* view)
{
    return view && !view->isHidden();
}

// A goal needs all three weights; a missing profile has none.
bool hasAGoal(const std::optional<UserInfoDetailModel>& profile)
{
    if (!profile)
        return false;
    // A weight whose intValue is 0 (for example "0") means there is no goal.
    for (const QString& weight : {profile->user_weightObject(), profile->user_weightInit(), profile->user_weight()})
        if (TextValue::intValue(weight) == 0)
            return false;
    return true;
}

} // namespace main_share
} // namespace

void SocialMainScreenEntries::presentPrintAndShareView()
{
    if (!m_host)
        return;
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(Session::instance()->currentID());
    // Only the plan page needs a goal. With that page visible and no goal, the weight editor
    // opens, an alert explains why, and the sheet is not shown.
    if (main_share::isShown(m_host->getBodyThinPlanBgView()) && !main_share::hasAGoal(profile)) {
        if (MainScreenMeasureEntries* measure = m_parts.measure())
            measure->openTheWeightEditor(false);
        Unity::showSystemAlertWithMessage(QStringLiteral("请先设置您的塑形目标！"), m_host);
        return;
    }
    ShareFlow::openTheSheet(m_host, this);
}

void SocialMainScreenEntries::printBtnClicked()
{
    MainScreenHost* host = m_host;
    if (!host)
        return;
    ShareFlow::closeTheSheet(host);
    // getTypePrint picks the page to capture: 0 home, 1 assessment, 2 plan. Any other value
    // captures nothing, but the sheet has already been closed.
    switch (host->getTypePrint()) {
    case 0:
        ShareFlow::pushThePrintPreview(host, Unity::captureScreenShot(host->getHomeMainV()));
        break;
    case 1: {
        MainScreenAssessmentPage* assessmentPage = m_parts.assessment();
        ScrollView* scroll = assessmentPage ? assessmentPage->getMyScrollView() : nullptr;
        // The scroll view is captured with clipping off, and clipping is set back on after the
        // preview is pushed, whatever it was before.
        if (scroll)
            scroll->setClipsToBounds(false);
        const QImage image = Unity::captureScreenShot(scroll);
        ShareFlow::pushThePrintPreview(host, image);
        if (scroll)
            scroll->setClipsToBounds(true);
        break;
    }
    case 2: {
        MainScreenPlanPage* planPage = m_parts.plan();
        QWidget* goalButton = planPage ? planPage->setObjWeightBtn() : nullptr;
        // The goal button is left out of the image and shown again only if it was visible before,
        // so a hidden button stays hidden.
        const bool wasHidden = goalButton && goalButton->isHidden();
        if (goalButton)
            goalButton->hide();
        const QImage image = Unity::captureScreenShot(host->getBodyThinPlanMainV());
        ShareFlow::pushThePrintPreview(host, image);
        if (goalButton && !wasHidden)
            goalButton->show();
        break;
    }
    default:
        break;
    }
}

void SocialMainScreenEntries::shareVersion_2_5()
{
    MainScreenHost* host = m_host;
    if (!host)
        return;
    ShareFlowRequest request;
    // closeTheSheet returns the channel picked in the sheet, and the request carries it.
    request.channel = ShareFlow::closeTheSheet(host);
    request.overlayOver = host;
    // Home, then assessment, then plan: a later visible page wins.
    int shareType = 0;
    if (main_share::isShown(host->getHomeMainV()))
        shareType = 1;
    if (main_share::isShown(host->getBodyAssessmentBgView()))
        shareType = 3;
    if (main_share::isShown(host->getBodyThinPlanBgView()))
        shareType = 2;
    // The URL is chosen by getSharedPrintURL below, apart from shareType.
    request.url = getSharedPrintURL();
    request.post = true;
    request.parameters = {{QStringLiteral("shareType"), QString::number(shareType)},
                          {QStringLiteral("userId"), Session::instance()->currentID()}};
    request.failureText = QStringLiteral("加载数据错误，请稍候再试！");
    // The same builder as messageToShare(), safe after this screen is gone.
    request.messageToShare = &ShareFlow::messageToShare;
    ShareFlow::run(request);
}

QString SocialMainScreenEntries::getSharedPrintURL() const
{
    // The plan URL is the fallback, so it is also returned when no page is visible or there is no
    // host.
    if (m_host && main_share::isShown(m_host->getHomeMainV()))
        return NetworkURLManager::getPrintSharedHomeMainViewURL().toString();
    if (m_host && main_share::isShown(m_host->getBodyAssessmentBgView()))
        return NetworkURLManager::getPrintSharedBodyAssetsViewURL().toString();
    return NetworkURLManager::getPrintSharedBodyThinViewURL().toString();
}
