#pragma once

// SIGTERM and SIGINT end the app as closing its window does: the window
// closes, the event loop ends and the app goes down as after any close (the
// push client's socket and key are removed with it). A second one meanwhile
// ends the process at once, as it would have without this.
namespace TerminationSignals {
// Once, after the application object is made.
void closeWindowsOnSignals();
} // namespace TerminationSignals
