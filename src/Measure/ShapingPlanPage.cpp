/*
 * Owns the plan tab's content view and fills it from one backend request: the daily intake and
 * expenditure texts, and a stage bar rebuilt from the plan's weight ranges. Showing the tab or
 * reloading from the no-network view repeats the request. A failure puts the no-network
 * placeholder over the tab, and any later answer removes it. The network alert appears only after
 * a reload has asked for it, and then once.
 */
#include "Measure/ShapingPlanPage.h"

#include "Measure/StageBarView.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "PublicClasses/Widgets/NoNetworkView.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>

#include <cmath>
#include <limits>

// Sources are compiled in batches: the helpers keep to a namespace of their own.
namespace {
namespace plan_tab {

// Intake is shown as at least this much and expenditure as at most 1500, whatever the plan says.
constexpr int kLowestIntake = 1000;
constexpr int kHighestExpenditure = 1500;

// A kcal value of the plan as a whole number, truncated toward zero; what
// no int can hold reads as 0 or the nearest end.
int wholeKcal(const QJsonObject& kcal, const QString& key)
{
    const float value = TextValue::floatValue(TextValue::describe(kcal, key));
    // Converting NaN to int would be undefined, so it becomes 0.
    if (std::isnan(value))
        return 0;
    // Out-of-range values clamp, e.g. 1e10 gives INT_MAX.
    if (value >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= float(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // Truncates: 1234.9 gives 1234 and -0.5 gives 0.
    return int(value);
}

} // namespace plan_tab
} // namespace

ShapingPlanPage::ShapingPlanPage(MainScreenHost* host, QWidget* container, MainScreenParts& parts)
    : m_host(host)
    , m_parts(parts)
{
    // Created inside the container, which owns it; the guarded m_view becomes null if the
    // container deletes it.
    auto* view = new BodyThinPlanMainView(container);
    view->setObjectName(QStringLiteral("bodyThinPlanMainV"));
    view->setDelegate(this);
    m_view = view;
}

QWidget* ShapingPlanPage::view() const
{
    return m_view;
}

void ShapingPlanPage::shown()
{
    refeshTheThinData();
}

void ShapingPlanPage::reloadContent()
{
    // Set before the request, so a failure of that request shows the network alert.
    isShowThinDataFaild = true;
    refeshTheThinData();
}

void ShapingPlanPage::refeshTheThinData()
{
    using namespace plan_tab;
    if (!m_host)
        return;
    // The callbacks may run after the page or host is gone; each checks the guarded pointers
    // first.
    QPointer<ShapingPlanPage> self(this);
    ScreenRequest::get(
        m_host, NetworkURLManager::getBodyThinPlayDataURL().toString(),
        {{QStringLiteral("userid"), Session::instance()->currentID()}},
        [self](const QJsonObject& answer) {
            if (!self || !self->m_host)
                return;
            const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
            // An error code replaces both texts with dashes, but the stage bar is still rebuilt
            // below; with fewer than two ranges the bar shows its own data-error alert.
            if (data.contains(QStringLiteral("errorcode"))) {
                self->setEnergyTexts(QStringLiteral("饮食摄入----kcal/day"), QStringLiteral("运动消耗---kcal/day"));
            } else {
                const QJsonObject kcal = data.value(QStringLiteral("shapingkcal")).toObject();
                const int intake = wholeKcal(kcal, QStringLiteral("kcalintake"));
                const int expenditure = wholeKcal(kcal, QStringLiteral("kcalconsume"));
                // The clamps apply here: intake 850 is shown as 1000, and expenditure 1800 as
                // 1500.
                self->setEnergyTexts(
                    QStringLiteral("饮食摄入%1kcal/day").arg(intake < kLowestIntake ? kLowestIntake : intake),
                    QStringLiteral("运动消耗%1kcal/day")
                        .arg(expenditure > kHighestExpenditure ? kHighestExpenditure : expenditure));
            }
            self->refreshTheBodyThinPlanView(data.value(QStringLiteral("shapingweight")).toObject());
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
                 MainScreenHost* host = self->m_host;
                 // The flag is cleared here, so later failures skip the alert until the next
                 // reload sets it again.
                 if (self->isShowThinDataFaild) {
                     Unity::showTheErrorWhenNetworkConnetFailed();
                     self->isShowThinDataFaild = false;
                 }
                 // The placeholder goes over the plan view as the host holds it.
                 host->showNoNetWorkViewSuperView(host->getBodyThinPlanMainV());
             },
         // Any answer at all takes the no-network placeholder away, whatever its status.
         .arrived =
             [self](const QJsonObject* answer, const RequestError*) {
                 if (!answer || !self || !self->m_host)
                     return;
                 // Its tag is cleared so that a lookup by tag before deleteLater runs does not
                 // find the dying placeholder again.
                 if (QWidget* placeholder = ViewTags::viewWithTag(self->m_host->getBodyThinPlanMainV(), NoNetworkView::kTag)) {
                     placeholder->hide();
                     placeholder->deleteLater();
                     ViewTags::setTag(placeholder, 0);
                 }
             }});
}

void ShapingPlanPage::setEnergyTexts(const QString& feedIn, const QString& sportOut)
{
    if (!m_view)
        return;
    m_view->feedInValueLabel->setText(feedIn);
    m_view->sportOutValueLabel->setText(sportOut);
}

// Worked values: height 667 gives 60 + (667-69-64)*10/23 ≈ 292.2, and 480 gives 35 + 353*10/23 ≈
// 188.5; at exactly 500 the base is 60 but the subtracted term is 63.
qreal ShapingPlanPage::stageBarY(int screenHeight)
{
    const qreal h = screenHeight;
    const qreal c = h < 500 ? 35 : (h <= 700 ? 60 : 80);
    const qreal t = h <= 500 ? 63 : 69;
    return c + (h - t - 64) * 10 / 23;
}

void ShapingPlanPage::refreshTheBodyThinPlanView(const QJsonObject& shapingWeight)
{
    if (!m_view)
        return;
    // The old bar is detached at once, so later tag lookups never see it; its deletion follows
    // later.
    if (QWidget* old = ViewTags::viewWithTag(m_view, kStageBarTag)) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    const int width = DeviceScreen::width();
    auto* bar = new StageBarView(m_view);
    // Inset 20 on each side, so the bar is the screen width minus 40, the same width StageBarView
    // gives its track; it is 75 high.
    bar->setGeometry(QRectF(20, stageBarY(DeviceScreen::height()), width - 40, 75).toRect());
    bar->initWithFrame();
    // The plan data is handed over before rebuiltTheView, which draws from it.
    bar->setShapingWeight(shapingWeight);
    bar->rebuiltTheView();
    ViewTags::setTag(bar, kStageBarTag);
    // The bar's loaded content is made transparent only when the lookup finds a child distinct
    // from the bar itself.
    if (QWidget* content = ViewTags::viewWithTag(bar, MyBaseMainView::kContentTag); content && content != bar)
        ViewStyle::setBackgroundColor(content, Qt::transparent);
    ViewStyle::setBackgroundColor(bar, Qt::transparent);
    bar->show();
    bar->raise();
}

void ShapingPlanPage::setWeightReduceObjcet(QObject*)
{
    // Does nothing when the main screen has no measuring entries.
    if (MainScreenMeasureEntries* entries = m_parts.measure())
        entries->setWeightReduceObjcet();
}

QWidget* ShapingPlanPage::setObjWeightBtn() const
{
    return m_view ? m_view->setObjWeightBtn : nullptr;
}
