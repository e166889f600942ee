#pragma once

#include <QtGlobal>

class QWidget;

// The bottom sheets of the forms (the value wheel, the birthday sheet): full
// width, 203 points high, their bottom edge one sheet height below the
// content's bottom while closed; opening and closing move it over 0.2 s. The
// dimming below an open sheet is the host's (tag 102).
namespace BottomSheet {

inline constexpr int kHeight = 203;
inline constexpr qint64 kSlideMs = 200;

// Puts the sheet into the content, closed.
void place(QWidget* content, QWidget* sheet);
void open(QWidget* sheet);
void close(QWidget* sheet);
// 0 while open, kHeight while closed (the animation's target).
int bottomOffset(const QWidget* sheet);

} // namespace BottomSheet
