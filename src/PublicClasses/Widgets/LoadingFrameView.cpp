/*
 * Wraps the shared ProgressHud in timed and lasting notices. One file-static id records the
 * pending timed dismissal, so any later call can cancel it.
 */
#include "PublicClasses/Widgets/LoadingFrameView.h"

#include "platform/PlatformClock.h"
#include "platform/ProgressHud.h"

namespace {

PlatformClock::CallId& pendingDismissal()
{
    static PlatformClock::CallId id = 0;
    return id;
}

ProgressHud* takeOverlay()
{
    // Cancels the old timer so that it cannot dismiss a later notice: a 1.0 s tip followed 0.5 s
    // later by a loading state leaves the loading state up.
    if (pendingDismissal()) {
        PlatformClock::instance().cancel(pendingDismissal());
        pendingDismissal() = 0;
    }
    return ProgressHud::shared();
}

void timedShow(const QString& text, bool blocking, qint64 delayMs)
{
    ProgressHud* hud = takeOverlay();
    hud->showText(text, blocking);
    pendingDismissal() = PlatformClock::instance().callAfter(delayMs, hud, [hud] {
        // Cleared before dismissing, so hasPendingDismissal() is false once the timer has fired.
        pendingDismissal() = 0;
        hud->dismiss();
    });
}

} // namespace

void LoadingFrameView::autoDisappearTipview(const QString& text)
{
    timedShow(text, false, kTipMs);
}

void LoadingFrameView::autoDisappearBlockingview(const QString& text)
{
    timedShow(text, true, kBlockingTipMs);
}

void LoadingFrameView::showNoBlockingLoadingview(const QString& text)
{
    takeOverlay()->showText(text, false);
}

void LoadingFrameView::showLabelLoadingview(const QString& text)
{
    takeOverlay()->showText(text, true);
}

void LoadingFrameView::directlyDisappear()
{
    takeOverlay()->dismiss();
}

bool LoadingFrameView::hasPendingDismissal()
{
    return pendingDismissal() != 0;
}
