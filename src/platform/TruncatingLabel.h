#pragma once

#include <QLabel>

// A one-line label that, like the phone's labels, ends its text in "…" when
// it does not fit its width rather than cutting a character through.
class TruncatingLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The text as drawn at the current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
