#pragma once

#include <QColor>
#include <QString>

#include <memory>

// What the scale link shows of itself: the notices on the shared progress
// overlay and the colour of its device picker. Those belong to the widgets
// above this layer, so the composition root hands an implementation in
// (BluetoothManager::setDisplay); until then the link shows no notices.
class ScaleLinkDisplay {
public:
    virtual ~ScaleLinkDisplay() = default;

    // Touches pass; gone after 1.0 s.
    virtual void autoDisappearTipview(const QString& text) = 0;
    // Touches blocked; gone after 1.5 s.
    virtual void autoDisappearBlockingview(const QString& text) = 0;
    // Until dismissed; touches pass.
    virtual void showNoBlockingLoadingview(const QString& text) = 0;
    // Until dismissed; touches blocked.
    virtual void showLabelLoadingview(const QString& text) = 0;
    virtual void directlyDisappear() = 0;
    // The picker's header.
    virtual QColor getGreenColor() const = 0;

    // The one installed, or one that shows nothing.
    static ScaleLinkDisplay& current();
    static void install(std::shared_ptr<ScaleLinkDisplay> display);
};
