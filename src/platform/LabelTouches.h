#pragma once

class QLabel;

// A label takes no press of its own, as on the phone, where a label takes no
// touch until its interaction is turned on: its presses, moves and releases
// go on to the view around it (a row, a tile, a card). Qt's label would keep
// the release of a rich text for its text control, so a row under a styled
// value never heard the tap. A label keeps its presses when the app gave it
// a gesture of its own, when it shows a link, or when its text is selectable.
namespace LabelTouches {

bool takesPresses(const QLabel* label);

// Passes on the presses of every other label from now on (once). The gesture
// filter asks for it before it installs itself, so that the gestures still
// see a press on the label itself; the window installs that filter as it is
// made.
void passOnPresses();

} // namespace LabelTouches
