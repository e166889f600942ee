/*
 * Keeps timestamped positions of a drag, dropping those older than kWindowMs but never the newest.
 */
#include "platform/DragTrail.h"

#include "platform/PlatformClock.h"

void DragTrail::add(int position)
{
    const qint64 now = PlatformClock::instance().elapsedMs();
    m_points.append({now, position});
    // The newest point always stays, so the list is non-empty after any add.
    while (m_points.size() > 1 && now - m_points.first().first > kWindowMs)
        m_points.removeFirst();
}

int DragTrail::recentTravel(int position) const
{
    const qint64 now = PlatformClock::instance().elapsedMs();
    // The first point inside the window is the oldest recent one; with none, the travel is 0.
    for (const auto& [time, at] : m_points) {
        if (now - time <= kWindowMs)
            return position - at;
    }
    return 0;
}
