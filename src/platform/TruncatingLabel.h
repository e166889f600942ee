#pragma once

#include <QLabel>

// A label that, like the phone's labels, ends its text in "…" where it does
// not fit rather than cutting a character through: on its one line, or,
// when it wraps, on the last whole line its height holds. A wrapped text
// that fits leaves no character alone on its last line, as BalancedLabel.
class TruncatingLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The text as drawn at the current size, its lines apart by "\n" when it wraps.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
