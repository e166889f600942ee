#pragma once

#include <QProxyStyle>

// The app's widget style: the platform's own look, except that a one-line
// text too long for its place (a label, a button's title) ends in "…", as a
// phone draws it, instead of being cut through a character.
class PhoneStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Makes it the application's style (once).
    static void install();

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;

    // The text as a one-line place of this width shows it.
    static QString fitted(const QFontMetrics& metrics, const QString& text, int width, int flags);
};
