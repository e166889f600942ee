#include "Coach/NextStepView.h"

#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ViewStyle.h"

#include <QPushButton>

NextStepView::NextStepView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NextStepView"));
    ViewStyle::setBackgroundColor(this, Unity::getMainStyleColor());
    auto* button = new QPushButton(QStringLiteral("下一步"), this);
    button->setObjectName(QStringLiteral("button"));
    button->setFocusPolicy(Qt::NoFocus);
    ViewStyle::pinToEdges(button);
    m_button = button;
}

NextStepView* NextStepView::addTo(QWidget* view)
{
    auto* nextView = new NextStepView(view);
    ViewStyle::pin(nextView, [](const QRect& r) { return QRect(0, r.height() - kHeight, r.width(), kHeight); });
    nextView->show();
    return nextView;
}

void NextStepView::refreshTheButtonState()
{
    if (!m_button)
        return;
    const bool haveResult = CoreDataManager::manager()->queryUserTestDataModel(QStringLiteral("0")).has_value();
    // White over the green: clear when usable, half white (pale) when not.
    m_button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; background-color: rgba(255, 255, 255, %1); }")
                                .arg(haveResult ? 0 : 128));
    m_button->setEnabled(haveResult);
}
