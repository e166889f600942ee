/*
 * Runs the "分组管理" screen. It fetches the coach's groups into dataArr, shows them in a table that
 * is always in editing mode, and lets the coach rename, add, delete and reorder them. Row 0 is the
 * default group: it cannot be renamed, deleted or moved. Renames and additions fetch the whole
 * list again on success, while a delete removes its entry locally. A move changes only dataArr;
 * the order is posted by "完成", which closes the screen, or reposted by commitNewOrderToServer,
 * which undoes the last move on failure. selcetRenameRow, deletingRow and the last-move rows carry
 * state from an action to its later callback.
 */
#include "Coach/SectionsManageViewController.h"

#include "Coach/CoachGroup.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Widgets/LoadingFrameView.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/PhoneWindow.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace {
namespace groups_screen {

const QString kLoading = QStringLiteral("加载中，请稍候...");
const QString kNameTooLong = QStringLiteral("分组名称不能大于10个字符！");
constexpr const char* kRowIdentifier = "sectionRow";

// A group row: the name on white, between the delete control and the handle.
class SectionRow : public TableViewCell {
public:
    SectionRow()
        : TableViewCell(QString::fromLatin1(kRowIdentifier))
    {
        setSelectionStyle(SelectionStyle::None);
        const int width = DeviceScreen::width();
        const int h = SectionsManageViewController::kRowHeight;
        name = new QLabel(contentView());
        name->setObjectName(QStringLiteral("groupName"));
        name->setFont(Unity::getSystemFont(16));
        name->setStyleSheet(QStringLiteral("color: #272727; background: white;"));
        // The name label is 30 high and centred in the row, (h − 30) / 2 from the top, and it
        // leaves 40 on the left and 50 on the right. The separator runs along the row's last pixel
        // line from x = 40.
        name->setGeometry(40, (h - 30) / 2, width - 90, 30);
        auto* line = new QWidget(contentView());
        line->setStyleSheet(QStringLiteral("background: #dedede;"));
        line->setGeometry(40, h - 1, width - 40, 1);
    }
    QLabel* name = nullptr;
};

} // namespace groups_screen
} // namespace

SectionsManageViewController::SectionsManageViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("SectionsManageViewController"));
    // Made for one presentation; a repeat after a re-login holds it past its dismissal.
    setLeavesWhenDismissed(true);
}

void SectionsManageViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setBackIsHidden(true);
    setVc_title(QStringLiteral("分组管理"));
    showRightBtn(QStringLiteral("完成"));
    mainView = MyBaseMainView::create<SectionsManageMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    mainView->lower();
    mainView->sectionsTableView->setDataSource(this);
    mainView->sectionsTableView->setDelegate(this);
    // Editing mode is on from the start, so every row shows its delete control and move handle.
    mainView->sectionsTableView->setEditing(true);
    dataArr.clear();
    // getData_SectionsManage empties dataArr and reloads the table itself before it sends the
    // request.
    getData_SectionsManage();
}

// --- The list ----------------------------------------------------------------------

void SectionsManageViewController::getData_SectionsManage()
{
    // No row stays on screen that the emptied list no longer holds.
    dataArr.clear();
    mainView->sectionsTableView->reloadData();
    ScreenRequest::get(
        this, BackendPath::urlString(BackendPath::CoachGroup_Get), {},
        [this](const QJsonObject& answer) {
            for (const QJsonValue& value : answer.value(QStringLiteral("data")).toArray()) {
                const QJsonObject group = value.toObject();
                // ishave is "1" when the group has any users; deleteRow reads it to decide whether
                // to ask before deleting.
                const bool hasClients = !group.value(QStringLiteral("users")).toArray().isEmpty();
                // The group id is kept as the raw JSON value. It is compared raw, and
                // coachGroupIdText turns it into text when it is sent.
                dataArr.append({group.value(QStringLiteral("groupid")), group.value(QStringLiteral("groupname")).toString(),
                                hasClients ? QStringLiteral("1") : QStringLiteral("0")});
            }
            mainView->sectionsTableView->reloadData();
        },
        {.loading = groups_screen::kLoading, .loadingOver = PhoneWindow::keyWindow()});
}

int SectionsManageViewController::numberOfRowsInSection(TableView*, int)
{
    return int(dataArr.size());
}

qreal SectionsManageViewController::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    return kRowHeight;
}

