#pragma once

class QWidget;

// A view on its way out (fading or sliding away to be hidden) takes no press
// until it is hidden or brought back: neither it nor anything it holds, and
// a press it refuses reaches nothing beneath either, as on the phone. A view
// that animates in place keeps its touches. ViewStyle::animateAlpha marks a
// fade to 0 by itself and lifts the mark on a fade back; a slide out is
// marked where it starts.
namespace ViewLeaving {

void setLeaving(QWidget* view, bool leaving = true);
// A sheet sliding away moves out from under the finger: the area of its
// window it covered as it began takes no press either until it is hidden,
// brought back (away false), or done sliding (setLeaving(view, false) then).
void setSlidingAway(QWidget* view, bool away = true);

} // namespace ViewLeaving
