/*
 * Builds the content shared by the group screens and runs their add-group panel. buildContent
 * creates the widgets and fills the outlets of the given view, and initWithFrame then uses those
 * outlets to round the panel's corners and wire the top-bar tap and the two panel buttons.
 * showAddNewSectionView puts a dimming layer under the panel and fades the panel in. Cancel and a
 * non-empty confirm both go through closePanel, which drops the dimming layer and fades the panel
 * out before hiding it. Subclasses supply addNewSectionTapped and newSectionConfirmed, and may
 * override panelWillShow.
 */
#include "Coach/GroupPanelMainView.h"

#include "PublicClasses/Widgets/LoadingFrameView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/GestureRecognizer.h"
#include "platform/TableView.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
namespace group_panel_view {

// Returns a flat, unfocusable button owned by `parent`, with a transparent background and text in
// the given CSS color.
QPushButton* makePanelButton(QWidget* parent, const char* name, const QString& title, const char* color)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Unity::getSystemFont(16));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; background: transparent; }")
                              .arg(QLatin1String(color)));
    return button;
}

} // namespace group_panel_view
} // namespace

QWidget* GroupPanelMainView::buildContent(GroupPanelMainView* view)
{
    using group_panel_view::makePanelButton;
    auto* content = new QWidget(view);
    ViewStyle::setBackgroundColor(content, QColor(248, 248, 248));
    view->topView = new QWidget(content);
    view->topView->setObjectName(QStringLiteral("topView"));
    ViewStyle::setBackgroundColor(view->topView, Qt::white);
    // Each pin lambda maps the parent's rect to the child's geometry. For example, a 375-wide
    // content gives a 375×50 bar at y 10, and the table fills from y 70 to the bottom.
    ViewStyle::pin(view->topView, [](const QRect& r) { return QRect(0, 10, r.width(), 50); });
    auto* plus = new QLabel(QStringLiteral("＋  新建分组"), view->topView);
    plus->setFont(Unity::getSystemFont(16));
    plus->setStyleSheet(QStringLiteral("color: #75b826; background: transparent;"));
    plus->setGeometry(20, 15, 200, 20);
    view->sectionsTableView = new TableView(content);
    view->sectionsTableView->setObjectName(QStringLiteral("sectionsTableView"));
    ViewStyle::pin(view->sectionsTableView, [](const QRect& r) { return QRect(0, 70, r.width(), r.height() - 70); });

    view->addNewSectionView = new QWidget(content);
    view->addNewSectionView->setObjectName(QStringLiteral("addNewSectionView"));
    ViewStyle::setBackgroundColor(view->addNewSectionView, Qt::white);
    // The panel is inset 30 on each side and is 150 high. With a 375-wide content it sits at x 30
    // and is 315 wide.
    ViewStyle::pin(view->addNewSectionView, [](const QRect& r) { return QRect(30, 60, r.width() - 60, 150); });
    auto* title = new QLabel(QStringLiteral("新建分组"), view->addNewSectionView);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Unity::getSystemFont(17));
    // The tag lets initWithFrame find the title again, since it has no outlet. kPanelButtonsTag
    // does the same for the button strip.
    ViewTags::setTag(title, GroupPanelMainView::kPanelTitleTag);
    ViewStyle::setBackgroundColor(title, QColor(0xf4, 0xf4, 0xf4));
    ViewStyle::pin(title, [](const QRect& r) { return QRect(0, 0, r.width(), 44); });
    view->sectionNameTf = new QLineEdit(view->addNewSectionView);
    view->sectionNameTf->setObjectName(QStringLiteral("sectionNameTf"));
    view->sectionNameTf->setPlaceholderText(QStringLiteral("请输入分组名"));
    view->sectionNameTf->setFont(Unity::getSystemFont(15));
    ViewStyle::pin(view->sectionNameTf, [](const QRect& r) { return QRect(15, 55, r.width() - 30, 36); });
    auto* buttons = new QWidget(view->addNewSectionView);
    ViewTags::setTag(buttons, GroupPanelMainView::kPanelButtonsTag);
    ViewStyle::setBackgroundColor(buttons, QColor(0xf4, 0xf4, 0xf4));
    ViewStyle::pin(buttons, [](const QRect& r) { return QRect(0, r.height() - 44, r.width(), 44); });
    view->panelCancelBtn = makePanelButton(buttons, "panelCancelBtn", QStringLiteral("取消"), "#979797");
    ViewStyle::pin(view->panelCancelBtn, [](const QRect& r) { return QRect(0, 0, r.width() / 2, r.height()); });
    view->panelConfirmBtn = makePanelButton(buttons, "panelConfirmBtn", QStringLiteral("确定"), "#75b826");
    // The confirm button takes width minus half rather than half, so odd widths leave no gap. With
    // a width of 315, cancel gets 157 and confirm gets 158, starting at x 157.
    ViewStyle::pin(view->panelConfirmBtn, [](const QRect& r) { return QRect(r.width() / 2, 0, r.width() - r.width() / 2, r.height()); });
    view->addNewSectionView->hide();
    return content;
}

