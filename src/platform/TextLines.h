#pragma once

#include <QList>
#include <QString>

class QFont;

// A text as a word-wrapping label lays it out at a width: where each line
// starts in the text, how many characters it holds and how tall it is. A
// line break in the text ends a line.
namespace TextLines {

struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    qreal height = 0;
};

QList<Line> wrap(const QString& text, const QFont& font, qreal width);

} // namespace TextLines
