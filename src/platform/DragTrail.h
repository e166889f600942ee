#pragma once

#include <QList>
#include <QPair>
#include <QtGlobal>

// The last positions of a drag along one axis, on the platform clock: how
// far the finger went just before it let go tells a flick from a drag that
// came to rest first.
class DragTrail {
public:
    // A drag let go after moving at least this far in the last kWindowMs is a flick.
    static constexpr int kFlickMinDistance = 20;
    static constexpr qint64 kWindowMs = 100;

    void clear() { m_points.clear(); }
    void add(int position);
    // How far the finger went in the last kWindowMs up to `position`.
    int recentTravel(int position) const;

private:
    QList<QPair<qint64, int>> m_points; // (clock time, position)
};
