/*
 * Runs the coach's client workspace. It fetches the coach's groups with their clients, shows each
 * group as a foldable table section, and lets the coach pick up to kCoachHomePickLimit clients for
 * the home pager. The picks live in selectedUserIdsArr, which starts from the session's list; only
 * the confirm button writes them back to the session and the stored home selection. selectHintArr
 * mirrors the picks as "1" or "0" per group and row, and refreshTheHighLight must rebuild it
 * whenever the picks or the groups change by any path other than selectBtnClicked. The tools, the
 * search overlay and the long-press sheet (remark, move group, delete) branch off to other
 * screens, and remark and delete post to the backend and then reload the groups through getData.
 */
#include "Coach/CoashManageViewController.h"

#include "Coach/ClientPageOptions.h"
#include "Coach/AddOffLineViewController.h"
#include "Coach/MoveSectionViewController.h"
#include "Coach/VistorInfoViewController.h"
#include "Coach/SectionsManageViewController.h"
#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Screens/ProfilePageChain.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingFrameView.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "PublicClasses/Widgets/UserAccountManageCell.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

namespace {
namespace workspace {

const QString kLoading = QStringLiteral("加载中，请稍候...");

// Creates a transparent header label with the given object name, font size and text colour.
QLabel* headerLabel(QWidget* parent, const char* name, int size, const char* color)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Unity::getSystemFont(size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(color)));
    return label;
}

// A sheet button's title in this colour, at the system font of 17.
void recolourSheetButton(QPushButton* button, const QColor& colour)
{
    // The first pattern matches "color:" only at the start or after "{", ";" or whitespace, and
    // "\1" keeps that delimiter. In "background-color: red; color: #000;" only the second
    // declaration changes, because "background-" ends in a dash.
    QString style = button->styleSheet();
    style.replace(QRegularExpression(QStringLiteral("(^|[{;\\s])color:\\s*[^;]+;")),
                  QStringLiteral("\\1color: %1;").arg(colour.name()));
    // Rewrites any existing pixel font size to 17px.
    style.replace(QRegularExpression(QStringLiteral("font-size:\\s*\\d+px;")), QStringLiteral("font-size: 17px;"));
    button->setStyleSheet(style);
    // Also sets the font directly, because the style-sheet rewrite only changes a font size that
    // is already present.
    button->setFont(Unity::getSystemFont(17));
}

} // namespace workspace
} // namespace

CoashManageViewController::CoashManageViewController(QWidget* parent)
    : MyBaseViewController(parent)
    , sectionSelected(std::make_unique<std::array<int, kFoldStates>>())
{
    setObjectName(QStringLiteral("CoashManageViewController"));
}

CoashManageViewController::~CoashManageViewController() = default;

void CoashManageViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("客户管理"));
    showRightBtn(QStringLiteral("确认"));
    // The picks are edited here, and the session receives them back only in rightBtnClicked.
    selectedUserIdsArr = Session::instance()->selectedUserIdArr();
    sectionSelected->fill(0);
    mainView = MyBaseMainView::create<CoashManageMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    mainView->lower();
    mainView->userTableVeiw->setDataSource(this);
    mainView->userTableVeiw->setDelegate(this);
    // Empties both arrays so the table shows no groups until the first answer arrives.
    dataArr.clear();
    selectHintArr.clear();
    getData();
}

void CoashManageViewController::viewWillAppear(bool animated)
{
    MyBaseViewController::viewWillAppear(animated);
    // Clears the flag before fetching so that each trigger causes exactly one reload.
    if (isNeedRefresh) {
        isNeedRefresh = false;
        getData();
    }
}

// --- The groups ------------------------------------------------------------------