TableViewCell* SectionsManageViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    using groups_screen::SectionRow;
    // The cast holds because only this method creates cells under kRowIdentifier.
    auto* row = static_cast<SectionRow*>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(groups_screen::kRowIdentifier)));
    if (!row) {
        row = new SectionRow;
        QPointer<SectionsManageViewController> self(this);
        QPointer<TableView> table(tableView);
        // The tap handler is attached once per new cell. It asks the table for the cell's current
        // row when tapped, because a reused cell moves between rows.
        GestureRecognizer::addTap(row->name, [self, table, row] {
            if (!self || !table)
                return;
            if (const std::optional<IndexPath> path = table->indexPathForCell(row))
                self->nameLabelClicked(path->row);
        });
    }
    // value() gives an empty name past the end of the list.
    row->name->setText(dataArr.value(indexPath.row).groupname);
    return row;
}

bool SectionsManageViewController::canEditRowAtIndexPath(TableView*, const IndexPath&)
{
    // Every row reports that it can be edited and moved; row 0 is protected later, in deleteRow
    // and moveRowAtIndexPath.
    return true;
}

bool SectionsManageViewController::canMoveRowAtIndexPath(TableView*, const IndexPath&)
{
    return true;
}

// --- Renaming ------------------------------------------------------------------------

void SectionsManageViewController::nameLabelClicked(int row)
{
    // The row is stored before the checks, so a tap on row 0 still sets it to 0, which
    // back_ModifyRemark then refuses.
    selcetRenameRow = row;
    if (row == 0 || row >= dataArr.size())
        return;
    if (!mrvc)
        mrvc = new ModifyRemarkViewController(this);
    mrvc->setDelegate(this);
    mrvc->setIsModifySectionName(true);
    mrvc->setRemarkName(dataArr[row].groupname);
    presentViewController(mrvc, true);
}

void SectionsManageViewController::back_ModifyRemark(QObject*)
{
    if (!mrvc)
        return;
    const QString name = mrvc->remarkName();
    // QString::size counts UTF-16 units, and the name is checked against kMaxNameLength before the
    // row is checked.
    if (name.size() > kMaxNameLength) {
        Unity::showSystemAlertWithMessage(groups_screen::kNameTooLong, this);
        return;
    }
    // The list may have been fetched again while the rename screen was open, so the row is checked
    // against it again.
    if (selcetRenameRow <= 0 || selcetRenameRow >= dataArr.size())
        return;
    QPointer<SectionsManageViewController> self(this);
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::CoachGroup_UpdateCoachGroupName),
        {{QStringLiteral("groupid"), coachGroupIdText(dataArr[selcetRenameRow].groupid)},
         {QStringLiteral("groupname"), name}},
        [self](const QJsonObject&) {
            if (self)
                self->getData_SectionsManage();
        },
        ScreenRequest::outliving(groups_screen::kLoading));
}

// --- Adding --------------------------------------------------------------------------

void SectionsManageViewController::addNewSection_SectionsManage(QObject*)
{
    mainView->showAddNewSectionView();
}

void SectionsManageViewController::confirmAddNewSection_SectionsManage(const QString&)
{
    // The argument is not used; the name is read straight from the view's field.
    const QString name = mainView->sectionNameTf->text();
    if (name.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入分组名称！"), this);
        return;
    }
    if (name.size() > kMaxNameLength) {
        Unity::showSystemAlertWithMessage(groups_screen::kNameTooLong, this);
        return;
    }
    QPointer<SectionsManageViewController> self(this);
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::CoachGroup_Add), {{QStringLiteral("name"), name}},
        [self](const QJsonObject&) {
            Unity::showSystemAlertWithMessage(QStringLiteral("添加成功！"), self);
            if (self)
                self->getData_SectionsManage();
        },
        ScreenRequest::outliving(groups_screen::kLoading));
}

// --- Deleting ------------------------------------------------------------------------

void SectionsManageViewController::commitEditingStyle(TableView*, EditingStyle editingStyle, const IndexPath& indexPath)
{
    if (editingStyle == EditingStyle::Delete)
        deleteRow(indexPath.row);
}

void SectionsManageViewController::deleteRow(int row)
{
    if (row == 0) {
        LoadingFrameView::autoDisappearTipview(QStringLiteral("默认分组不可删除！"));
        // The reload puts the table back in step with dataArr after the refused delete gesture.
        mainView->sectionsTableView->reloadData();
        return;
    }
    if (row < 0 || row >= dataArr.size())
        return;
    if (dataArr[row].ishave == QLatin1String("1")) {
        // A group that still has users needs confirmation first; deletingRow keeps the row for the
        // sheet's callback.
        deletingRow = row;
        auto* sheet = new ActionSheet(QStringLiteral("该分组下面已经有用户存在，删除该分组后用户将移动到默认分组"), this,
                                      QStringLiteral("取消"), QStringLiteral("删除"));
        sheet->showInView(this);
        return;
    }
    synchroToServer(row);
}

void SectionsManageViewController::actionSheet(ActionSheet* actionSheet, int clickedButtonAtIndex)
{
    const int row = deletingRow;
    // deletingRow is reset before acting, so a later callback cannot reuse the row.
    deletingRow = -1;
    if (clickedButtonAtIndex == actionSheet->destructiveButtonIndex())
        synchroToServer(row);
}

