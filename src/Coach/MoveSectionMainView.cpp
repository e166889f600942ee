/*
 * Reuses GroupPanelMainView's content builder under this class's own layout name. It also turns
 * the panel's two add-group hooks into delegate calls with a null sender.
 */
#include "Coach/MoveSectionMainView.h"

#include "platform/LayoutLoader.h"

namespace {
namespace move_screen_view {

const bool kMoveLayout = LayoutLoader::registerLayout(QStringLiteral("MoveSectionMainView"), [](QWidget* owner) -> QWidget* {
    return GroupPanelMainView::buildContent(static_cast<MoveSectionMainView*>(owner));
});

} // namespace move_screen_view
} // namespace

MoveSectionMainView::MoveSectionMainView(QWidget* parent)
    : GroupPanelMainView(parent)
{
    Q_UNUSED(move_screen_view::kMoveLayout);
}

void MoveSectionMainView::addNewSectionTapped()
{
    m_delegate.call(&MoveSectionMainViewDelegate::moveNewSection_MoveSection, nullptr);
}

void MoveSectionMainView::newSectionConfirmed(const QString& name)
{
    // The name is dropped here because the delegate reads it from the panel's field itself.
    Q_UNUSED(name);
    m_delegate.call(&MoveSectionMainViewDelegate::confirmAddNewSection_MoveSection, nullptr);
}