void CoashManageViewController::getData()
{
    QPointer<CoashManageViewController> self(this);
    ScreenRequest::get(
        this, BackendPath::urlString(BackendPath::CoachGroup_Get), {},
        [self](const QJsonObject& answer) {
            // The screen may have closed before the answer arrived; in that case the answer is
            // dropped.
            if (!self)
                return;
            // The groups are rebuilt from scratch, so any group or row index stored before this
            // point may now refer to a different client.
            self->dataArr.clear();
            self->selectHintArr.clear();
            CoreDataManager* store = CoreDataManager::manager();
            for (const QJsonValue& value : answer.value(QStringLiteral("data")).toArray()) {
                const QJsonObject group = value.toObject();
                CoachGroup entry;
                entry.groupid = group.value(QStringLiteral("groupid"));
                entry.groupname = group.value(QStringLiteral("groupname")).toString();
                for (const QJsonValue& record : group.value(QStringLiteral("users")).toArray()) {
                    // Skips entries that are not objects, keeping each group's users aligned with
                    // its rows.
                    if (!record.isObject())
                        continue;
                    UserInfoDetailModel client;
                    client.parseDataFromDataDict(record.toObject());
                    // Each client also goes into the local store, which is where the search sheet
                    // later looks the client up by id.
                    store->addIntoDataSource(client);
                    entry.users.append(client);
                }
                self->dataArr.append(entry);
            }
            // Gives every group one "0" per client, matching dataArr's shape, before
            // refreshTheHighLight marks the picked clients.
            for (const CoachGroup& group : std::as_const(self->dataArr))
                self->selectHintArr.append(QStringList(group.users.size(), QStringLiteral("0")));
            self->refreshTheHighLight();
            self->mainView->userTableVeiw->reloadData();
            // Runs after the groups are known, because pruning needs the full set of current
            // clients.
            self->checkIsHaveDeleteUser();
        },
        ScreenRequest::outliving(workspace::kLoading));
}

void CoashManageViewController::refreshTheHighLight()
{
    // Loops only over the part both arrays share, so a shape mismatch is never read past its end.
    for (qsizetype g = 0; g < dataArr.size() && g < selectHintArr.size(); ++g) {
        for (qsizetype c = 0; c < dataArr[g].users.size() && c < selectHintArr[g].size(); ++c)
            selectHintArr[g][c] = selectedUserIdsArr.contains(dataArr[g].users[c].user_id()) ? QStringLiteral("1")
                                                                                             : QStringLiteral("0");
    }
}

// Removes from the session's list, not from the screen's working list, every id that no longer
// belongs to any group. For example, picks [a,b,c] with clients {a,c} become [a,c], and the store
// is written because the size changed from 3 to 2.
void CoashManageViewController::checkIsHaveDeleteUser()
{
    Session* app = Session::instance();
    QStringList& selection = app->selectedUserIdArr();
    const qsizetype before = selection.size();
    QSet<QString> clients;
    for (const CoachGroup& group : std::as_const(dataArr)) {
        for (const UserInfoDetailModel& client : group.users)
            clients.insert(client.user_id());
    }
    // Walks backwards so that removeAt never shifts an entry the loop has yet to check.
    for (qsizetype i = selection.size() - 1; i >= 0; --i) {
        if (!clients.contains(selection[i])) {
            qCInfo(lcUi).noquote() << QStringLiteral("成功删除 已经不是下线的 userid = %1").arg(selection[i]);
            selection.removeAt(i);
        }
    }
    if (selection.size() != before)
        storeTheAppSelection();
}

void CoashManageViewController::storeTheAppSelection() const
{
    Session* app = Session::instance();
    // Stores the selection under the current login id.
    Session::storeHomeSelection(app->currentLoginID(), app->selectedUserIdArr());
}

void CoashManageViewController::rightBtnClicked(QObject*)
{
    Session* app = Session::instance();
    // Confirming publishes the picks, persists them, and then leaves the screen through the back
    // action.
    app->setSelectedUserIdArr(selectedUserIdsArr);
    storeTheAppSelection();
    qCInfo(lcUi).noquote() << QStringLiteral("selectedUserIdArr = %1, id = %2")
                                  .arg(app->selectedUserIdArr().join(QLatin1Char(',')), app->currentLoginID());
    leftBtnClicked(nullptr);
}

