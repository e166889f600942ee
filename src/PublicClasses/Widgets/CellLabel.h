#pragma once

#include <QColor>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

namespace CellLabel {

// A row's label: named, in the system font of that pixel size and colour.
QLabel* make(QWidget* parent, const char* name, int pixelSize, const QColor& color,
             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

} // namespace CellLabel
