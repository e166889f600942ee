/*
 * Lays labels out along one axis in a single pass, in order of their wanted starts. Each placed
 * label moves `after`, the earliest start the next may take, so earlier labels win the space. The
 * candidate starts are the wanted one, `after`, the last start that fits under `high`, and both
 * padded edges of each blocked band. The nearest clear candidate within maxShift is kept.
 */
#include "PublicClasses/Widgets/LabelSpread.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace LabelSpread {

QList<std::optional<qreal>> place(const QList<Label>& labels, qreal gap, qreal low, qreal high,
                                  const QList<QPair<qreal, qreal>>& blocked, qreal maxShift)
{
    // Along the axis, so that the labels keep the order of their places.
    QList<int> order(labels.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return labels[a].start < labels[b].start; });

    QList<std::optional<qreal>> starts(labels.size());
    qreal after = low; // where the next label may begin
    for (int index : order) {
        const Label& label = labels[index];
        const auto clear = [&](qreal start) {
            // The 0.01 slack lets a start that lies exactly on a limit pass despite floating-point
            // rounding.
            if (start < after - 0.01 || start + label.length > high + 0.01)
                return false;
            for (const auto& [from, to] : blocked) {
                if (start + label.length > from - gap + 0.01 && start < to + gap - 0.01)
                    return false;
            }
            return true;
        };
        QList<qreal> candidates{label.start, after, high - label.length};
        for (const auto& [from, to] : blocked)
            candidates << from - gap - label.length << to + gap;
        std::optional<qreal> best;
        for (qreal candidate : candidates) {
            const qreal shift = std::abs(candidate - label.start);
            if (shift <= maxShift + 0.01 && clear(candidate) && (!best || shift < std::abs(*best - label.start)))
                best = candidate;
        }
        // A dropped label leaves `after` unchanged, so the next label may take the space it would
        // have used.
        if (best) {
            starts[index] = best;
            after = *best + label.length + gap;
        }
    }
    return starts;
}

} // namespace LabelSpread
