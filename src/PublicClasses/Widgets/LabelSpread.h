#pragma once

#include <QList>
#include <QPair>

#include <optional>

// Places labels along one axis (the y of a chart's axis labels, the x of a
// bar's tick labels) so that none is drawn over another or over a control.
namespace LabelSpread {

struct Label {
    qreal start = 0; // where the chart puts it
    qreal length = 0;
};

// The labels in the order of their starts along the axis: each keeps its
// start when it clears the blocked bands and the label before it by `gap`
// and stays within [low, high]; otherwise it takes the nearest start that
// does, at most `maxShift` away, so that the labels keep their order; with
// none, it is dropped (nullopt). The result is in the list's order.
QList<std::optional<qreal>> place(const QList<Label>& labels, qreal gap, qreal low, qreal high,
                                  const QList<QPair<qreal, qreal>>& blocked, qreal maxShift);

} // namespace LabelSpread
