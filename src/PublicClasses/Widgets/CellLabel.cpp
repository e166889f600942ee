/*
 * Makes a named row label in the theme's system font at the given pixel size, with the given
 * colour and alignment.
 */
#include "PublicClasses/Widgets/CellLabel.h"

#include "PublicClasses/Widgets/Theme.h"

#include <QLabel>

namespace CellLabel {

QLabel* make(QWidget* parent, const char* name, int pixelSize, const QColor& color, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(Theme::getSystemFont(pixelSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(alignment);
    return label;
}

} // namespace CellLabel
