/*
 * Keeps the one weighing overlay and its limit, with the pending limit's call id in a file-level
 * variable that show and end share. Before adding anything, show clears the old overlay and
 * cancels the old limit, so repeated calls leave exactly one of each. The limit callback zeroes
 * the id before running onLimit.
 */
#include "Measure/MeasuringOverlay.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/PhoneApplication.h"
#include "platform/PhoneWindow.h"
#include "platform/PlatformClock.h"

namespace {
namespace measuring_overlay {

PlatformClock::CallId gLimit = 0;

} // namespace measuring_overlay
} // namespace

void MeasuringOverlay::show(QObject* target, std::function<void()> onLimit)
{
    QWidget* keyWindow = PhoneWindow::keyWindow();
    Unity::removeLoadingView(keyWindow);
    PhoneApplication::shared().setIdleTimerDisabled(true);
    Unity::addLoadingView(keyWindow, QStringLiteral("亲，请稍等，测量中..."));
    PlatformClock::instance().cancel(measuring_overlay::gLimit);
    measuring_overlay::gLimit = PlatformClock::instance().callAfter(kLimitMs, target, [onLimit = std::move(onLimit)] {
        measuring_overlay::gLimit = 0;
        onLimit();
    });
}

void MeasuringOverlay::end()
{
    PlatformClock::instance().cancel(measuring_overlay::gLimit);
    measuring_overlay::gLimit = 0;
    Unity::removeLoadingView(PhoneWindow::keyWindow());
    PhoneApplication::shared().setIdleTimerDisabled(false);
}
