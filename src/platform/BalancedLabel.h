#pragma once

#include <QLabel>

// A wrapping label whose lines come out about as long as each other, as the
// phone sets an alert's text: what needs two lines is not one full line and
// a character or two alone under it. It takes the height it would take at
// its full width; its lines are set narrower, where they wrap no more often.
class BalancedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The narrowest width, up to `width`, at which `text` takes no more lines
    // than at `width`; its one-line width when it fits on one.
    static int balancedWidth(const QString& text, const QFont& font, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
};
