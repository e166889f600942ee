#pragma once

#include "PublicClasses/Records/UserBodyTestInfoModel.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class BLEModel;
class ImageView;
class QObject;
class QWidget;
class ScaleMeasurementReceiver;
class ScrollView;
class ViewController;

// What differs between the screens that weigh on the measuring road: who
// is weighed, the rule for their weight, how the upload is addressed and
// where its result goes. The main screen's home page and the guest weighing
// screen each have one; the road does the rest alike.
class WeighingPolicy {
public:
    virtual ~WeighingPolicy() = default;

    // The screen the road shows its alerts and loading view over, and whose
    // session it renews; null once gone (the road then stops).
    virtual ViewController* weighingScreen() const = 0;
    // The user whose stored profile gives the age for the weight rule, and
    // who must not be missing.
    virtual QString weighedUser() const = 0;
    // Adults lighter than this are refused before any upload.
    virtual double adultMinimumWeight() const = 0;
    // The upload's path and its parameters besides the measurement's own.
    virtual QString uploadPath() const = 0;
    virtual QVariantMap uploadParameters() const = 0;
    // The answer's status.
    virtual int statusOf(const QJsonObject& answer) const = 0;
    // The scale link's protocol, when a link was made.
    virtual BLEModel* scaleLink() const = 0;
    // Plays a voice prompt; the after-connect prompt is the next one.
    virtual void playPrompt(quint64 soundType) = 0;

    // Success with the computed record (`data`, parsed into `record`):
    // shown, stored, sent to the scale, and the success card opened.
    virtual void showTheResult(const UserBodyTestInfoModel& record, const QJsonObject& data) = 0;
    // Success without a record.
    virtual void noResult() = 0;
    // The abnormal result (error 1420), not kept yet: its card opens.
    virtual void showTheAbnormalResult(const QString& recordId, const UserBodyTestInfoModel& record) = 0;
    // An error code the screen acts on itself (true); the alert is left out
    // then, the null result and the failure prompt follow in every case.
    virtual bool actOnError(int error) = 0;
    // A lost upload tells the scale there is no result too.
    virtual bool failureSendsTheNullResult() const = 0;
};

// What the guest's home view reports to its screen.
class GuestWeighingHomeDelegate {
public:
    virtual ~GuestWeighingHomeDelegate() = default;
    // A tap on the scale hint.
    virtual void bleBeginConnecting(QObject* sender) = 0;
    // The music icon switched on or off.
    virtual void startPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) = 0;
    virtual void stopPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) = 0;
};

// The home view in guest mode (one tile, the guest "0"), its scale hint and
// the screen's own voice prompts, as the guest weighing screen uses them.
class GuestWeighingHome {
public:
    virtual ~GuestWeighingHome() = default;

    virtual QWidget* view() const = 0;
    // The home view's content, and the pager inside it.
    virtual QWidget* contentView() const = 0;
    virtual ScrollView* getUserScrollView() const = 0;
    virtual ImageView* playMudictImageView() const = 0;
    virtual void stopPlayMusicImageViews() = 0;

    // The scale hint (tag 993): hidden, or shown with a view type (0
    // connecting, 2 shake prompt).
    virtual QWidget* hint() const = 0;
    virtual void hideTheScaleHint() = 0;
    virtual void showTheScaleHint(uint viewType) = 0;

    // The screen's own player (its owner the screen).
    virtual QObject* soundHelper() const = 0;
    virtual void setSound_type(quint64 type) = 0;
    virtual void playSound() = 0;
    virtual void stopSound() = 0;

    // The four values of a result: body-fat rate and muscle mass "%.1f",
    // basal metabolic rate and body age whole.
    virtual void showTheValues(const UserBodyTestInfoModel& record) = 0;
    // The guest's tile again from the store.
    virtual void refeshTheScrollViewShowVistor() = 0;
};

// What a guest weighing is made of that the measuring screens own, shared with
// the main screen's measuring road.
class GuestWeighingKit {
public:
    // A weighing without a measurement ends after this long.
    static constexpr qint64 kWeighingLimitMs = 60000;

    virtual ~GuestWeighingKit() = default;

    // The guest home on the screen; its player's owner is the screen, a
    // ScaleWeighingScreen.
    virtual std::unique_ptr<GuestWeighingHome> makeHome(ViewController* screen, GuestWeighingHomeDelegate* delegate) = 0;

    // The weighing overlay on the key window, one for every screen that
    // weighs, with its limit: `onLimit` runs when the limit passes (never
    // after `target` has gone, when one is given).
    virtual void showTheWeighing(QObject* target, std::function<void()> onLimit) = 0;
    virtual void endTheWeighing() = 0;

    // The measuring road, weighing by the screen's policy; it takes the
    // measurements while the screen listens (ScaleMeasurementListeners).
    virtual ScaleMeasurementReceiver* makeRoad(WeighingPolicy* policy, QObject* parent) = 0;

    // The result cards open over the screen fade out and go (a new weighing began).
    virtual void fadeOutTheResultCards(QWidget* screen) = 0;
    // The result cards over the screen (dimming layers 99279 and 99278),
    // shorter and without the period row for a man. A card closes itself
    // before it reports its button with the state of its period switch.
    virtual void showScaleSuccessView(QWidget* screen, bool forAMan, std::function<void(bool periodOn)> confirm) = 0;
    virtual void showScaleErrorView(QWidget* screen, bool forAMan, std::function<void(bool periodOn)> keep,
                                    std::function<void()> weighAgain) = 0;

    // Marks a record kept (with its period mark) on the backend, with the
    // loading view over the screen; `kept` runs with the answer after the
    // success alert, `repeat` after a silent re-login, neither once the
    // screen is gone.
    virtual void postRecordStatus(ViewController* screen, const QString& recordId, const QString& isMenstruation,
                                  std::function<void(const QJsonObject& answer)> kept, std::function<void()> repeat) = 0;
};
