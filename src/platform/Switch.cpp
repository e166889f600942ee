/*
 * Sets up and draws the switch declared in Switch.h. The constructor makes it a checkable button
 * of fixed size that never takes focus. paintEvent draws the track and knob from isOn() on every
 * paint, so a tint change only needs the update() it asks for.
 */
#include "platform/Switch.h"

#include <QPainter>

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);
}

void Switch::setOnTintColor(const QColor& color)
{
    m_onTint = color;
    update();
}

QSize Switch::sizeHint() const
{
    return QSize(kWidth, kHeight);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel outline falls inside the widget instead of being
    // clipped at its edges.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2.0;
    painter.setPen(QPen(isOn() ? m_onTint : QColor(229, 229, 229), 1.0));
    painter.setBrush(isOn() ? m_onTint : QColor(Qt::white));
    painter.drawRoundedRect(track, radius, radius);

    const qreal inset = 2.0;
    const qreal knob = track.height() - 2 * inset;
    // For the 51 by 31 widget the track is 50 by 30 from 0.5 and the knob is 26 across. On, it
    // sits at x = 50.5 - 2 - 26 = 22.5; off, at 0.5 + 2 = 2.5.
    const qreal x = isOn() ? track.right() - inset - knob : track.left() + inset;
    const QRectF knobRect(x, track.top() + inset, knob, knob);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
    // Disabled, a half-transparent white layer over the whole track washes out the track and the
    // knob alike.
    if (!isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 128));
        painter.drawRoundedRect(track, radius, radius);
    }
}
