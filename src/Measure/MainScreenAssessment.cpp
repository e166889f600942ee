// The main screen's health-assessment page: the tab, the refresh of the
// viewed person's latest result and its local fill.
#include "PublicClasses/Screens/AllControlViewController.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Backend/RequestManager.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/AppDelegate.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingFrameView.h"
#include "PublicClasses/Widgets/Unity.h"

namespace {
namespace assessment_tab {

constexpr int kUserCancelled = 1002;
constexpr int kNotAFamilyMember = 2002;
constexpr int kNotAClient = 2003;

} // namespace assessment_tab
} // namespace

void AllControlViewController::secondItemSelected(QObject*)
{
    if (bodyAssessmentBgView && bodyAssessmentBgView->isVisible())
        return;
    ScaleLinkAccess::setGuestMode(false);
    if (!bodyAssessmentBgView) {
        bodyAssessmentBgView = makePageContainer(QStringLiteral("健康评估"), QStringLiteral("bodyAssessmentBgView"));
        addTheShareButton(bodyAssessmentBgView);
        assessmentPage = pageMaker() ? pageMaker()->makeAssessmentPage(this, bodyAssessmentBgView) : nullptr;
        bodyAssessmentMainV = placeBelowBar(bodyAssessmentBgView, assessmentPage ? assessmentPage->view() : nullptr);
        if (tabBar)
            tabBar->raise();
    }
    showPage(bodyAssessmentBgView);
    refreshTheBodyAssessmentView();
    m_canScale = 0;
    cleanNotificationObservers();
    typePrint = 1;
}

void AllControlViewController::scrollViewEndScrolling(QObject*)
{
    refreshTheBodyAssessmentView();
}

void AllControlViewController::refreshTheBodyAssessmentView()
{
    AppDelegate* app = AppDelegate::getInstance();
    if (app->currentID().isNull() || app->token().isNull()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("程序数据异常！请重新登录！"), this);
        convertToTheLogin();
        return;
    }
    CoreDataManager* store = CoreDataManager::manager();
    if (!store->queryUserDetailModel(app->currentLoginID())) {
        convertToTheLogin();
        return;
    }
    // The answer belongs to the person asked for, whoever is current when it comes.
    const QString userId = app->currentID();
    if (assessmentPage) {
        const auto profile = store->queryUserDetailModel(userId);
        assessmentPage->showTheUser(profile ? profile->user_name() : QString(),
                                    profile ? profile->user_headImage() : QString());
    }
    Unity::removeLoadingView(this);
    Unity::addLoadingView(this, QStringLiteral("正在请求，请稍候..."));

    QPointer<AllControlViewController> self(this);
    auto hold = keepAlive();
    RequestManager::GET(
        BackendPath::urlString(BackendPath::MeasureRecord_GetLastByUserId), {{QStringLiteral("userid"), userId}},
        [self, hold, userId](RequestTask*, const QJsonObject& answer) {
            if (self)
                self->answerTheAssessmentRefresh(userId, answer);
        },
        [self, hold](RequestTask*, const RequestError&) {
            if (!self)
                return;
            Unity::removeLoadingView(self);
            Unity::showTheErrorWhenNetworkConnetFailed();
            self->bindTheClientIdOnce();
            self->refreshLocalData();
        });
}

void AllControlViewController::answerTheAssessmentRefresh(const QString& userId, const QJsonObject& answer)
{
    using namespace assessment_tab;
    Unity::removeLoadingView(this);
    const int status = ReplyEnvelope::status(answer);
    if (Unity::reLoginIfExpired(answer, this, [](auto* s) { s->refreshTheBodyAssessmentView(); }, keepAlive()))
        return;
    CoreDataManager* store = CoreDataManager::manager();
    if (status == ReplyEnvelope::kSuccess) {
        const QJsonValue data = answer.value(QStringLiteral("data"));
        if (data.isObject()) {
            UserBodyTestInfoModel result;
            result.parseDataFromDataDict(data.toObject());
            if (assessmentPage)
                assessmentPage->showTheResult(result);
            store->addTestDataIntoDataSourve(result);
            if (homePage)
                homePage->refeshTheScrollViewShow();
            if (auto profile = store->queryUserDetailModel(result.user_id())) {
                profile->setUser_weight(result.user_weight());
                store->addIntoDataSource(*profile);
            }
        } else {
            store->deleteUserBodyTestAccording(userId);
            if (assessmentPage)
                assessmentPage->showNoResult();
            if (homePage) {
                homePage->refreshTheViewInit();
                homePage->refeshTheScrollViewShow();
            }
        }
    } else {
        switch (ReplyEnvelope::error(answer)) {
        case kUserCancelled:
            cleanTheCancelAccount(userId);
            break;
        case kNotAFamilyMember:
        case kNotAClient:
            deleteNotUnderUser(userId);
            break;
        default:
            if (const QString message = ReplyEnvelope::errorMessage(answer); !message.isEmpty())
                LoadingFrameView::autoDisappearTipview(message);
            else
                Unity::showSystemAlertWithMessage(QStringLiteral("请求失败，请稍候再试！"), this);
        }
        refreshLocalData();
    }
    bindTheClientIdOnce();
}

void AllControlViewController::refreshLocalData()
{
    AppDelegate* app = AppDelegate::getInstance();
    CoreDataManager* store = CoreDataManager::manager();
    if (const auto result = store->queryUserTestDataModel(app->currentID())) {
        if (assessmentPage)
            assessmentPage->showTheResult(*result);
        if (homePage) {
            homePage->refreshTheViewAccordingModel(*result);
            homePage->refeshTheScrollViewShow();
        }
        return;
    }
    if (assessmentPage)
        assessmentPage->showNoResult();
    if (homePage)
        homePage->refreshTheViewInit();
    if (!store->queryUserDetailModel(app->currentLoginID())) {
        convertToTheLogin();
        return;
    }
    if (homePage)
        homePage->refeshTheScrollViewShow();
}

void AllControlViewController::bindTheClientIdOnce()
{
    if (m_isFirstUsing)
        return;
    if (SocialScreens* social = ScreenSeams::social())
        social->bindClientIDToUser();
    m_isFirstUsing = true;
}
