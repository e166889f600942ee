/*
 * Lays text out with word wrap at a given width through QTextLayout, reporting each line's start,
 * length and height in the original text. wrapWithCompany builds on wrap and endsAlone: when the
 * plain wrap leaves a lone character on its last line, it tries the wrap again at ever narrower
 * widths.
 */
#include "platform/TextLines.h"

#include <QFontMetricsF>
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
        // The width set just before fixes where this line breaks, so textStart and textLength
        // index the text as given.
        lines.append({line.textStart(), line.textLength(), line.height()});
    }
    layout.endLayout();
    return lines;
}

bool TextLines::endsAlone(const QString& lastLine)
{
    QString shown = lastLine;
    // Trailing blanks and punctuation are dropped first, so "a." or "a ," count as alone, and so
    // does an empty line.
    while (!shown.isEmpty() && (shown.back().isSpace() || shown.back().isPunct()))
        shown.chop(1);
    return shown.size() <= 1;
}

QList<TextLines::Line> TextLines::wrapWithCompany(const QString& text, const QFont& font, qreal width)
{
    const QList<Line> plain = wrap(text, font, width);
    const auto lastAlone = [&text](const QList<Line>& lines) {
        return endsAlone(text.mid(lines.last().start, lines.last().length));
    };
    if (plain.size() < 2 || !lastAlone(plain))
        return plain;
    // The narrowest step in that keeps the number of lines.
    const qreal step = QFontMetricsF(font).averageCharWidth() / 4;
    // At width 200 with an average character width of 8, the step is 2: it tries 198, 196 and so
    // on down to just above 100. It stops as soon as a wrap needs more lines.
    for (qreal narrower = width - step; narrower > width / 2.0; narrower -= step) {
        const QList<Line> lines = wrap(text, font, narrower);
        if (lines.size() > plain.size())
            break;
        if (!lastAlone(lines))
            return lines;
    }
    return plain;
}
