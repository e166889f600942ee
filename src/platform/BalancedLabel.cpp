#include "platform/BalancedLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <cmath>

namespace {
namespace balanced_label {

// How many lines the text takes at this width, wrapped as a label wraps it.
int linesAt(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

} // namespace balanced_label
} // namespace

int BalancedLabel::balancedWidth(const QString& text, const QFont& font, int width)
{
    using balanced_label::linesAt;
    // A little room against rounding: a label wraps at whole points.
    const int slack = 2;
    const int oneLine = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + slack;
    if (oneLine <= width)
        return oneLine;
    const int lines = linesAt(text, font, width);
    int narrow = oneLine / qMax(1, lines);
    int wide = width;
    while (narrow < wide) {
        const int middle = (narrow + wide) / 2;
        if (linesAt(text, font, middle) <= lines)
            wide = middle;
        else
            narrow = middle + 1;
    }
    return qMin(width, wide + slack);
}

void BalancedLabel::paintEvent(QPaintEvent* event)
{
    if (!wordWrap() || textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()))) {
        QLabel::paintEvent(event);
        return;
    }
    QRect area = contentsRect();
    const int width = balancedWidth(text(), font(), area.width());
    const Qt::Alignment across = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    if (across & Qt::AlignHCenter)
        area.setLeft(area.left() + (area.width() - width) / 2);
    else if (across & Qt::AlignRight)
        area.setLeft(area.right() + 1 - width);
    area.setWidth(width);
    QPainter painter(this);
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextWordWrap, palette(), isEnabled(), text(),
                          foregroundRole());
}
