/*
 * Builds a bottom bar in the given view and returns its one button for the caller to connect. The
 * bar spans the view's full width over its last kHeight rows, in the main style colour. The
 * borderless, unfocusable, white-text button fills the bar.
 */
#include "Coach/GuestStepBar.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/ViewStyle.h"

#include <QPushButton>

QPushButton* GuestStepBar::add(QWidget* view)
{
    auto* bar = new QWidget(view);
    bar->setObjectName(QStringLiteral("NextStepView"));
    ViewStyle::setBackgroundColor(bar, Unity::getMainStyleColor());
    // The rect maps the parent's rect r: a 320×568 parent gives (0, 524, 320, 44).
    ViewStyle::pin(bar, [](const QRect& r) { return QRect(0, r.height() - kHeight, r.width(), kHeight); });
    auto* button = new QPushButton(QStringLiteral("下一步"), bar);
    button->setObjectName(QStringLiteral("button"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Unity::getCurrentFont(17));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; background-color: transparent; }"));
    ViewStyle::pinToEdges(button);
    bar->show();
    return button;
}
