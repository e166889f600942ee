#pragma once

#include "Measure/BodyThinPlanMainView.h"
#include "PublicClasses/Screens/MainScreenPages.h"

#include <QObject>
#include <QPointer>

class MainScreenHost;
class StageBarView;

// The main screen's shaping-plan page: its content view, the plan loaded
// into the energy texts and the stage bar; the set-target button goes to
// the measuring entries.
class ShapingPlanPage : public QObject, public MainScreenPlanPage, public BodyThinPlanMainViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kStageBarTag = 991;

    ShapingPlanPage(MainScreenHost* host, QWidget* container, MainScreenParts& parts);

    QWidget* view() const override;
    // Its tab chosen: the plan is asked for.
    void shown() override;
    // The no-network view's reload: the plan again, and its failure told.
    void reloadContent() override;
    // The plan of the viewed person from the backend; a failure shows the
    // no-network view over the page.
    void refeshTheThinData() override;
    bool getIsShowThinDataFaild() const { return isShowThinDataFaild; }
    void setEnergyTexts(const QString& feedIn, const QString& sportOut);
    // Replaces the page's stage bar with one drawn from the plan's `shapingweight`.
    void refreshTheBodyThinPlanView(const QJsonObject& shapingWeight);
    QWidget* setObjWeightBtn() const override;
    void setWeightReduceObjcet(QObject* sender) override;

    // The bar's top edge on the page for a screen height, in points.
    static qreal stageBarY(int screenHeight);

private:
    QPointer<MainScreenHost> m_host;
    MainScreenParts& m_parts;
    QPointer<BodyThinPlanMainView> m_view;
    // Set by the no-network view's reload: the next failed load also shows
    // the network alert, and clears it.
    bool isShowThinDataFaild = false;
};
