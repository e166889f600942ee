// The main screen's health-assessment page: the tab, the refresh of the
// viewed person's latest result and its local fill.
#include "Measure/MeasureMainScreenEntries.h"
#include "Measure/MeasuringRoad.h"

#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/Screens/UserRemoval.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingFrameView.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"

void MeasureMainScreenEntries::refreshTheBodyAssessmentView()
{
    MainScreenHost* host = m_host;
    if (!host)
        return;
    Session* app = Session::instance();
    // A current ID or a token that is null means the session is unusable, so the user is alerted
    // and sent to the login screen before any request is made.
    if (app->currentID().isNull() || app->token().isNull()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("程序数据异常！请重新登录！"), host);
        host->convertToTheLogin();
        return;
    }
    CoreDataManager* store = CoreDataManager::manager();
    // The logged-in user's own profile must be in the store. Without it the user goes back to
    // login with no alert, even when the viewed person's profile exists.
    if (!store->queryUserDetailModel(app->currentLoginID())) {
        host->convertToTheLogin();
        return;
    }
    // The answer belongs to the person asked for, whoever is current when it comes.
    const QString userId = app->currentID();
    // The name and head image come from the stored profile, with empty strings when there is none.
    // They are shown before the request, so the page names the person while the answer is pending.
    if (MainScreenAssessmentPage* assessmentPage = m_parts.assessment()) {
        const auto profile = store->queryUserDetailModel(userId);
        assessmentPage->showTheUser(profile ? profile->user_name() : QString(),
                                    profile ? profile->user_headImage() : QString());
    }
    // Any loading view already on the host is taken down before the request puts up its own
    // loading text.
    Unity::removeLoadingView(host);
    // The callbacks hold a guarded pointer and test both it and m_host. The entries or their host
    // may be gone by the time the answer or failure arrives.
    QPointer<MeasureMainScreenEntries> self(this);
    ScreenRequest::get(
        host, BackendPath::urlString(BackendPath::MeasureRecord_GetLastByUserId), {{QStringLiteral("userid"), userId}},
        [self, userId](const QJsonObject& answer) {
            if (self && self->m_host)
                self->answerTheAssessmentRefresh(userId, answer);
        },
        {.loading = QStringLiteral("正在请求，请稍候..."),
         .again = [this] { refreshTheBodyAssessmentView(); },
         .waiting = this,
         .refusal = ScreenRequest::Refusal::Caller,
         // The network alert only while the entries are there.
         .networkAlert = false,
         .failed =
             [self](const RequestError&) {
                 // On a network failure the stored data stands in for the answer. The client ID is
                 // still bound once, as it would be after an answer.
                 if (!self || !self->m_host)
                     return;
                 Unity::showTheErrorWhenNetworkConnetFailed();
                 self->bindTheClientIdOnce();
                 self->refreshLocalData();
             }});
}

// A success whose data is an object is parsed, shown, stored and copied into the profile's weight.
// A success without an object means the person has no result. Any other status is sorted by its
// error code and then falls back to the stored data. The client ID is bound once on every path.
void MeasureMainScreenEntries::answerTheAssessmentRefresh(const QString& userId, const QJsonObject& answer)
{
    MainScreenHost* host = m_host;
    MainScreenAssessmentPage* assessmentPage = m_parts.assessment();
    MainScreenHomePage* homePage = m_parts.home();
    const int status = ReplyEnvelope::status(answer);
    CoreDataManager* store = CoreDataManager::manager();
    if (status == ReplyEnvelope::kSuccess) {
        const QJsonValue data = answer.value(QStringLiteral("data"));
        if (data.isObject()) {
            UserBodyTestInfoModel result;
            result.parseDataFromDataDict(data.toObject());
            if (assessmentPage)
                assessmentPage->showTheResult(result);
            // The result is stored before the pager rebuild, because the home view reads its
            // values from the phone.
            store->addTestDataIntoDataSourve(result);
            if (homePage)
                homePage->refeshTheScrollViewShow();
            // The profile is looked up by the result's own user ID, not by userId. The weight goes
            // to whoever the result belongs to.
            if (auto profile = store->queryUserDetailModel(result.user_id())) {
                profile->setUser_weight(result.user_weight());
                store->addIntoDataSource(*profile);
            }
        } else {
            // The stored result of this person is deleted. Without that, a later local refresh
            // would show a result the backend no longer has.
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
        case MeasuringRoad::kUserGone:
            // A gone user is cleared from the phone. A person no longer a client or family member
            // is only taken off the home pager.
            UserRemoval::cleanTheCancelAccount(userId);
            break;
        case MeasuringRoad::kNoLongerAClient:
        case MeasuringRoad::kNoLongerAFamilyMember:
            if (homePage)
                homePage->deleteNotUnderUser(userId);
            break;
        default:
            if (const QString message = ReplyEnvelope::errorMessage(answer); !message.isEmpty())
                LoadingFrameView::autoDisappearTipview(message);
            else
                Unity::showSystemAlertWithMessage(QStringLiteral("请求失败，请稍候再试！"), host);
        }
        // The local refresh reads the current ID at this moment, which may no longer be userId.
        refreshLocalData();
    }
    bindTheClientIdOnce();
}

// Shows the current person's stored result on both pages. When there is none, both pages show
// placeholders, and the login profile is checked before the pager is rebuilt.
void MeasureMainScreenEntries::refreshLocalData()
{
    MainScreenHost* host = m_host;
    if (!host)
        return;
    MainScreenAssessmentPage* assessmentPage = m_parts.assessment();
    MainScreenHomePage* homePage = m_parts.home();
    Session* app = Session::instance();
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
    // This check only runs when no result is stored. A missing login profile then leads to login
    // instead of a pager rebuild.
    if (!store->queryUserDetailModel(app->currentLoginID())) {
        host->convertToTheLogin();
        return;
    }
    if (homePage)
        homePage->refeshTheScrollViewShow();
}

// m_isFirstUsing is set after the first call, whether or not the social seam exists. Every later
// call returns at once, so the client ID is bound at most once per entries object.
void MeasureMainScreenEntries::bindTheClientIdOnce()
{
    if (!m_host || m_isFirstUsing)
        return;
    if (SocialScreens* social = ScreenSeams::social())
        social->bindClientIDToUser();
    m_isFirstUsing = true;
}
