#pragma once

#include "PublicClasses/Screens/GuestWeighingKit.h"

// What the guest weighing screen is made of, from the measuring screens' own:
// the home view typed 1 with its hint and a player of its own, the two
// result cards, and the measuring road with the record marking.
class MeasureGuestWeighingKit : public GuestWeighingKit {
public:
    std::unique_ptr<GuestWeighingHome> makeHome(ViewController* screen, GuestWeighingHomeDelegate* delegate) override;
    void showTheWeighing(QObject* target, std::function<void()> onLimit) override;
    void endTheWeighing() override;
    ScaleMeasurementReceiver* makeRoad(WeighingPolicy* policy, QObject* parent) override;
    void fadeOutTheResultCards(QWidget* screen) override;
    void showScaleSuccessView(QWidget* screen, bool forAMan, std::function<void(bool periodOn)> confirm) override;
    void showScaleErrorView(QWidget* screen, bool forAMan, std::function<void(bool periodOn)> keep,
                            std::function<void()> weighAgain) override;
    void postRecordStatus(ViewController* screen, const QString& recordId, const QString& isMenstruation,
                          std::function<void(const QJsonObject& answer)> kept, std::function<void()> repeat) override;
};
