/*
 * Works out the text a label draws at its current size and paints exactly that. Unwrapped text is
 * elided to one line. Wrapped text is broken into lines by TextLines::wrap, and only as many as
 * the contents height holds are kept; the last kept line takes the rest of the text, cut with an
 * ellipsis. Text that fits whole is broken again by wrapWithCompany instead.
 */
#include "platform/TruncatingLabel.h"

#include "platform/TextLines.h"

#include <QPainter>
#include <QStyle>

QString TruncatingLabel::shownText() const
{
    const QRect area = contentsRect();
    if (!wordWrap())
        return fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    const QString whole = text();
    const auto shownLine = [&whole](const TextLines::Line& line) { return whole.mid(line.start, line.length).trimmed(); };
    const QList<TextLines::Line> lines = TextLines::wrap(whole, font(), area.width());
    qsizetype kept = 0;
    qreal height = 0;
    for (; kept < lines.size(); ++kept) {
        // The first line is kept even when it is taller than the area, so kept is at least 1
        // whenever there are lines and lines[kept - 1] below is valid. With 16-px lines and a
        // 40-px area, the heights run 16, 32, then 48 > 40, so kept is 2.
        if (kept > 0 && height + lines[kept].height > area.height())
            break;
        height += lines[kept].height;
    }
    QStringList shown;
    if (kept == lines.size()) {
        if (lines.size() < 2)
            return whole;
        // No character alone on the last line, on as many lines, so as tall.
        for (const TextLines::Line& line : TextLines::wrapWithCompany(whole, font(), area.width()))
            shown.append(shownLine(line));
        return shown.join(QLatin1Char('\n'));
    }
    for (qsizetype i = 0; i + 1 < kept; ++i)
        shown.append(shownLine(lines[i]));
    // The last line that fits takes the rest of the text, cut short.
    QString rest = whole.mid(lines[kept - 1].start);
    // A newline in the rest would break the single elided line; as a space it flows onto it.
    rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
    shown.append(fontMetrics().elidedText(rest, Qt::ElideRight, area.width()));
    return shown.join(QLatin1Char('\n'));
}

void TruncatingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), shownText(), foregroundRole());
}
