/*
 * Builds the client workspace's view from a registered layout and keeps its three stacked parts
 * placed: the four tools on top, the search strip under them, and the client table filling the
 * rest. A tap on a tool reaches the delegate as that tool's tag, and a tap on the search strip
 * reaches it as the search call. The strip slides by animating m_searchStripTop between
 * kSearchShown and kSearchHidden and re-placing every part on each frame. m_searchStripTarget
 * records where the current slide ends, so show and hide each start a slide only from the opposite
 * end.
 */
#include "Coach/CoashManageMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/TableView.h"
#include "platform/ViewLeaving.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPointer>

namespace {
namespace workspace_view {

struct Tool {
    const char* caption;
    const char* image;
};
// The position in this table is the tool's tag and so the index the delegate receives. Reordering
// the entries changes which action each tool triggers.
const Tool kTools[] = {{"访客模式", "guest_model.png"},
                       {"新增客户", "add_user.png"},
                       {"协助注册", "help_register.png"},
                       {"分组管理", "section_manage.png"}};

// The layout is registered during static initialisation under the view's class name. The factory
// fills the outlets on the owner, so the owner must really be a CoashManageMainView for the
// static_cast to hold.
const bool kWorkspaceLayout =
    LayoutLoader::registerLayout(QStringLiteral("CoashManageMainView"), [](QWidget* owner) -> QWidget* {
        auto* view = static_cast<CoashManageMainView*>(owner);
        auto* content = new QWidget(view);
        ViewStyle::setBackgroundColor(content, QColor(248, 248, 248));
        view->userTableVeiw = new TableView(content);
        view->userTableVeiw->setObjectName(QStringLiteral("userTableVeiw"));
        view->searchStrip = new QWidget(content);
        view->searchStrip->setObjectName(QStringLiteral("searchStrip"));
        ViewStyle::setBackgroundColor(view->searchStrip, QColor(0xef, 0xef, 0xf4));
        view->searchBarView = new QWidget(view->searchStrip);
        view->searchBarView->setObjectName(QStringLiteral("searchBarView"));
        ViewStyle::setBackgroundColor(view->searchBarView, Qt::white);
        // The bar stays inset 10 points at each side and 6 points top and bottom whatever size the
        // strip has, so the 40-point strip gives a bar 28 points high.
        ViewStyle::pin(view->searchBarView, [](const QRect& r) { return QRect(10, 6, r.width() - 20, r.height() - 12); });
        auto* hint = new QLabel(QStringLiteral("搜索客户"), view->searchBarView);
        hint->setObjectName(QStringLiteral("searchHint"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setFont(Unity::getSystemFont(14));
        hint->setStyleSheet(QStringLiteral("color: #989898; background: transparent;"));
        ViewStyle::pinToEdges(hint);
        view->topView = new QWidget(content);
        view->topView->setObjectName(QStringLiteral("topView"));
        ViewStyle::setBackgroundColor(view->topView, Qt::white);
        return content;
    });

} // namespace workspace_view
} // namespace

CoashManageMainView::CoashManageMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    // Naming the registration flag here keeps it from being reported as unused.
    Q_UNUSED(workspace_view::kWorkspaceLayout);
}

void CoashManageMainView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    // Masking to bounds makes the rounded corners clip the bar's hint label as well.
    ViewStyle::setCornerRadius(searchBarView, 5);
    ViewStyle::setMasksToBounds(searchBarView, true);
    // The tap closure may outlive the view, so it holds a guarded pointer and does nothing once
    // the view is gone.
    QPointer<CoashManageMainView> self(this);
    GestureRecognizer::addTap(searchStrip, [self] {
        if (self)
            self->searchClicked(nullptr);
    });
    initSubviews();
    // Places the parts once right away, because the first resize may have arrived before the
    // outlets existed.
    placeStrips();
}

