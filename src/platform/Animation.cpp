/*
 * Runs time-driven value animations owned by a QObject. start() makes each animation a child of
 * its owner, applies the curve's value at progress 0 at once, and then updates from a timer.
 * Progress comes from the platform clock's elapsed time, not from a frame count. end(true) applies
 * the final value and calls the completion after duration times repeats. Keyed animations are
 * found by object name among the owner's direct children: play() ends a running one with the same
 * key, and replace() cancels it silently. valueAt computes the same values without running
 * anything.
 */
#include "platform/Animation.h"

#include <algorithm>

namespace {
// About sixty updates per second.
constexpr qint64 kFrameMs = 16;

// The value at a point of one repeat (0..1); an auto-reversing repeat spends
// its first half going and its second half coming back.
qreal animationValueInCycle(const AnimationSpec& spec, qreal cycleProgress)
{
    qreal progress = cycleProgress;
    // cycleProgress 0.25 gives 0.5 on the way out, and 0.75 gives 0.5 on the way back.
    if (spec.autoreverses)
        progress = cycleProgress < 0.5 ? cycleProgress * 2 : 2 - cycleProgress * 2;
    return spec.from + (spec.to - spec.from) * spec.curve.valueForProgress(progress);
}
} // namespace

Animation::Animation(QObject* owner, qint64 durationMs, Step step, Completion completion, QEasingCurve curve,
                     int repeats)
    : QObject(owner)
    , m_owner(owner)
    , m_duration(std::max<qint64>(0, durationMs))
    , m_step(std::move(step))
    , m_completion(std::move(completion))
    , m_curve(curve)
    , m_repeats(repeats)
    , m_timer(this)
{
    connect(&m_timer, &PlatformTimer::timeout, this, &Animation::tick);
}

Animation* Animation::start(QObject* owner, qint64 durationMs, Step step, Completion completion, QEasingCurve curve,
                            int repeatCount)
{
    auto* animation = new Animation(owner, durationMs, std::move(step), std::move(completion), curve, repeatCount);
    auto& clock = PlatformClock::instance();
    // A zero duration, or instant animations with a finite repeat count, finishes at once: the
    // final value, then completion true. The caller gets null because the object is already queued
    // for deletion. Endless repeats still run.
    if (animation->m_duration == 0 || (clock.animationsInstant() && repeatCount >= 0)) {
        animation->finishNow();
        return nullptr;
    }
    animation->m_started = clock.elapsedMs();
    if (animation->m_step)
        animation->m_step(animation->m_curve.valueForProgress(0));
    animation->m_timer.start(kFrameMs, true);
    return animation;
}

Animation* Animation::play(QObject* owner, const AnimationSpec& spec, std::function<void(qreal value)> apply,
                           Completion completion)
{
    // Ending the earlier animation sets it to its final value and calls its completion with false.
    for (Animation* running : runningWithKey(owner, spec.key))
        running->end(false);
    Animation* animation = playUnkeyed(owner, spec, std::move(apply), std::move(completion));
    if (animation && !spec.key.isEmpty())
        animation->setObjectName(QString::fromLatin1(spec.key));
    return animation;
}

Animation* Animation::replace(QObject* owner, const QByteArray& key, qint64 durationMs, Step step,
                              Completion completion)
{
    // cancel runs neither the step nor the completion, so the old animation stops where it was.
    for (Animation* running : runningWithKey(owner, key))
        running->cancel();
    Animation* animation = start(owner, durationMs, std::move(step), std::move(completion));
    if (animation)
        animation->setObjectName(QString::fromLatin1(key));
    return animation;
}

QList<Animation*> Animation::runningWithKey(QObject* owner, const QByteArray& key)
{
    // An empty key or null owner matches nothing, so play() and replace() never end unkeyed
    // animations.
    if (key.isEmpty() || !owner)
        return {};
    return owner->findChildren<Animation*>(QString::fromLatin1(key), Qt::FindDirectChildrenOnly);
}

Animation* Animation::playUnkeyed(QObject* owner, const AnimationSpec& spec, std::function<void(qreal value)> apply,
                                  Completion completion)
{
    if (spec.autoreverses) {
        // The curve applies to each way, so the cycle itself runs linearly.
        return start(
            owner, spec.durationMs * 2,
            [apply = std::move(apply), spec](qreal progress) {
                if (apply)
                    apply(animationValueInCycle(spec, progress));
            },
            std::move(completion), QEasingCurve::Linear, spec.repeatCount);
    }
    // Here start() applies spec.curve itself, so the step only scales the eased progress from
    // `from` to `to`.
    const qreal from = spec.from;
    const qreal to = spec.to;
    return start(
        owner, spec.durationMs,
        [apply = std::move(apply), from, to](qreal progress) {
            if (apply)
                apply(from + (to - from) * progress);
        },
        std::move(completion), spec.curve, spec.repeatCount);
}

std::optional<qreal> Animation::valueAt(const AnimationSpec& spec, qint64 ms)
{
    // A 300 ms autoreversing spec with 2 repeats has a 600 ms cycle and values for 0 <= ms < 1200.
    // At ms 900, 900 % 600 / 600 = 0.5, the turning point, giving `to`.
    const qint64 cycle = spec.durationMs * (spec.autoreverses ? 2 : 1);
    if (ms < 0 || cycle <= 0)
        return std::nullopt;
    if (spec.repeatCount >= 0 && ms >= cycle * spec.repeatCount)
        return std::nullopt;
    return animationValueInCycle(spec, qreal(ms % cycle) / qreal(cycle));
}

void Animation::stopAll(QObject* owner)
{
    if (!owner)
        return;
    for (Animation* animation : owner->findChildren<Animation*>(QString(), Qt::FindDirectChildrenOnly))
        animation->end(false);
}

void Animation::tick()
{
    const qint64 elapsed = PlatformClock::instance().elapsedMs() - m_started;
    // A negative repeat count sets total to -1, which skips the finish check. m_duration is the
    // whole cycle, so 3 repeats of 200 ms end at 600 ms.
    const qint64 total = m_repeats < 0 ? -1 : m_duration * m_repeats;
    if (total >= 0 && elapsed >= total) {
        end(true);
        return;
    }
    // m_duration is never 0 here, because start() finishes zero-duration animations before any
    // tick.
    const qreal progress = qreal(elapsed % m_duration) / qreal(m_duration);
    if (m_step && m_owner)
        m_step(m_curve.valueForProgress(progress));
}

void Animation::finishNow()
{
    end(true);
}

void Animation::cancel()
{
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    deleteLater();
}

void Animation::end(bool finished)
{
    // Ending, finishing and cancelling all go through m_done, so only the first of them acts.
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    // Once the owner is gone, neither the final step nor the completion runs.
    if (m_owner) {
        if (m_step)
            m_step(m_curve.valueForProgress(1.0));
        if (m_completion)
            m_completion(finished);
    }
    deleteLater();
}
