#pragma once

class QDialog;
class QRect;

// Qt's own dialogs (choosing a picture, the print options and what they
// open, such as the printer's properties) are laid out for a desktop, wider
// and taller than a phone's window. Each one shown over the phone's window
// is fitted into it: its layouts drawn tighter, long choices cut (but a file
// dialog's folder box on a row of its own, where the path reads), its pages
// and their grids stacked where side by side they would not fit, what is
// still too tall scrolling above the dialog's buttons, no frame to reach
// past the window, and no larger than the window.
namespace PhoneDialogs {

// From now on, every dialog as it is shown over a phone window (once).
void fitEachIntoItsWindow();
// One dialog, into this area of the screen.
void fitInto(QDialog* dialog, const QRect& window);

} // namespace PhoneDialogs
