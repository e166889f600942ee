#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

// The weighing overlay ("亲，请稍等，测量中...") on the key window, and its
// limit. There is one overlay whichever screen weighs (the main screen or
// the guest's), so there is one limit: a new weighing replaces the pending
// limit wherever it was set, and an older limit never ends a newer weighing.
namespace MeasuringOverlay {

constexpr qint64 kLimitMs = 60000;

// Replaces any overlay and pending limit and keeps the phone awake;
// `onLimit` runs when the limit passes (never after `target` has gone, when
// one is given).
void show(QObject* target, std::function<void()> onLimit);
// The overlay and its limit gone; the phone may sleep again.
void end();

} // namespace MeasuringOverlay