void CoashManageViewController::selectBtnClicked(QPushButton* checkButton)
{
    // Reads the group and row the cell stored on its check button, then clears them from the
    // button.
    const int row = UserAccountManageCell::carriedRow(checkButton);
    const int group = UserAccountManageCell::carriedGroup(checkButton);
    UserAccountManageCell::dropCarried(checkButton);
    // The button can be stale after a reload, so both arrays are bounds-checked before indexing.
    if (group < 0 || group >= selectHintArr.size() || row < 0 || row >= selectHintArr[group].size()
        || row >= dataArr[group].users.size())
        return;
    const QString userId = dataArr[group].users[row].user_id();
    // A marked row becomes unpicked. An unmarked row becomes picked only while fewer than 10 are
    // picked; at 10 a tip is shown and nothing changes.
    if (selectHintArr[group][row] == QLatin1String("1")) {
        selectHintArr[group][row] = QStringLiteral("0");
        selectedUserIdsArr.removeAll(userId);
    } else if (selectedUserIdsArr.size() < kCoachHomePickLimit) {
        selectHintArr[group][row] = QStringLiteral("1");
        selectedUserIdsArr.append(userId);
    } else {
        LoadingFrameView::autoDisappearTipview(QStringLiteral("首页展示用户已达上限！"));
    }
    mainView->userTableVeiw->reloadData();
}

void CoashManageViewController::sectionClicked(QWidget* header)
{
    // The header's tag is its section index. Sections at or beyond kFoldStates have no flag and
    // cannot be toggled.
    const qint64 section = ViewTags::tag(header);
    if (section < 0 || section >= kFoldStates)
        return;
    (*sectionSelected)[section] = (*sectionSelected)[section] == 0 ? 1 : 0;
    mainView->userTableVeiw->reloadSections({int(section)}, TableView::RowAnimation::Automatic);
}

// --- The table -------------------------------------------------------------------

int CoashManageViewController::numberOfSectionsInTableView(TableView*)
{
    return int(dataArr.size());
}

int CoashManageViewController::numberOfRowsInSection(TableView*, int section)
{
    // A folded section reports zero rows while its header still shows.
    if (!isOpen(section) || section >= dataArr.size())
        return 0;
    return int(dataArr[section].users.size());
}

qreal CoashManageViewController::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    return UserAccountManageCell::kRowHeight;
}

qreal CoashManageViewController::heightForHeaderInSection(TableView*, int)
{
    return kHeaderHeight;
}

TableViewCell* CoashManageViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    UserAccountManageCell* cell =
        UserAccountManageCell::dequeueClientRow(tableView, UserAccountManageCell::actionsOf(this));
    const CoachGroup& group = dataArr[indexPath.section];
    // value() returns an empty string out of range, so a missing mark counts as not picked.
    const bool picked = selectHintArr.value(indexPath.section).value(indexPath.row) == QLatin1String("1");
    // True only for the group's final row.
    const bool last = indexPath.row == group.users.size() - 1;
    cell->fillClient(group.users.value(indexPath.row), picked, indexPath.row, indexPath.section, last);
    return cell;
}

QWidget* CoashManageViewController::viewForHeaderInSection(TableView*, int section)
{
    using namespace workspace;
    // A fresh header is built on every call, at full screen width and tagged with its section so a
    // tap knows which section to toggle.
    const int width = DeviceScreen::width();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("groupHeader%1").arg(section));
    ViewStyle::setBackgroundColor(header, Qt::white);
    header->resize(width, kHeaderHeight);
    ViewTags::setTag(header, section);
    const bool open = isOpen(section);
    auto* arrow = new ImageView(header);
    arrow->setObjectName(QStringLiteral("arrow"));
    arrow->setImage(ImageResources::named(open ? QStringLiteral("section_row_show") : QStringLiteral("section_row_close")));
    // An open section gets an 11x7 arrow and a closed one a 7x11 arrow. In both cases the name
    // starts at x = 27, for example 11+11-1+1+5 when open.
    const QRect arrowRect = open ? QRect(11, (kHeaderHeight - 7) / 2, 11, 7) : QRect(15, (kHeaderHeight - 11) / 2, 7, 11);
    arrow->setGeometry(arrowRect);
    QLabel* name = headerLabel(header, "groupName", 17, "#303030");
    name->setText(dataArr.value(section).groupname);
    name->setGeometry(arrowRect.right() + 1 + 5, (kHeaderHeight - 30) / 2, 250, 30);
    auto* line = new QWidget(header);
    ViewStyle::setBackgroundColor(line, QColor(0xde, 0xde, 0xde));
    line->setGeometry(0, kHeaderHeight - 1, width, 1);
    QLabel* count = headerLabel(header, "groupCount", 13, "#989898");
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QStringList marks = selectHintArr.value(section);
    // Shows the picked count over the group size; two marks in a five-client group read "2/5".
    count->setText(QStringLiteral("%1/%2").arg(marks.count(QStringLiteral("1"))).arg(dataArr.value(section).users.size()));
    count->setGeometry(width - 10 - 150, (kHeaderHeight - 15) / 2, 150, 15);
    QPointer<CoashManageViewController> self(this);
    // The header is guarded as well, because the table may discard it before a tap arrives.
    QPointer<QWidget> tapped(header);
    GestureRecognizer::addTap(header, [self, tapped] {
        if (self && tapped)
            self->sectionClicked(tapped);
    });
    return header;
}

void CoashManageViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Opens a client's page only when the row still exists in the current groups.
    if (indexPath.section < dataArr.size() && indexPath.row < dataArr[indexPath.section].users.size())
        getTwoItemsUserTestData(dataArr[indexPath.section].users[indexPath.row].user_id());
}

void CoashManageViewController::scrollViewWillBeginDragging(TableView* tableView)
{
    // Remembers the offset at the start of the drag for the comparison in
    // scrollViewWillBeginDecelerating.
    dragBeganOffset = float(tableView->contentOffset().y());
}

void CoashManageViewController::scrollViewWillBeginDecelerating(TableView* tableView)
{
    // If the offset grew since the drag began, the content moved up and the search strip hides;
    // otherwise it shows. A drag that ends without deceleration leaves the strip as it is.
    if (dragBeganOffset < float(tableView->contentOffset().y())) {
        qCInfo(lcUi).noquote() << QStringLiteral("向上滚动");
        mainView->hideSearchBarView();
    } else {
        qCInfo(lcUi).noquote() << QStringLiteral("向下滚动");
        mainView->showSearchBarView();
    }
}

// --- A client's page --------------------------------------------------------------

void CoashManageViewController::getTwoItemsUserTestData(const QString& userId)
{
    ProfilePageChain::run(this, clientPageOptions(this, userId));
}

// --- Tools and search ------------------------------------------------------------

void CoashManageViewController::topItemsClicked_CoashManage(quint64 index)
{
    // The index is the tool's tag from the view: 0 guest mode, 1 new client, 2 registration help,
    // 3 group manager.
    switch (index) {
    case 0:
        ScreenSeams::push(this, new VistorInfoViewController, "VistorInfoViewController");
        break;
    case 1:
        ScreenSeams::push(this, new AddOffLineViewController, "AddOffLineViewController");
        break;
    case 2: {
        AccountScreens* screens = ScreenSeams::account();
        ScreenSeams::push(this, screens ? screens->makeRegisterViewController(true) : nullptr, "RegisterViewController");
        break;
    }
    case 3:
        // Setting the flag before presenting makes the groups reload when this screen appears
        // again.
        isNeedRefresh = true;
        presentViewController(new SectionsManageViewController(this), true);
        break;
    default:
        break;
    }
}

void CoashManageViewController::search_CoashManage(QObject*)
{
    showSearchView();
}

void CoashManageViewController::showSearchView()
{
    // The overlay is created once and reused; later opens only refill it.
    if (!searchView) {
        searchView = MyBaseMainView::create<SearchUserSubView>(this);
        searchView->setObjectName(QStringLiteral("searchView"));
        searchView->setDelegate(this);
        ViewStyle::pinToEdges(searchView);
    }
    // The overlay receives this very list, so picks made in it change the screen's working list
    // directly.
    searchView->setSelfUseselecteUserArr(&selectedUserIdsArr);
    searchView->initTableViewData(dataArr);
    searchView->show();
    searchView->raise();
    // The query field is first responder as the overlay opens: typing goes there at once.
    searchView->searchTextField->setFocus(Qt::OtherFocusReason);
    // Fades the overlay in from fully transparent over kSearchFadeMs.
    ViewStyle::setAlpha(searchView, 0);
    ViewStyle::animateAlpha(searchView, 1, kSearchFadeMs);
}

