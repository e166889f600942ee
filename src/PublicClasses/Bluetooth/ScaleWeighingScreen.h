#pragma once

#include <QtGlobal>

class ImageView;
class QObject;
struct ScaleMeasurement;

// A screen that weighs with the scale link: told once the scale's profile
// request has been answered, so that it shows the weighing. The main screen
// is one; the guest weighing screen is another while guest mode is on.
class ScaleWeighingScreen {
public:
    virtual ~ScaleWeighingScreen() = default;
    virtual void theScaleBeginLoading() = 0;
    // The music icon of the screen's home view: while it animates the
    // screen's voice prompts play. Null when the screen has none yet.
    virtual ImageView* playMudictImageView() const = 0;
};

// The main screen as the scale link sees it: it also says whether the scale
// is answered now (1) or its profile requests are dropped (0).
class ScaleMainScreen : public ScaleWeighingScreen {
public:
    virtual qint32 canScale() const = 0;
};

// Takes the scale's measurements: the measuring road of a screen that weighs.
class ScaleMeasurementReceiver {
public:
    virtual ~ScaleMeasurementReceiver() = default;
    virtual void scaleMeasured(const ScaleMeasurement& measurement) = 0;
};

// Who takes a measurement now. A screen listens while it may weigh (the main
// screen while its home tab is in front, the guest screen while it is on
// top) and hands in the receiver that uploads for it.
namespace ScaleMeasurementListeners {

// From now until stopListening or until `owner` goes; listening again
// replaces the owner's receiver. A null receiver listens and takes nothing;
// a receiver that is a QObject takes nothing once it has gone.
void listen(QObject* owner, ScaleMeasurementReceiver* receiver);
void stopListening(const QObject* owner);
bool isListening(const QObject* owner);
// To each listener, in the order they began listening; a listener that an
// earlier one removed is skipped.
void deliver(const ScaleMeasurement& measurement);

} // namespace ScaleMeasurementListeners
