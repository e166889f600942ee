#pragma once

#include "PublicClasses/Records/UserBodyTestInfoModel.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class ImageView;
class QObject;
class QWidget;
class ScrollView;
class ViewController;

// One measurement as an upload sends it: the scale's texts as received.
struct WeighedMeasurement {
    QString weight;
    QStringList firstImpedances;  // ZL0x1
    QStringList secondImpedances; // ZL0x7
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
    virtual ~GuestWeighingKit() = default;

    // The guest home on the screen; its player's owner is the screen, a
    // ScaleWeighingScreen.
    virtual std::unique_ptr<GuestWeighingHome> makeHome(ViewController* screen, GuestWeighingHomeDelegate* delegate) = 0;

    // A weight and two times five impedances, else nothing.
    virtual std::optional<WeighedMeasurement> readMeasurement(const QVariantList& data) const = 0;
    // The stored user's age in whole years today; none without a birthday.
    virtual std::optional<int> ageOfUser(const QString& userId) const = 0;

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
