#include "PublicClasses/Widgets/LabelSpread.h"

#include <cmath>

namespace LabelSpread {

QList<std::optional<qreal>> place(const QList<Label>& labels, qreal gap, qreal low, qreal high,
                                  const QList<QPair<qreal, qreal>>& blocked, qreal maxShift)
{
    QList<QPair<qreal, qreal>> taken = blocked;
    QList<std::optional<qreal>> starts;
    for (const Label& label : labels) {
        const auto clear = [&](qreal start) {
            if (start < low - 0.01 || start + label.length > high + 0.01)
                return false;
            for (const auto& [from, to] : taken) {
                if (start + label.length > from - gap + 0.01 && start < to + gap - 0.01)
                    return false;
            }
            return true;
        };
        QList<qreal> candidates{label.start, low, high - label.length};
        for (const auto& [from, to] : taken)
            candidates << from - gap - label.length << to + gap;
        std::optional<qreal> best;
        for (qreal candidate : candidates) {
            const qreal shift = std::abs(candidate - label.start);
            if (shift <= maxShift + 0.01 && clear(candidate) && (!best || shift < std::abs(*best - label.start)))
                best = candidate;
        }
        if (best)
            taken.append({*best, *best + label.length});
        starts.append(best);
    }
    return starts;
}

} // namespace LabelSpread
