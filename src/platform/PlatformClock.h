#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

// The one place time comes from: "now", delayed calls and timers. In real
// mode it runs on the event loop; in manual mode (tests) time stands still
// until advance() moves it, firing what falls due in order.
class PlatformClock : public QObject {
    Q_OBJECT
public:
    using CallId = quint64;

    static PlatformClock& instance();

    QDateTime now() const;
    // Milliseconds on a monotonic scale; only differences mean anything.
    qint64 elapsedMs() const;

    // Runs fn once after delayMs. With a target, the call is dropped when the
    // target is destroyed first, and cancelCalls(target) cancels it.
    CallId callAfter(qint64 delayMs, QObject* target, std::function<void()> fn);
    void cancel(CallId id);
    void cancelCalls(const QObject* target);
    bool hasPendingCalls(const QObject* target) const;
    int pendingCallCount() const;

    bool isManual() const { return m_manual; }
    // Manual time starts at `start` (or the real now) and keeps pending calls
    // at the same distance from now. On a clock already manual, a given
    // start moves the date there (pending calls keep their distance).
    void setManual(bool manual, const QDateTime& start = QDateTime());
    // Manual mode only: moves time forward, running every call that falls due.
    void advance(qint64 ms);

    // Animations are made instant when asked (tests).
    bool animationsInstant() const { return m_animationsInstant; }
    void setAnimationsInstant(bool instant) { m_animationsInstant = instant; }

private:
    friend class PlatformTimer;

    struct Entry {
        CallId id = 0;
        qint64 due = 0;
        bool hasTarget = false;
        const QObject* key = nullptr;
        QPointer<QObject> target;
        std::function<void()> fn;
    };

    explicit PlatformClock(QObject* parent);
    CallId callAt(qint64 due, QObject* target, std::function<void()> fn);
    void runDue(qint64 until);
    void rearm();

    bool m_manual = false;
    bool m_animationsInstant = false;
    qint64 m_manualElapsed = 0;
    QDateTime m_manualStart;
    QElapsedTimer m_realElapsed;
    QTimer m_wakeUp;
    CallId m_nextId = 1;
    std::vector<Entry> m_entries;
};

// A timer driven by the platform clock, single-shot or repeating.
class PlatformTimer : public QObject {
    Q_OBJECT
public:
    explicit PlatformTimer(QObject* parent = nullptr);
    ~PlatformTimer() override;

    void start(qint64 intervalMs, bool repeats);
    void stop();
    bool isActive() const { return m_pending != 0; }
    qint64 interval() const { return m_interval; }

Q_SIGNALS:
    void timeout();

private:
    void scheduleAt(qint64 due);

    qint64 m_interval = 0;
    bool m_repeats = false;
    PlatformClock::CallId m_pending = 0;
};
