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

// A last line that holds one character, its closing punctuation aside.
bool endsAlone(const QString& lastLine);

// The wrap at `width`, unless that leaves a character alone on the last
// line: then the wrap at the widest narrower width that keeps the number of
// lines and gives it company (the plain wrap where none does).
QList<Line> wrapWithCompany(const QString& text, const QFont& font, qreal width);

} // namespace TextLines
