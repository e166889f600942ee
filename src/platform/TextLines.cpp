#include "platform/TextLines.h"

#include <QTextLayout>

QList<TextLines::Line> TextLines::wrap(const QString& text, const QFont& font, qreal width)
{
    // The layout breaks lines at a line separator, not at "\n"; both are one
    // character, so positions stay those of the text.
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<Line> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append({line.textStart(), line.textLength(), line.height()});
    }
    layout.endLayout();
    return lines;
}