void CoashManageViewController::hiddenSearchView()
{
    if (!searchView)
        return;
    QPointer<SearchUserSubView> overlay = searchView;
    // Hides the overlay only after the fade ends; it stays allocated for the next search.
    ViewStyle::animateAlpha(searchView, 0, kSearchFadeMs, [overlay] {
        if (overlay)
            overlay->hide();
    });
}

void CoashManageViewController::cancel_SearchUser(QObject*)
{
    hiddenSearchView();
    // Picks may have changed inside the overlay, so the marks are rebuilt from the list before the
    // table redraws.
    refreshTheHighLight();
    mainView->userTableVeiw->reloadData();
}

void CoashManageViewController::selectedOneUser_SearchUser(const QString& userId)
{
    // The overlay appended it to this very list; once is enough.
    if (selectedUserIdsArr.count(userId) > 1) {
        selectedUserIdsArr.removeAll(userId);
        selectedUserIdsArr.append(userId);
    }
}

void CoashManageViewController::deSelectedOneUser_SearchUser(const QString& userId)
{
    selectedUserIdsArr.removeAll(userId);
}

void CoashManageViewController::gotoDetailInfoViewController_SearchUser(const QString& userId)
{
    hiddenSearchView();
    getTwoItemsUserTestData(userId);
}

void CoashManageViewController::showActionSheet_SearchUser(const QString& userId)
{
    // The sheet later reports only its tag and button index, so the id is remembered here.
    searchLongSelectUserid = userId;
    showTheActionSheet(kSearchSheetTag);
}

// --- Client actions ----------------------------------------------------------------

void CoashManageViewController::longClickedCell(UserAccountManageCell* cell)
{
    // The pressed cell's group and row come from its check button; tag 0 marks the sheet as coming
    // from the table rather than from search.
    QWidget* button = ViewTags::viewWithTag(cell, UserAccountManageCell::kCheckButtonTag);
    longPressSection = UserAccountManageCell::carriedGroup(button);
    longPressRow = UserAccountManageCell::carriedRow(button);
    showTheActionSheet(0);
}

void CoashManageViewController::showTheActionSheet(qint64 tag)
{
    auto* sheet = new ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                  {QStringLiteral("修改备注"), QStringLiteral("移动分组"), QStringLiteral("删除客户")});
    sheet->setActionSheetStyle(ActionSheet::Style::BlackTranslucent);
    sheet->setTag(tag);
    sheet->showInView(this);
}

void CoashManageViewController::willPresentActionSheet(ActionSheet* actionSheet)
{
    using workspace::recolourSheetButton;
    // Gives every button the main colour first so that the two overrides below win.
    for (int i = 0; i < actionSheet->numberOfButtons(); ++i) {
        if (QPushButton* button = actionSheet->buttonAtIndex(i))
            recolourSheetButton(button, Unity::getMainStyleColor());
    }
    // Counted from 1: the fourth is "取消", the third "删除客户".
    if (QPushButton* cancel = actionSheet->buttonAtIndex(3))
        recolourSheetButton(cancel, QColor(0x97, 0x97, 0x97));
    if (QPushButton* remove = actionSheet->buttonAtIndex(2))
        recolourSheetButton(remove, QColor(0xf9, 0x7b, 0x56));
}

bool CoashManageViewController::clientOfSheet(ActionSheet* sheet, UserInfoDetailModel* client, int* groupIndex) const
{
    // A client from search is looked up in the store by id. The group index is -1 if no group
    // holds that client, and the last matching group wins otherwise.
    if (sheet->tag() == kSearchSheetTag) {
        const auto stored = CoreDataManager::manager()->queryUserDetailModel(searchLongSelectUserid);
        if (!stored)
            return false;
        *client = *stored;
        *groupIndex = -1;
        for (qsizetype g = 0; g < dataArr.size(); ++g) {
            for (const UserInfoDetailModel& member : dataArr[g].users) {
                if (member.user_id() == searchLongSelectUserid)
                    *groupIndex = int(g);
            }
        }
        return true;
    }
    // The groups may have reloaded since the press: a place they no longer have is no client.
    if (longPressSection < 0 || longPressSection >= dataArr.size() || longPressRow < 0
        || longPressRow >= dataArr[longPressSection].users.size())
        return false;
    *client = dataArr[longPressSection].users[longPressRow];
    *groupIndex = longPressSection;
    return true;
}

