#include "platform/BalancedLabel.h"

#include "platform/TextLines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

namespace {
namespace balanced_label {

// A little room against rounding: a label wraps at whole points.
constexpr int kSlack = 2;

// Where a line may end when the lines are evened out: after these, or at a space.
bool endsAPhrase(QChar c)
{
    return c.isSpace() || QStringView(u"，。！？、；：").contains(c);
}

// The lines' texts, one entry a line.
QStringList textsOf(const QString& text, const QList<TextLines::Line>& lines)
{
    QStringList texts;
    for (const TextLines::Line& line : lines)
        texts.append(text.mid(line.start, line.length));
    return texts;
}

// The text as a label wraps it at this width.
QStringList wrappedAt(const QString& text, const QFont& font, qreal width)
{
    return textsOf(text, TextLines::wrap(text, font, width));
}

qreal widthOf(const QString& line, const QFontMetricsF& metrics)
{
    QString shown = line;
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return metrics.horizontalAdvance(shown);
}

// The text in `count` lines that end only after punctuation or at a space,
// each within `width`, the longest as short as it can be; empty when there
// are no such lines.
QStringList phraseLines(const QString& text, const QFontMetricsF& metrics, qreal width, int count)
{
    QList<int> ends{0};
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (int i = 1; i < text.size(); ++i) {
        breaks.setPosition(i);
        if (endsAPhrase(text.at(i - 1)) && breaks.isAtBoundary())
            ends.append(i);
    }
    ends.append(int(text.size()));
    const int n = int(ends.size());
    const auto span = [&](int from, int to) { return widthOf(text.mid(ends[from], ends[to] - ends[from]), metrics); };

    // longest[k][j]: the shortest longest line that sets the text up to
    // ends[j] in k lines; from[k][j] where the last of them starts.
    constexpr qreal kNone = std::numeric_limits<qreal>::infinity();
    QList<QList<qreal>> longest(count + 1, QList<qreal>(n, kNone));
    QList<QList<int>> from(count + 1, QList<int>(n, -1));
    longest[0][0] = 0;
    for (int k = 1; k <= count; ++k) {
        for (int j = 1; j < n; ++j) {
            for (int i = 0; i < j; ++i) {
                if (longest[k - 1][i] == kNone)
                    continue;
                const qreal line = span(i, j);
                if (line > width)
                    continue;
                // Among equals the later break: the longer lines come first.
                const qreal worst = qMax(longest[k - 1][i], line);
                if (worst <= longest[k][j]) {
                    longest[k][j] = worst;
                    from[k][j] = i;
                }
            }
        }
    }
    if (longest[count][n - 1] == kNone)
        return {};
    QStringList lines;
    for (int k = count, j = n - 1; k > 0; j = from[k][j], --k)
        lines.prepend(text.mid(ends[from[k][j]], ends[j] - ends[from[k][j]]));
    if (TextLines::endsAlone(lines.last()))
        return {};
    return lines;
}

} // namespace balanced_label
} // namespace

QStringList BalancedLabel::balancedLines(const QString& text, const QFont& font, int width)
{
    using namespace balanced_label;
    const QFontMetricsF metrics(font);
    // A text with line breaks of its own keeps them, as a plain label does.
    if (metrics.horizontalAdvance(text) + kSlack <= width || text.contains(QLatin1Char('\n')))
        return wrappedAt(text, font, width);
    const QStringList plain = wrappedAt(text, font, width);
    if (plain.size() < 2)
        return plain;
    if (QStringList even = phraseLines(text, metrics, width - kSlack, int(plain.size())); !even.isEmpty())
        return even;
    return textsOf(text, TextLines::wrapWithCompany(text, font, width));
}

int BalancedLabel::balancedWidth(const QString& text, const QFont& font, int width)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& line : balancedLines(text, font, width))
        widest = qMax(widest, balanced_label::widthOf(line, metrics));
    return qMin(width, int(std::ceil(widest)) + balanced_label::kSlack);
}

bool BalancedLabel::balances() const
{
    return wordWrap() && textFormat() != Qt::RichText && !(textFormat() == Qt::AutoText && Qt::mightBeRichText(text()))
        && !text().contains(QLatin1Char('\n'));
}

QStringList BalancedLabel::drawnLines() const
{
    const int width = contentsRect().width();
    if (!balances())
        return balanced_label::wrappedAt(text(), font(), width);
    const QString key = QStringLiteral("%1\n%2\n%3").arg(width).arg(font().key(), text());
    if (key != m_linesFor) {
        m_linesFor = key;
        m_lines = balancedLines(text(), font(), width);
    }
    return m_lines;
}

void BalancedLabel::paintEvent(QPaintEvent* event)
{
    if (!balances()) {
        QLabel::paintEvent(event);
        return;
    }
    const QStringList lines = drawnLines();
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    QStringList shown;
    for (const QString& line : lines) {
        shown.append(line.trimmed());
        widest = qMax(widest, metrics.horizontalAdvance(shown.last()));
    }
    QRect area = contentsRect();
    const int width = qMin(area.width(), int(std::ceil(widest)) + balanced_label::kSlack);
    const Qt::Alignment across = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    if (across & Qt::AlignHCenter)
        area.setLeft(area.left() + (area.width() - width) / 2);
    else if (across & Qt::AlignRight)
        area.setLeft(area.right() + 1 - width);
    area.setWidth(width);
    QPainter painter(this);
    // Each line as it was set; every one fits, so none wraps again.
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextWordWrap, palette(), isEnabled(), shown.join(QLatin1Char('\n')),
                          foregroundRole());
}
