/*
 * Provides a bottom bar with one full-size button. The registered layout fills a content widget
 * with the main style colour and puts a button over it whose own background is translucent white.
 * The constructor loads that layout and pins it to the bar's edges, and addTo places a new bar
 * along a view's bottom. refreshTheButtonState pales and disables the button until a stored test
 * result exists for the guest "0".
 */
#include "Coach/NextStepView.h"

#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QPushButton>

namespace {
namespace next_step_bar {

void paintButton(QPushButton* button, qreal whiteAlpha)
{
    // The alpha from 0 to 1 becomes 0 to 255: 0.5 gives qRound(127.5) = 128, and 0.0 gives 0,
    // which is fully clear.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; background-color: rgba(255, 255, 255, %1); }")
                              .arg(qRound(whiteAlpha * 255)));
}

const bool kNextStepLayout = LayoutLoader::registerLayout(QStringLiteral("NextStepView"), [](QWidget* owner) -> QWidget* {
    auto* bar = static_cast<NextStepView*>(owner);
    // The green shows through the button's own background, which pales it
    // while the button cannot be used.
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, Unity::getMainStyleColor());
    auto* button = new QPushButton(QStringLiteral("下一步"), content);
    button->setObjectName(QStringLiteral("button"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Unity::getCurrentFont(17));
    ViewStyle::pinToEdges(button);
    // The layout's own look; only the weighing screen pales it.
    paintButton(button, 0.0);
    // The builder hands the button to the bar; m_button is a QPointer, so a destroyed button
    // leaves it null.
    bar->setButton(button);
    return content;
});

} // namespace next_step_bar
} // namespace

NextStepView::NextStepView(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(next_step_bar::kNextStepLayout);
    setObjectName(QStringLiteral("NextStepView"));
    // Nothing is pinned if no layout is produced.
    if (QWidget* mainV = LayoutLoader::load(QStringLiteral("NextStepView"), this))
        ViewStyle::pinToEdges(mainV);
}

NextStepView* NextStepView::addTo(QWidget* view)
{
    auto* nextView = new NextStepView(view);
    // The bar takes the parent's full width and its bottom kHeight points. For a parent 480 high
    // the bar starts at y 436.
    ViewStyle::pin(nextView, [](const QRect& r) { return QRect(0, r.height() - kHeight, r.width(), kHeight); });
    nextView->show();
    return nextView;
}

void NextStepView::refreshTheButtonState()
{
    // Returns without effect when the layout never supplied a button or the button is gone.
    if (!m_button)
        return;
    const bool haveResult = CoreDataManager::manager()->queryUserTestDataModel(QStringLiteral("0")).has_value();
    // Paleness and the disabled state always change together from the same check.
    next_step_bar::paintButton(m_button, haveResult ? 0.0 : 0.5);
    m_button->setEnabled(haveResult);
}
