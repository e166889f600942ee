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

// Each label in turn (the list's order is its priority) keeps its start
// when it clears the blocked bands and the labels placed before it by
// `gap`, and stays within [low, high]; otherwise it takes the nearest start
// that does, at most `maxShift` away; with none, it is dropped (nullopt).
QList<std::optional<qreal>> place(const QList<Label>& labels, qreal gap, qreal low, qreal high,
                                  const QList<QPair<qreal, qreal>>& blocked, qreal maxShift);

} // namespace LabelSpread
