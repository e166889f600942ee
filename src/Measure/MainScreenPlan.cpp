// The main screen's shaping plan page: the tab, the plan request and the
// openers of the weight-goal editor.
#include "Measure/MeasureMainScreenEntries.h"

#include "Measure/SettingWeightObjectViewController.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QPushButton>

#include <cmath>
#include <limits>

// Sources are compiled in batches: the helpers keep to a namespace of their own.
namespace {
namespace plan_tab {

constexpr int kLowestIntake = 1000;
constexpr int kHighestExpenditure = 1500;

// A kcal value of the plan as a whole number, truncated toward zero; what
// no int can hold reads as 0 or the nearest end.
int wholeKcal(const QJsonObject& kcal, const QString& key)
{
    const float value = TextValue::floatValue(TextValue::describe(kcal, key));
    if (std::isnan(value))
        return 0;
    if (value >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= float(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace plan_tab
} // namespace

MeasureMainScreenEntries::MeasureMainScreenEntries(AllControlViewController* host)
    : m_host(host)
{
}

void MeasureMainScreenEntries::refeshTheThinData()
{
    using namespace plan_tab;
    if (!m_host)
        return;
    QPointer<MeasureMainScreenEntries> self(this);
    ScreenRequest::get(
        m_host, NetworkURLManager::getBodyThinPlayDataURL().toString(),
        {{QStringLiteral("userid"), Session::instance()->currentID()}},
        [self](const QJsonObject& answer) {
            if (!self || !self->m_host)
                return;
            const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
            MainScreenPlanPage* planPage = self->m_host->getPlanPage();
            if (data.contains(QStringLiteral("errorcode"))) {
                if (planPage)
                    planPage->setEnergyTexts(QStringLiteral("饮食摄入----kcal/day"),
                                                   QStringLiteral("运动消耗---kcal/day"));
            } else {
                const QJsonObject kcal = data.value(QStringLiteral("shapingkcal")).toObject();
                const int intake = wholeKcal(kcal, QStringLiteral("kcalintake"));
                const int expenditure = wholeKcal(kcal, QStringLiteral("kcalconsume"));
                if (planPage)
                    planPage->setEnergyTexts(
                        QStringLiteral("饮食摄入%1kcal/day").arg(intake < kLowestIntake ? kLowestIntake : intake),
                        QStringLiteral("运动消耗%1kcal/day")
                            .arg(expenditure > kHighestExpenditure ? kHighestExpenditure : expenditure));
            }
            if (planPage)
                planPage->refreshTheBodyThinPlanView(data.value(QStringLiteral("shapingweight")).toObject());
        },
        {.loading = QStringLiteral("加载中，请稍候..."),
         .token = true,
         .again = [this] { refeshTheThinData(); },
         .waiting = this,
         // The failure's alert shows only the first time.
         .networkAlert = false,
         .failed =
             [self](const RequestError&) {
                 if (!self || !self->m_host)
                     return;
                 AllControlViewController* host = self->m_host;
                 if (host->getIsShowThinDataFaild()) {
                     Unity::showTheErrorWhenNetworkConnetFailed();
                     host->setIsShowThinDataFaild(false);
                 }
                 host->showNoNetWorkViewSuperView(host->getBodyThinPlanMainV());
             },
         // Any answer at all takes the no-network placeholder away, whatever its status.
         .arrived =
             [self](const QJsonObject* answer, const RequestError*) {
                 if (!answer || !self || !self->m_host)
                     return;
                 if (QWidget* placeholder = ViewTags::viewWithTag(self->m_host->getBodyThinPlanMainV(), NoNetworkView::kTag)) {
                     placeholder->hide();
                     placeholder->deleteLater();
                     ViewTags::setTag(placeholder, 0);
                 }
             }});
}

void MeasureMainScreenEntries::setWeightReduceObjcet()
{
    fetchTheProfileThenOpenTheEditor(&MeasureMainScreenEntries::setWeightReduceObjcet, false);
}

void MeasureMainScreenEntries::setFinalWeightNew()
{
    fetchTheProfileThenOpenTheEditor(&MeasureMainScreenEntries::setFinalWeightNew, true);
}

void MeasureMainScreenEntries::fetchTheProfileThenOpenTheEditor(void (MeasureMainScreenEntries::*retry)(), bool markHome)
{
    if (!m_host)
        return;
    QPointer<MeasureMainScreenEntries> self(this);
    ScreenRequest::get(
        m_host, NetworkURLManager::getUserInfoURL().toString(), {{QStringLiteral("Id"), Session::instance()->currentID()}},
        [self, retry, markHome](const QJsonObject& answer) {
            if (!self || !self->m_host)
                return;
            if (ReplyEnvelope::error(answer) == 1002) {
                if (AllControlViewController* main = AppScreens::mainScreenAs<AllControlViewController>())
                    main->cleanTheCancelAccount(Session::instance()->currentID());
                return;
            }
            // A cancelled account is told before an expired session.
            if (Unity::reLoginIfExpired(answer, self.data(), [retry](auto* s) { (s->*retry)(); }, self->m_host->keepAlive()))
                return;
            // A profile only replaces the stored one when it is one; the editor opens all the same.
            if (ReplyEnvelope::status(answer) == ReplyEnvelope::kSuccess) {
                const QJsonValue data = answer.value(QStringLiteral("data"));
                if (data.isObject()) {
                    UserInfoDetailModel model;
                    model.parseDataFromDataDict(data.toObject());
                    CoreDataManager::manager()->addIntoDataSource(model);
                }
            }
            self->openTheWeightEditor(markHome);
        },
        {.loading = QStringLiteral("加载中，请稍候..."),
         .token = true,
         .reLogin = false,
         .refusal = ScreenRequest::Refusal::Caller,
         // The network alert only while the entries are there.
         .networkAlert = false,
         .failed =
             [self](const RequestError&) {
                 if (self && self->m_host)
                     Unity::showTheErrorWhenNetworkConnetFailed();
             }});
}

void MeasureMainScreenEntries::openTheWeightEditor(bool markHome)
{
    if (!m_host)
        return;
    if (markHome)
        m_host->setNeedRefreshTheHomeView(1);
    if (NavigationController* navigation = m_host->navigationController())
        navigation->pushViewController(new SettingWeightObjectViewController, true);
}
