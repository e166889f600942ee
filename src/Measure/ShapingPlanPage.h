#pragma once

#include "Measure/BodyThinPlanMainView.h"
#include "PublicClasses/Screens/MainScreenPages.h"

#include <QObject>
#include <QPointer>

class AllControlViewController;
class StageBarView;

// The main screen's shaping-plan page: its content view, the energy texts
// and the stage bar; the set-target button goes to the main screen.
class ShapingPlanPage : public QObject, public MainScreenPlanPage, public BodyThinPlanMainViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kStageBarTag = 991;

    ShapingPlanPage(AllControlViewController* host, QWidget* container);

    QWidget* view() const override;
    void setEnergyTexts(const QString& feedIn, const QString& sportOut) override;
    void refreshTheBodyThinPlanView(const QJsonObject& shapingWeight) override;
    QWidget* setObjWeightBtn() const override;
    void setWeightReduceObjcet(QObject* sender) override;

    // The bar's top edge on the page for a screen height, in points.
    static qreal stageBarY(int screenHeight);

private:
    QPointer<AllControlViewController> m_host;
    QPointer<BodyThinPlanMainView> m_view;
};
