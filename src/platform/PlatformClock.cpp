/*
 * Keeps one list of pending calls, each with an id, a due time on the elapsed scale and an
 * optional target, and runs them through runDue. In real mode a single-shot precise QTimer that
 * rearm aims at the earliest due time triggers the run; in manual mode that timer is stopped and
 * advance does it. Every change to the list ends in rearm so the wake-up matches the earliest
 * entry. PlatformTimer, a friend, builds on callAt and repeats by scheduling its next call from
 * inside each one.
 */
#include "platform/PlatformClock.h"

#include "platform/LogCategories.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

PlatformClock& PlatformClock::instance()
{
    // Parented to the application, so it is deleted with it; the QPointer then reads null and the
    // next call builds a fresh clock with an empty list.
    static QPointer<PlatformClock> clock;
    if (clock.isNull())
        clock = new PlatformClock(QCoreApplication::instance());
    return *clock;
}

PlatformClock::PlatformClock(QObject* parent)
    : QObject(parent)
{
    m_realElapsed.start();
    m_wakeUp.setSingleShot(true);
    m_wakeUp.setTimerType(Qt::PreciseTimer);
    // Runs everything due by now, then rearms for what is left, including calls the run itself
    // added.
    connect(&m_wakeUp, &QTimer::timeout, this, [this] {
        runDue(elapsedMs());
        rearm();
    });
}

QDateTime PlatformClock::now() const
{
    // Start 10:00:00 advanced by 1500 ms reads 10:00:01.500.
    return m_manual ? m_manualStart.addMSecs(m_manualElapsed) : QDateTime::currentDateTime();
}

qint64 PlatformClock::elapsedMs() const
{
    return m_manual ? m_manualElapsed : m_realElapsed.elapsed();
}

PlatformClock::CallId PlatformClock::callAfter(qint64 delayMs, QObject* target, std::function<void()> fn)
{
    // A negative delay counts as zero. The call still runs on a later wake-up or advance, not
    // inside callAfter.
    return callAt(elapsedMs() + std::max<qint64>(0, delayMs), target, std::move(fn));
}

PlatformClock::CallId PlatformClock::callAt(qint64 due, QObject* target, std::function<void()> fn)
{
    Entry entry;
    // Ids start at 1, so PlatformTimer can use 0 for "none pending"; runDue also orders equal due
    // times by id.
    entry.id = m_nextId++;
    entry.due = due;
    entry.hasTarget = target != nullptr;
    // key keeps the raw address so cancelCalls can still match after the object dies, while target
    // turns null then and the run skips the call.
    entry.key = target;
    entry.target = target;
    entry.fn = std::move(fn);
    m_entries.push_back(std::move(entry));
    rearm();
    return m_entries.back().id;
}

void PlatformClock::cancel(CallId id)
{
    std::erase_if(m_entries, [id](const Entry& e) { return e.id == id; });
    rearm();
}

void PlatformClock::cancelCalls(const QObject* target)
{
    if (!target)
        return;
    std::erase_if(m_entries, [target](const Entry& e) { return e.key == target; });
    rearm();
}

bool PlatformClock::hasPendingCalls(const QObject* target) const
{
    // A dead target's entries stay listed until run or cancelled but are not reported; a null
    // target matches nothing.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [target](const Entry& e) { return e.key == target && !e.target.isNull(); });
}

int PlatformClock::pendingCallCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const Entry& e) { return !e.hasTarget || !e.target.isNull(); }));
}

void PlatformClock::setManual(bool manual, const QDateTime& start)
{
    if (manual && m_manual) {
        // Already manual: a given start moves the wall clock there; pending
        // calls keep their distance, as elapsed time does not change.
        if (start.isValid())
            m_manualStart = start.addMSecs(-m_manualElapsed);
        return;
    }
    if (manual == m_manual)
        return;
    const qint64 before = elapsedMs();
    m_manual = manual;
    if (manual) {
        m_manualStart = start.isValid() ? start : QDateTime::currentDateTime();
        m_manualElapsed = 0;
    }
    // Switching modes changes the elapsed scale, so every due time moves by the jump. Real elapsed
    // 50000 going manual gives shift -50000, and a call due at 50300 becomes due at 300.
    const qint64 shift = elapsedMs() - before;
    for (Entry& entry : m_entries)
        entry.due += shift;
    rearm();
}

void PlatformClock::advance(qint64 ms)
{
    if (!m_manual) {
        qCWarning(lcPlatform, "PlatformClock::advance needs manual mode");
        return;
    }
    const qint64 until = m_manualElapsed + std::max<qint64>(0, ms);
    // Calls run before the final step; during each one runDue has set elapsed to its due time, and
    // calls they add that fall due by `until` run in the same advance.
    runDue(until);
    m_manualElapsed = until;
}

void PlatformClock::runDue(qint64 until)
{
    for (;;) {
        // Earliest due first; equal times in the order they were asked for.
        auto next = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            // The list is scanned again each round, so entries added by a running call are seen.
            if (it->due <= until && (next == m_entries.end() || it->due < next->due
                                     || (it->due == next->due && it->id < next->id)))
                next = it;
        }
        if (next == m_entries.end())
            return;
        // Moved out and erased before the call, so fn may add or cancel entries without leaving
        // `next` dangling.
        Entry entry = std::move(*next);
        m_entries.erase(next);
        // Manual time steps forward to each due time and never back.
        if (m_manual)
            m_manualElapsed = std::max(m_manualElapsed, entry.due);
        if (entry.hasTarget && entry.target.isNull())
            continue;
        entry.fn();
    }
}

void PlatformClock::rearm()
{
    if (m_manual || m_entries.empty()) {
        m_wakeUp.stop();
        return;
    }
    qint64 earliest = std::numeric_limits<qint64>::max();
    for (const Entry& entry : m_entries)
        earliest = std::min(earliest, entry.due);
    // Overdue entries wait zero. The wait is clamped to int; a far due time wakes early, finds
    // nothing due and rearms.
    const qint64 wait = std::max<qint64>(0, earliest - elapsedMs());
    m_wakeUp.start(int(std::min<qint64>(wait, std::numeric_limits<int>::max())));
}

PlatformTimer::PlatformTimer(QObject* parent)
    : QObject(parent)
{
}

PlatformTimer::~PlatformTimer()
{
    // Cancels the pending tick so the clock keeps no call into a destroyed timer.
    stop();
}

void PlatformTimer::start(qint64 intervalMs, bool repeats)
{
    // Starting again replaces any pending tick.
    stop();
    m_interval = std::max<qint64>(0, intervalMs);
    m_repeats = repeats;
    scheduleAt(PlatformClock::instance().elapsedMs() + m_interval);
}

void PlatformTimer::stop()
{
    if (m_pending) {
        PlatformClock::instance().cancel(m_pending);
        m_pending = 0;
    }
}

void PlatformTimer::scheduleAt(qint64 due)
{
    // The timer is the target, so its destruction drops the call.
    m_pending = PlatformClock::instance().callAt(due, this, [this, due] {
        // Cleared first, so isActive turns true again only when a repeat is scheduled, and a stop
        // from a timeout handler sees no stale id.
        m_pending = 0;
        // A repeating timer keeps its beat: the next tick counts from this
        // one's due time; ticks missed while the loop was busy are skipped.
        // A zero interval would spin.
        if (m_repeats && m_interval > 0) {
            qint64 next = due + m_interval;
            const qint64 now = PlatformClock::instance().elapsedMs();
            if (next <= now)
                next += ((now - next) / m_interval + 1) * m_interval;
            scheduleAt(next);
        }
        Q_EMIT timeout();
    });
}
