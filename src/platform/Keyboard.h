#pragma once

#include <QString>

struct Notification;

// The system's keyboard-did-show notification. A desktop has no soft
// keyboard, so nothing posts it there; a phone build (and tests) post it
// with the height of the keyboard's begin frame, in points.
namespace Keyboard {

inline constexpr char kDidShowNotification[] = "KeyboardDidShowNotification";
inline constexpr char kBeginFrameHeightKey[] = "beginFrameHeight";

void postDidShow(double beginFrameHeight);
// The begin frame's height of a posted notification; 0 without one.
double beginFrameHeight(const Notification& notification);

} // namespace Keyboard