GroupPanelMainView::GroupPanelMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
}

void GroupPanelMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    // Rounds the panel and its title and strip. Masking clips their children to the rounded
    // corners.
    for (QWidget* rounded : {addNewSectionView, ViewTags::viewWithTag(addNewSectionView, kPanelTitleTag),
                             ViewTags::viewWithTag(addNewSectionView, kPanelButtonsTag)}) {
        ViewStyle::setCornerRadius(rounded, 3);
        ViewStyle::setMasksToBounds(rounded, true);
    }
    // The tap handler holds a QPointer, so a tap that arrives after the view is destroyed does
    // nothing.
    QPointer<GroupPanelMainView> self(this);
    GestureRecognizer::addTap(topView, [self] {
        if (self)
            self->addNewSectionTapped();
    });
    connect(panelCancelBtn, &QPushButton::clicked, this, &GroupPanelMainView::cancelAddNewSection);
    connect(panelConfirmBtn, &QPushButton::clicked, this, &GroupPanelMainView::confirmAddNewSection);
}

void GroupPanelMainView::showAddNewSectionView()
{
    panelWillShow();
    // closePanel nulls the layer, so each show builds a new one. An alpha of 51 dims the content
    // lightly. Tapping the layer only takes focus from the name field and does not close the
    // panel.
    if (!m_dimming) {
        m_dimming = new QWidget(addNewSectionView->parentWidget());
        m_dimming->setObjectName(QStringLiteral("dimmingLayer"));
        ViewStyle::setBackgroundColor(m_dimming, QColor(0, 0, 0, 51));
        ViewStyle::pinToEdges(m_dimming);
        QPointer<GroupPanelMainView> self(this);
        GestureRecognizer::addTap(m_dimming, [self] {
            if (self)
                self->sectionNameTf->clearFocus();
        });
    }
    // Placing the layer directly below the panel lets it cover the list and bar but not the panel.
    ViewStyle::insertBelow(m_dimming, addNewSectionView);
    m_dimming->show();
    addNewSectionView->show();
    addNewSectionView->raise();
    // The alpha is reset to 0 first, so every show fades in from fully transparent.
    ViewStyle::setAlpha(addNewSectionView, 0);
    ViewStyle::animateAlpha(addNewSectionView, 1, kPanelInMs);
}

void GroupPanelMainView::closePanel()
{
    if (m_dimming) {
        m_dimming->hide();
        // The deletion is deferred, which lets the current event finish before the layer goes
        // away.
        m_dimming->deleteLater();
    }
    m_dimming = nullptr;
    sectionNameTf->clearFocus();
    // The panel is hidden only once the fade-out ends. The guard skips this if the panel is gone
    // by then.
    QPointer<QWidget> panel = addNewSectionView;
    ViewStyle::animateAlpha(addNewSectionView, 0, kPanelOutMs, [panel] {
        if (panel)
            panel->hide();
    });
}

void GroupPanelMainView::cancelAddNewSection()
{
    closePanel();
}

void GroupPanelMainView::confirmAddNewSection()
{
    sectionNameTf->clearFocus();
    const QString name = sectionNameTf->text();
    // Only a fully empty name is refused. Whitespace-only text passes, and the panel stays open
    // with a tip.
    if (name.isEmpty()) {
        LoadingFrameView::autoDisappearTipview(QStringLiteral("请输入分组名"));
        return;
    }
    closePanel();
    newSectionConfirmed(name);
}
