/*
 * Supplies the group-management view. Its content comes from GroupPanelMainView::buildContent, and
 * its panel hooks become delegate calls. Tapping add asks the delegate to open the add panel,
 * confirming passes the typed name on, and each opening of the panel empties the name field first.
 * Return in the name field only drops focus.
 */
#include "Coach/SectionsManageMainView.h"

#include "platform/LayoutLoader.h"

#include <QLineEdit>

namespace {
namespace groups_view {

const bool kGroupsLayout = LayoutLoader::registerLayout(QStringLiteral("SectionsManageMainView"), [](QWidget* owner) -> QWidget* {
    return GroupPanelMainView::buildContent(static_cast<SectionsManageMainView*>(owner));
});

} // namespace groups_view
} // namespace

SectionsManageMainView::SectionsManageMainView(QWidget* parent)
    : GroupPanelMainView(parent)
{
    Q_UNUSED(groups_view::kGroupsLayout);
}

void SectionsManageMainView::initWithFrame()
{
    GroupPanelMainView::initWithFrame();
    // The name field loses focus on Return; it does not confirm the name.
    connect(sectionNameTf, &QLineEdit::returnPressed, sectionNameTf, [this] { sectionNameTf->clearFocus(); });
}

void SectionsManageMainView::addNewSectionTapped()
{
    // The sender is always nullptr from here.
    m_delegate.call(&SectionsManageMainViewDelegate::addNewSection_SectionsManage, nullptr);
}

void SectionsManageMainView::newSectionConfirmed(const QString& name)
{
    m_delegate.call(&SectionsManageMainViewDelegate::confirmAddNewSection_SectionsManage, name);
}

void SectionsManageMainView::panelWillShow()
{
    sectionNameTf->clear();
}
