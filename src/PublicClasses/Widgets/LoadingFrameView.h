#pragma once

#include <QString>

// Short notices and lasting loading states on the shared progress overlay.
// Every operation first takes the overlay, which cancels a pending timed
// dismissal: the last one shown wins.
class LoadingFrameView {
public:
    static constexpr qint64 kTipMs = 1000;
    static constexpr qint64 kBlockingTipMs = 1500;

    // Touches pass; gone after 1.0 s.
    static void autoDisappearTipview(const QString& text);
    // Touches blocked; gone after 1.5 s.
    static void autoDisappearBlockingview(const QString& text);
    // Until dismissed; touches pass.
    static void showNoBlockingLoadingview(const QString& text);
    // Until dismissed; touches blocked.
    static void showLabelLoadingview(const QString& text);
    static void directlyDisappear();

    static bool hasPendingDismissal();
};
