#pragma once

#include <QLabel>
#include <QStringList>

// A wrapping label whose lines come out about as long as each other, as the
// phone sets an alert's text. Chinese has no spaces, and the line rules allow
// a break between any two Han characters, so a narrower width would split
// words ("对 / 方"): lines are evened out only by breaking after punctuation
// (，。！？、；：) or at a space. Where no such breaks give as few lines as the
// full width, the text wraps at the full width as a plain label does, unless
// that leaves a character alone on the last line. It takes the height it
// would take at its full width.
class BalancedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The lines `text` is set in within `width`.
    static QStringList balancedLines(const QString& text, const QFont& font, int width);
    // The width those lines take; the one-line width when it fits on one.
    static int balancedWidth(const QString& text, const QFont& font, int width);

    // The lines this label draws its text in.
    QStringList drawnLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool balances() const;

    // The last lines worked out, for the text, font and width they were for.
    mutable QString m_linesFor;
    mutable QStringList m_lines;
};
