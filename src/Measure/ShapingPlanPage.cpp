#include "Measure/ShapingPlanPage.h"

#include "Measure/StageBarView.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Widgets/MyBaseMainView.h"
#include "platform/DeviceScreen.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>

ShapingPlanPage::ShapingPlanPage(AllControlViewController* host, QWidget* container)
    : m_host(host)
{
    auto* view = new BodyThinPlanMainView(container);
    view->setObjectName(QStringLiteral("bodyThinPlanMainV"));
    view->setDelegate(this);
    m_view = view;
}

QWidget* ShapingPlanPage::view() const
{
    return m_view;
}

void ShapingPlanPage::setEnergyTexts(const QString& feedIn, const QString& sportOut)
{
    if (!m_view)
        return;
    m_view->feedInValueLabel->setText(feedIn);
    m_view->sportOutValueLabel->setText(sportOut);
}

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
    if (QWidget* old = ViewTags::viewWithTag(m_view, kStageBarTag)) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    const int width = DeviceScreen::width();
    auto* bar = new StageBarView(m_view);
    bar->setGeometry(QRectF(20, stageBarY(DeviceScreen::height()), width - 40, 75).toRect());
    bar->initWithFrame();
    bar->setShapingWeight(shapingWeight);
    bar->rebuiltTheView();
    ViewTags::setTag(bar, kStageBarTag);
    if (QWidget* content = ViewTags::viewWithTag(bar, MyBaseMainView::kContentTag); content && content != bar)
        ViewStyle::setBackgroundColor(content, Qt::transparent);
    ViewStyle::setBackgroundColor(bar, Qt::transparent);
    bar->show();
    bar->raise();
}

void ShapingPlanPage::setWeightReduceObjcet(QObject*)
{
    if (auto* entries = m_host ? m_host->measureEntries() : nullptr)
        entries->setWeightReduceObjcet();
}

QWidget* ShapingPlanPage::setObjWeightBtn() const
{
    return m_view ? m_view->setObjWeightBtn : nullptr;
}
