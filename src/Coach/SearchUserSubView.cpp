/*
 * Builds and runs the client search panel. A registered layout builds the bar, the field with its
 * clear button, the cancel button and the results table, and initWithFrame wires them.
 * initTableViewData flattens the groups into falseDataArr, beginSearch filters that into
 * realDataArr, and refreshTheHighLight rebuilds userSelected from the workspace's selection list;
 * the table then draws from realDataArr and userSelected together. Ticks edit that shared list in
 * place and tell the delegate, while row taps, long presses and cancel are only passed on to the
 * delegate. Any change to realDataArr must be followed by refreshTheHighLight, so that every
 * result row keeps a mark.
 */
#include "Coach/SearchUserSubView.h"

#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/FormGuards.h"
#include "PublicClasses/Widgets/LoadingFrameView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "PublicClasses/Widgets/UserAccountManageCell.h"
#include "platform/LayoutLoader.h"
#include "platform/LogCategories.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <climits>

namespace {
namespace client_search {

// The layout runs on the view as owner and fills its outlets as it goes; initWithFrame reads those
// outlets right after its base call.
const bool kSearchLayout = LayoutLoader::registerLayout(QStringLiteral("SearchUserSubView"), [](QWidget* owner) -> QWidget* {
    auto* view = static_cast<SearchUserSubView*>(owner);
    auto* content = new QWidget(view);
    ViewStyle::setBackgroundColor(content, Qt::white);
    auto* bar = new QWidget(content);
    bar->setObjectName(QStringLiteral("searchBar"));
    ViewStyle::setBackgroundColor(bar, Unity::getMainStyleColor());
    // The bar takes the top 64 pixels, and the results table starts at 64 and takes the rest: a
    // view 600 high gives a table 536 high.
    ViewStyle::pin(bar, [](const QRect& r) { return QRect(0, 0, r.width(), 64); });
    view->searchFieldBox = new QWidget(bar);
    view->searchFieldBox->setObjectName(QStringLiteral("searchFieldBox"));
    ViewStyle::setBackgroundColor(view->searchFieldBox, Qt::white);
    // The field box stops 70 short of the right edge, which leaves room for the cancel button at
    // width − 58, 56 wide.
    ViewStyle::pin(view->searchFieldBox, [](const QRect& r) { return QRect(10, 24, r.width() - 70, 32); });
    view->searchTextField = new QLineEdit(view->searchFieldBox);
    view->searchTextField->setObjectName(QStringLiteral("searchTextField"));
    view->searchTextField->setPlaceholderText(QStringLiteral("输入备注或姓名"));
    view->searchTextField->setFrame(false);
    view->searchTextField->setFont(Unity::getSystemFont(14));
    view->searchTextField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #303030; }"));
    ViewStyle::pin(view->searchTextField, [](const QRect& r) { return QRect(10, 0, r.width() - 40, r.height()); });
    view->deleteBtn = new QPushButton(QStringLiteral("✕"), view->searchFieldBox);
    view->deleteBtn->setObjectName(QStringLiteral("deleteBtn"));
    view->deleteBtn->setFlat(true);
    view->deleteBtn->setFocusPolicy(Qt::NoFocus);
    view->deleteBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #989898; background: transparent; }"));
    // The clear button covers the last 30 pixels of the box, and the text field stops 40 short of
    // the box's edge so its text never runs under the button.
    ViewStyle::pin(view->deleteBtn, [](const QRect& r) { return QRect(r.width() - 30, 0, 30, r.height()); });
    view->cancelBtn = new QPushButton(QStringLiteral("取消"), bar);
    view->cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    view->cancelBtn->setFlat(true);
    view->cancelBtn->setFocusPolicy(Qt::NoFocus);
    view->cancelBtn->setFont(Unity::getSystemFont(16));
    view->cancelBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; background: transparent; }"));
    ViewStyle::pin(view->cancelBtn, [](const QRect& r) { return QRect(r.width() - 58, 24, 56, 32); });
    view->searchResultTableView = new TableView(content);
    view->searchResultTableView->setObjectName(QStringLiteral("searchResultTableView"));
    ViewStyle::pin(view->searchResultTableView, [](const QRect& r) { return QRect(0, 64, r.width(), r.height() - 64); });
    return content;
});

} // namespace client_search
} // namespace

SearchUserSubView::SearchUserSubView(QWidget* parent)
    : MyBaseMainView(parent)
{
    // The registration happens when kSearchLayout is initialized; naming it here only keeps the
    // constant in use.
    Q_UNUSED(client_search::kSearchLayout);
}

