/*
 * Makes the app's style a proxy of the platform style that changes only drawItemText. The text is
 * passed through fitted(), which returns it unchanged unless it is one line and too wide for its
 * rectangle.
 */
#include "platform/PhoneStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

void PhoneStyle::install()
{
    // Checked so that a second install() does not replace the PhoneStyle already in use with a new
    // one.
    if (!qobject_cast<PhoneStyle*>(QApplication::style()))
        QApplication::setStyle(new PhoneStyle);
}

QString PhoneStyle::fitted(const QFontMetrics& metrics, const QString& text, int width, int flags)
{
    // Wrapping, unclipped and several-line texts keep their own rules, and
    // so does a shortcut's "&", which eliding would count as a character.
    if (width <= 0 || (flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextDontClip))
        || ((flags & Qt::TextShowMnemonic) && text.contains(QLatin1Char('&'))) || text.contains(QLatin1Char('\n'))
        || metrics.horizontalAdvance(text) <= width)
        return text;
    // For example, a text 120 px wide in a 100 px place comes back as the longest start that fits,
    // followed by "…".
    return metrics.elidedText(text, Qt::ElideRight, width);
}

void PhoneStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                              const QString& text, QPalette::ColorRole textRole) const
{
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled,
                              fitted(painter->fontMetrics(), text, rect.width(), flags), textRole);
}
