#pragma once

#include "platform/PlatformClock.h"

#include <QByteArray>
#include <QEasingCurve>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// What to animate, as a description a view applies to one of its values
// ("strokeEnd", "transform.translation.x"...).
struct AnimationSpec {
    QByteArray keyPath;
    qreal from = 0;
    qreal to = 1;
    qint64 durationMs = 0;
    QEasingCurve curve = QEasingCurve::Linear;
    int repeatCount = 1; // < 0: for ever
    bool removedOnCompletion = true;
    // Each repeat runs from → to, then back through the curve reversed.
    bool autoreverses = false;
    // An owner runs one animation per key: a new one ends the running one
    // (completion(false)) before it starts. Empty: no key.
    QByteArray key = QByteArray();
};

// A value animation driven by the platform clock: it steps while the clock
// runs (or while a test advances it) and finishes at once when animations are
// instant. The step and completion stop when the owner is destroyed.
class Animation : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void(qreal progress)>;
    using Completion = std::function<void(bool finished)>;

    // progress runs from 0 to 1 through the easing curve; repeatCount < 0 repeats for ever.
    static Animation* start(QObject* owner, qint64 durationMs, Step step, Completion completion = {},
                            QEasingCurve curve = QEasingCurve::Linear, int repeatCount = 1);
    // As start, as the owner's one animation of `key`: the running one of that
    // key is cancelled, with no last step and no completion (a fade taking
    // over from the alpha shown must not see the old fade's end).
    static Animation* replace(QObject* owner, const QByteArray& key, qint64 durationMs, Step step,
                              Completion completion = {});
    // Plays a described animation, handing each value to apply; null when it
    // finished at once.
    static Animation* play(QObject* owner, const AnimationSpec& spec, std::function<void(qreal value)> apply,
                           Completion completion = {});
    // The value a described animation shows `ms` after it starts; none once
    // it has finished. Lets one step function play parts of a group.
    static std::optional<qreal> valueAt(const AnimationSpec& spec, qint64 ms);
    // Ends the animations of an owner at once: steps to the end, completion(false).
    static void stopAll(QObject* owner);

    void finishNow();
    void cancel();

private:
    static QList<Animation*> runningWithKey(QObject* owner, const QByteArray& key);
    static Animation* playUnkeyed(QObject* owner, const AnimationSpec& spec, std::function<void(qreal value)> apply,
                                  Completion completion);
    Animation(QObject* owner, qint64 durationMs, Step step, Completion completion, QEasingCurve curve, int repeats);
    void tick();
    void end(bool finished);

    QPointer<QObject> m_owner;
    qint64 m_duration;
    Step m_step;
    Completion m_completion;
    QEasingCurve m_curve;
    int m_repeats;
    qint64 m_started = 0;
    PlatformTimer m_timer;
    bool m_done = false;
};