void SectionsManageViewController::synchroToServer(int row)
{
    // This check also refuses row 0, whichever path leads here.
    if (row <= 0 || row >= dataArr.size())
        return;
    const QJsonValue groupid = dataArr[row].groupid;
    QPointer<SectionsManageViewController> self(this);
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::CoachGroup_Delete), {{QStringLiteral("groupId"), coachGroupIdText(groupid)}},
        [self, row, groupid](const QJsonObject&) {
            LoadingFrameView::autoDisappearTipview(QStringLiteral("删除成功！"));
            if (!self)
                return;
            // The list may have been fetched again meanwhile: the entry goes, wherever it is now.
            int at = row < self->dataArr.size() && self->dataArr[row].groupid == groupid ? row : -1;
            for (int i = 0; at < 0 && i < self->dataArr.size(); ++i) {
                if (self->dataArr[i].groupid == groupid)
                    at = i;
            }
            if (at >= 0)
                self->dataArr.removeAt(at);
            self->mainView->sectionsTableView->reloadData();
        },
        ScreenRequest::outliving(groups_screen::kLoading));
}

// --- Reordering ----------------------------------------------------------------------

void SectionsManageViewController::moveRowAtIndexPath(TableView* tableView, const IndexPath& sourceIndexPath,
                                                      const IndexPath& destinationIndexPath)
{
    const int from = sourceIndexPath.row;
    const int to = destinationIndexPath.row;
    // Any move from or to row 0, or past the end, is refused, and the reload puts the dragged row
    // back where dataArr still has it.
    if (from == 0 || to == 0 || from >= dataArr.size() || to >= dataArr.size()) {
        LoadingFrameView::autoDisappearTipview(QStringLiteral("默认分组不可移动！"));
        tableView->reloadData();
        return;
    }
    // Only the latest move is remembered, so undoTheLastMove can undo one move at most.
    lastMovedFromRow = from;
    lastMovedToRow = to;
    // move(1, 3) on [D, A, B, C] gives [D, B, C, A]; undoTheLastMove calls move(3, 1), which
    // restores [D, A, B, C].
    dataArr.move(from, to);
}

// --- Saving the order ----------------------------------------------------------------

void SectionsManageViewController::rightBtnClicked(QObject*)
{
    sendOrder(OrderPost::Closing);
}

void SectionsManageViewController::commitNewOrderToServer()
{
    sendOrder(OrderPost::Repeat);
}

void SectionsManageViewController::sendOrder(OrderPost kind)
{
    RequestManager::Fields fields;
    for (const GroupEntry& entry : std::as_const(dataArr))
        fields.append({QStringLiteral("groupIds"), coachGroupIdText(entry.groupid)});
    const bool closing = kind == OrderPost::Closing;
    // A reply without a readable status proves nothing was saved, and one
    // outside 2xx came from the server: both are refusals. Whatever comes,
    // "完成" closes the screen; a status 3 repeats from the closed screen,
    // held until the re-login is over.
    const auto reload = [this, closing](const QJsonObject&) {
        // After "完成" nothing is fetched, since done closes the screen; a repeat fetches the list
        // again after success or refusal.
        if (!closing)
            getData_SectionsManage();
    };
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::CoachGroup_UpdateSort), {}, reload,
        {.again = [this] { commitNewOrderToServer(); },
         .refused = reload,
         .failed = [this, closing](const RequestError&) {
             // A failure on closing changes nothing, while a failed repeat undoes the last move
             // and redraws the table.
             if (closing)
                 return;
             undoTheLastMove();
             mainView->sectionsTableView->reloadData();
         },
         .arrived = ScreenRequest::logArrivals(QStringLiteral("group order answer"), "group order failed:"),
         .fields = fields,
         .headers = ScreenRequest::Headers::ViewedUser,
         .rawAnswer = true,
         .httpErrorRefused = true,
         .done = [this, closing] {
             if (closing)
                 closeTheScreen();
         }});
}

void SectionsManageViewController::undoTheLastMove()
{
    const int from = lastMovedFromRow;
    const int to = lastMovedToRow;
    // The values are shared by every instance: one that does not fit this list is no move of it.
    if (dataArr.isEmpty() || from < 0 || to < 0 || from >= dataArr.size() || to >= dataArr.size())
        return;
    // The same move, taken the other way, puts the moved group back.
    dataArr.move(to, from);
}

void SectionsManageViewController::closeTheScreen()
{
    // The add panel's name field loses focus before the screen is dismissed.
    mainView->sectionNameTf->clearFocus();
    dismissViewControllerAnimated(true);
}