void SearchUserSubView::initWithFrame()
{
    MyBaseMainView::initWithFrame();
    // The rounding needs searchFieldBox, which exists only after the base call has built the
    // layout.
    ViewStyle::setCornerRadius(searchFieldBox, 5);
    ViewStyle::setMasksToBounds(searchFieldBox, true);
    searchResultTableView->setDataSource(this);
    searchResultTableView->setDelegate(this);
    searchResultTableView->setRowHeight(UserAccountManageCell::kRowHeight);
    QPointer<SearchUserSubView> self(this);
    // Every accepted edit: the clear button follows it, then the search.
    FormGuards::LengthGuard::attach(searchTextField, INT_MAX, [self](const QString& before) {
        if (!self)
            return;
        const QString now = self->searchTextField->text();
        // Whether the clear button shows depends on the old text, the new text and the cursor, as
        // FormGuards::clearButtonHidesAfter decides.
        self->deleteBtn->setVisible(
            !FormGuards::clearButtonHidesAfter(before, now, self->searchTextField->cursorPosition()));
    });
    // Every change of the text filters the results again, including typing that empties the field.
    connect(searchTextField, &QLineEdit::textChanged, this, [this] { beginSearch(); });
    connect(searchTextField, &QLineEdit::returnPressed, this, [this] { endEditing(); });
    connect(deleteBtn, &QPushButton::clicked, this, [this] { deleteContent(deleteBtn); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { cancelClicked(cancelBtn); });
    // The field starts empty, so the clear button starts hidden.
    deleteBtn->hide();
}

void SearchUserSubView::endEditing()
{
    searchTextField->clearFocus();
}

void SearchUserSubView::initTableViewData(const QList<CoachGroup>& groups)
{
    // The flat list keeps the groups' order and, within each group, the order of its users.
    falseDataArr.clear();
    for (const CoachGroup& group : groups)
        falseDataArr.append(group.users);
    // With an empty field the results are already empty, so only a query that is still there needs
    // to be searched again.
    if (!searchTextField->text().isEmpty())
        beginSearch();
}

void SearchUserSubView::beginSearch()
{
    realDataArr.clear();
    const QString query = searchTextField->text();
    if (!query.isEmpty()) {
        for (const UserInfoDetailModel& client : std::as_const(falseDataArr)) {
            // The remark wins whenever it is set. A client with remark "张三A" and name "Zhang" is
            // not found by "Zh", because the name is checked only when the remark is empty.
            const QString key = client.user_remarkName().isEmpty() ? client.user_name() : client.user_remarkName();
            // The match is case-sensitive: "zh" does not find "Zhang".
            if (key.contains(query, Qt::CaseSensitive))
                realDataArr.append(client);
        }
    }
    // The marks are rebuilt before the reload, so cellForRowAtIndexPath finds one mark for every
    // row.
    refreshTheHighLight();
    searchResultTableView->reloadData();
}

void SearchUserSubView::refreshTheHighLight()
{
    // Every row starts unmarked, and without a selection list they all stay that way.
    userSelected = QList<int>(realDataArr.size(), 0);
    if (!selfUseselecteUserArr)
        return;
    for (qsizetype i = 0; i < realDataArr.size(); ++i)
        userSelected[i] = selfUseselecteUserArr->contains(realDataArr[i].user_id()) ? 1 : 0;
}

int SearchUserSubView::numberOfRowsInSection(TableView*, int)
{
    return int(realDataArr.size());
}

qreal SearchUserSubView::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    return UserAccountManageCell::kRowHeight;
}

TableViewCell* SearchUserSubView::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    UserAccountManageCell* cell =
        UserAccountManageCell::dequeueClientRow(tableView, UserAccountManageCell::actionsOf(this));
    const int row = indexPath.row;
    // value() falls back to a default client and an unmarked row when the row is out of range.
    cell->fillClient(realDataArr.value(row), userSelected.value(row) == 1, row, -1, false);
    return cell;
}

void SearchUserSubView::selectBtnClicked(QPushButton* checkButton)
{
    // The cell carries its row on the check button; it is read, then dropped from the button,
    // before any check is made.
    const int row = UserAccountManageCell::carriedRow(checkButton);
    UserAccountManageCell::dropCarried(checkButton);
    if (row < 0 || row >= realDataArr.size() || !selfUseselecteUserArr)
        return;
    const QString userId = realDataArr[row].user_id();
    // Unticking always works. When the list already holds kCoachHomePickLimit ids, ticking only
    // shows the tip and the row stays unmarked.
    if (userSelected[row] == 1) {
        userSelected[row] = 0;
        selfUseselecteUserArr->removeAll(userId);
        m_delegate.call(&SearchUserSubViewDelegate::deSelectedOneUser_SearchUser, userId);
    } else if (selfUseselecteUserArr->size() >= kCoachHomePickLimit) {
        LoadingFrameView::autoDisappearTipview(QStringLiteral("首页展示用户已达上限！"));
    } else {
        userSelected[row] = 1;
        selfUseselecteUserArr->append(userId);
        m_delegate.call(&SearchUserSubViewDelegate::selectedOneUser_SearchUser, userId);
    }
    Session* app = Session::instance();
    // The log reads the Session's list, which need not be the list this view has just edited.
    qCInfo(lcUi).noquote() << QStringLiteral("selectedUserIdArr = %1, id = %2")
                                  .arg(app->selectedUserIdArr().join(QLatin1Char(',')), app->currentLoginID());
    // Only the pressed row is redrawn, in section 0.
    searchResultTableView->reloadRowsAtIndexPaths({{0, row}}, TableView::RowAnimation::None);
}

void SearchUserSubView::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    endEditing();
    // A stale row past the end of the results is ignored.
    if (indexPath.row < realDataArr.size())
        m_delegate.call(&SearchUserSubViewDelegate::gotoDetailInfoViewController_SearchUser,
                        realDataArr[indexPath.row].user_id());
}

void SearchUserSubView::longClickedCell(UserAccountManageCell* cell)
{
    endEditing();
    // The row is taken from the cell's check button, found by its tag.
    const int row = UserAccountManageCell::carriedRow(ViewTags::viewWithTag(cell, UserAccountManageCell::kCheckButtonTag));
    if (row >= 0 && row < realDataArr.size())
        m_delegate.call(&SearchUserSubViewDelegate::showActionSheet_SearchUser, realDataArr[row].user_id());
}

void SearchUserSubView::scrollViewWillBeginDragging(TableView*)
{
    endEditing();
}

// Editing ends before the delegate is told, so the keyboard is down first.
void SearchUserSubView::cancelClicked(QObject* sender)
{
    endEditing();
    m_delegate.call(&SearchUserSubViewDelegate::cancel_SearchUser, sender);
}

void SearchUserSubView::deleteContent(QObject*)
{
    // After the field is cleared the button is hidden and the empty query runs, which leaves no
    // results.
    searchTextField->clear();
    deleteBtn->hide();
    beginSearch();
}