void CoashManageViewController::actionSheet(ActionSheet* actionSheet, int clickedButtonAtIndex)
{
    qCInfo(lcUi).noquote() << QStringLiteral("%1 clicked!").arg(clickedButtonAtIndex);
    // Closes the overlay only for one of the three actions; cancel leaves the search open.
    if (actionSheet->tag() == kSearchSheetTag && clickedButtonAtIndex >= 0 && clickedButtonAtIndex <= 2)
        hiddenSearchView();
    // Any index other than 0, 1 or 2 (that is, cancel) stops here.
    if (clickedButtonAtIndex < 0 || clickedButtonAtIndex > 2)
        return;
    UserInfoDetailModel client;
    int groupIndex = -1;
    if (!clientOfSheet(actionSheet, &client, &groupIndex)) {
        qCWarning(lcUi) << "the long-pressed client is no longer in the list";
        return;
    }
    handleActionSheet(clickedButtonAtIndex, client, groupIndex);
}

void CoashManageViewController::handleActionSheet(int index, const UserInfoDetailModel& client, int groupIndex)
{
    // Kept for the remark and delete callbacks, which arrive later without the client.
    actionClient = client;
    switch (index) {
    case 0:
        // The remark screen is created once and reused, with the delegate set again each time.
        if (!mrvc)
            mrvc = new ModifyRemarkViewController(this);
        mrvc->setDelegate(this);
        // Prefills the current remark, or the client's name when no remark exists.
        mrvc->setRemarkName(client.user_remarkName().isEmpty() ? client.user_name() : client.user_remarkName());
        presentViewController(mrvc, true);
        break;
    case 1: {
        // Makes the groups reload when this screen reappears after the move.
        isNeedRefresh = true;
        auto* move = new MoveSectionViewController;
        move->setUserId(client.user_id());
        move->setHighLightIndex(-1);
        move->setHighLightIndex(groupIndex);
        // Without a navigation controller the move screen is deleted rather than left unowned.
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(move, true);
        else
            delete move;
        break;
    }
    case 2: {
        auto* alert = new AlertView(QString(), QStringLiteral("将与客户中断管理关系，清除手机中该客户的所有记录。"), this,
                                    QStringLiteral("取消"), {QStringLiteral("删除")});
        alert->setSafeButtonIndex(0);
        alert->show();
        break;
    }
    default:
        break;
    }
}

void CoashManageViewController::back_ModifyRemark(QObject*)
{
    if (!mrvc)
        return;
    // Sends the client's id together with the edited remark.
    const QVariantMap parameters{{QStringLiteral("customerId"), actionClient.user_id()},
                                 {QStringLiteral("content"), mrvc->remarkName()}};
    qCInfo(lcUi).noquote() << QStringLiteral("修改备注 ＝ %1, %2").arg(actionClient.user_id(), mrvc->remarkName());
    QPointer<CoashManageViewController> self(this);
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::Coach_UpdateRemark), parameters,
        [self](const QJsonObject&) {
            // On success the groups reload so the new remark shows.
            if (self)
                self->getData();
        },
        ScreenRequest::outliving(workspace::kLoading));
}

void CoashManageViewController::alertView(AlertView*, int clickedButtonAtIndex)
{
    // Only button 1, "删除", proceeds; button 0 is cancel.
    if (clickedButtonAtIndex != 1)
        return;
    const QString userId = actionClient.user_id();
    QPointer<CoashManageViewController> self(this);
    ScreenRequest::post(
        this, BackendPath::urlString(BackendPath::CoachGroup_DeleteUserMapping), {{QStringLiteral("customerId"), userId}},
        [self, userId](const QJsonObject&) {
            // Drops the deleted client from the session's picks even if the screen has closed,
            // storing them directly under the current login in that case.
            Session::instance()->selectedUserIdArr().removeAll(userId);
            if (!self) {
                Session* app = Session::instance();
                Session::storeHomeSelection(app->currentLoginID(), app->selectedUserIdArr());
                return;
            }
            self->storeTheAppSelection();
            // Reloads the groups, which also prunes any picked id that is no longer a client.
            self->getData();
        },
        ScreenRequest::outliving(workspace::kLoading));
}
