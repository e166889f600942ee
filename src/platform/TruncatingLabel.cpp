#include "platform/TruncatingLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

QString TruncatingLabel::shownText() const
{
    const QRect area = contentsRect();
    if (!wordWrap())
        return fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    QString laidOut = text();
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    int lastStart = 0;
    bool cut = false;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        if (!lines.isEmpty() && height + line.height() > area.height()) {
            cut = true;
            break;
        }
        height += line.height();
        lastStart = line.textStart();
        lines.append(laidOut.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    if (!cut)
        return text();
    // The last line that fits takes the rest of the text, cut short.
    QString rest = laidOut.mid(lastStart);
    rest.replace(QChar::LineSeparator, QLatin1Char(' '));
    lines.last() = fontMetrics().elidedText(rest, Qt::ElideRight, area.width());
    return lines.join(QLatin1Char('\n'));
}

void TruncatingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), shownText(), foregroundRole());
}