void CoashManageMainView::initSubviews()
{
    using namespace workspace_view;
    const int screenWidth = DeviceScreen::width();
    for (int i = 0; i < 4; ++i) {
        auto* tool = new QWidget(topView);
        tool->setObjectName(QStringLiteral("tool%1").arg(i));
        ViewTags::setTag(tool, i);
        // Four 55-point tools plus two 20-point margins use 260 points, and the rest of the width
        // becomes three equal gaps. On a 375-point screen each gap is 115/3 = 38 (integer
        // division), giving x = 20, 113, 151+... and the last tool at 20+165+345/3 = 300, ending
        // at 355, 20 points from the edge. Vertically the tool sits at (70-50)/2 = 10.
        tool->setGeometry(20 + 55 * i + i * (screenWidth - 260) / 3, int((topViewHeight - 50) / 2), 55, 50);
        auto* image = new ImageView(tool);
        image->setImage(ImageResources::named(QString::fromLatin1(kTools[i].image)));
        // Centres the 33-point image in the 55-point tool: x = (55-33)/2 = 11.
        image->setGeometry((55 - 33) / 2, 0, 33, 33);
        auto* caption = new QLabel(QString::fromUtf8(kTools[i].caption), tool);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(Unity::getSystemFont(13));
        caption->setStyleSheet(QStringLiteral("color: #636363; background: transparent;"));
        // The caption takes the bottom 15 points of the 50-point tool, starting at y = 35.
        caption->setGeometry(0, 50 - 15, 55, 15);
        QPointer<CoashManageMainView> self(this);
        GestureRecognizer::addTap(tool, [self, tool] {
            if (self)
                self->topSubviewClicked(tool);
        });
    }
}

void CoashManageMainView::topSubviewClicked(QWidget* tool)
{
    // The tag was set to the loop index in initSubviews, so the index is 0 to 3.
    const quint64 index = quint64(ViewTags::tag(tool));
    m_delegate.call(&CoashManageMainViewDelegate::topItemsClicked_CoashManage, index);
}

void CoashManageMainView::searchClicked(QObject* sender)
{
    m_delegate.call(&CoashManageMainViewDelegate::search_CoashManage, sender);
}

void CoashManageMainView::showSearchBarView()
{
    // The check compares against the slide's end point rather than the current position. Repeated
    // calls while a slide toward the shown position is under way therefore start nothing new.
    if (m_searchStripTarget == kSearchHidden)
        slideSearchStrip(kSearchHidden, kSearchShown);
}

void CoashManageMainView::hideSearchBarView()
{
    if (m_searchStripTarget == kSearchShown)
        slideSearchStrip(kSearchShown, kSearchHidden);
}

void CoashManageMainView::slideSearchStrip(int from, int to)
{
    // Records the end point before animating, so a call that arrives mid-slide already sees the
    // new state.
    m_searchStripTarget = to;
    // Stops any running slide so that two animations never write m_searchStripTop at once.
    Animation::stopAll(searchStrip);
    ViewLeaving::setLeaving(searchStrip, to == kSearchHidden);
    QPointer<CoashManageMainView> self(this);
    Animation::start(searchStrip, kSearchSlideMs, [self, from, to](qreal progress) {
        if (!self)
            return;
        // Interpolates from the start to the end offset. For example, hiding from 0 to -40 at
        // progress 0.5 gives -20.
        self->m_searchStripTop = from + qRound((to - from) * progress);
        self->placeStrips();
    });
}

void CoashManageMainView::resizeEvent(QResizeEvent* event)
{
    MyBaseMainView::resizeEvent(event);
    placeStrips();
}

// The tools on top; the strip below them, and the table below the strip.
void CoashManageMainView::placeStrips()
{
    // resizeEvent can fire before the layout has built the outlets, and topView stands in for all
    // of them.
    if (!topView)
        return;
    const int w = width();
    const int toolsHeight = int(topViewHeight);
    topView->setGeometry(0, 0, w, toolsHeight);
    // The strip's top is 70 plus the offset. Hidden at -40, it spans y 30 to 69, entirely behind
    // the tools.
    searchStrip->setGeometry(0, toolsHeight + m_searchStripTop, w, kSearchStripHeight);
    // QRect::bottom() is top plus height minus 1, so adding 1 gives the first row below the strip.
    // With the strip shown, that is 70 + 40 = 110.
    const int tableTop = searchStrip->geometry().bottom() + 1;
    // Clamps the height at zero so that a view shorter than the strips never gets a negative table
    // height.
    userTableVeiw->setGeometry(0, tableTop, w, qMax(0, height() - tableTop));
    // Raising the tools keeps them drawn over the strip while it slides up behind them.
    topView->raise();
}
