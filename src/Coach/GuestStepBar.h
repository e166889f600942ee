#pragma once

class QPushButton;
class QWidget;

// The one-button bar ("下一步") along the bottom of the guest screens after
// the weighing: full width, 44 points high, named "NextStepView" with its
// button "button". The host connects the button.
// Stands in until the shared next-step bar is on this branch; then this
// becomes NextStepView::addTo(view)->button().
namespace GuestStepBar {

constexpr int kHeight = 44;

QPushButton* add(QWidget* view);

} // namespace GuestStepBar
