/*
 * Runs the family members screen. Each appearance reloads the group list for the current ID. The
 * JSON records fill a table whose row 0 is the account's own row, and each record is also upserted
 * into the profile store. Checkboxes edit a pending home-screen selection that reaches Session
 * only when 确认 is pressed. The lower button's text and action are rebuilt after every reply for
 * the group state: no group, member or manager. A manager can swipe to remove a member, and the
 * invite button runs picker → number sheet → invite post → reload. m_familyMemberArr and
 * m_userSelected are parallel lists indexed by row.
 */
#include "Account/MyFamiliesController.h"

#include "Account/JoinFamilyVC.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/ProfilePageChain.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingFrameView.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "PublicClasses/Widgets/UserAccountManageCell.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/PhoneApplication.h"
#include "platform/PhoneWindow.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"
#include "platform/UserDefaults.h"
#include "platform/ViewStyle.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
namespace my_families {

// Reuse identifier for the table's UserAccountManageCell rows.
const QString kCellIdentifier = QStringLiteral("CELL");
const QString kFirstRowCover = QStringLiteral("firstRowCover");
constexpr int kButtonHeight = 44;
// The strip below the table: two 44 px buttons and three 12 px gaps, 124 px in total.
constexpr int kButtonsArea = 2 * kButtonHeight + 3 * 12;

// Filled buttons are solid main-style green with white text; unfilled ones are white with a green
// border and green text.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& title, bool filled)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Unity::getSystemFont(17));
    const QString green = Unity::getMainStyleColor().name();
    button->setStyleSheet(filled ? QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; }").arg(green)
                                 : QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 4px; }").arg(green));
    return button;
}

// The layout: the list above the invite button and the lower button. The
// invite button shows from the start; the lower one waits for the first reply.
QWidget* build(QWidget* owner)
{
    // qobject_cast yields null for any other owner, in which case the widgets are built but no
    // outlets are set.
    auto* screen = qobject_cast<MyFamiliesController*>(owner);
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("myFamiliesContent"));
    ViewStyle::setBackgroundColor(content, QColor(0xF7, 0xF7, 0xF7));
    auto* table = new TableView(content);
    table->setObjectName(QStringLiteral("myFamilyTable"));
    table->setRowHeight(UserAccountManageCell::kRowHeight);
    // The table takes the full height minus the 124 px strip.
    ViewStyle::pin(table, [](const QRect& r) { return QRect(0, 0, r.width(), r.height() - kButtonsArea); });
    auto* invite = makeButton(content, "addFamilyMemberBtn", QStringLiteral("创建并邀请家庭成员"), true);
    ViewStyle::pin(invite, [](const QRect& r) {
        // For example, a 600 px high content places the invite button at y 488–532 and the lower
        // button at 544–588, with 12 px gaps around each.
        return QRect(20, r.height() - kButtonsArea + 12, r.width() - 40, kButtonHeight);
    });
    auto* lower = makeButton(content, "applyJoinBtn", QStringLiteral("申请加入"), false);
    ViewStyle::pin(lower, [](const QRect& r) {
        return QRect(20, r.height() - kButtonHeight - 12, r.width() - 40, kButtonHeight);
    });
    lower->hide();
    if (screen) {
        screen->myFamilyTable = table;
        screen->addFamilyMemberBtn = invite;
        screen->applyJoinBtn = lower;
    }
    return content;
}

// Registered during static initialisation; viewDidLoad loads it by the same name.
const bool kRegistered = LayoutLoader::registerLayout(QStringLiteral("MyFamiliesController"), build);

// One marker per login; a login ID "42", for example, gives the key "42Family".
QString markerKey()
{
    return Session::instance()->currentLoginID() + QStringLiteral("Family");
}

} // namespace my_families
} // namespace

MyFamiliesController::MyFamiliesController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("MyFamiliesController"));
}

MyFamiliesController::~MyFamiliesController()
{
    // displayPerson's delayed call captures a plain this; cancelling here drops it if the screen
    // goes first.
    PlatformClock::instance().cancelCalls(this);
}

void MyFamiliesController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setVc_title(QStringLiteral("家庭成员"));
    showRightBtn(QStringLiteral("确认"));
    // Loading the layout sets myFamilyTable and both buttons, so it must come before the lines
    // that use them.
    Unity::UIViewControllerAddMainView(this, LayoutLoader::load(QStringLiteral("MyFamiliesController"), this));
    myFamilyTable->setDataSource(this);
    myFamilyTable->setDelegate(this);
    myFamilyTable->setTableFooterView(new QWidget);
    QPointer<MyFamiliesController> self(this);
    connect(addFamilyMemberBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->addFamily();
    });
    // The pending selection starts as a copy of the confirmed one; only rightBtnClicked writes it
    // back.
    m_selectedFamilyUserIdsArr = Session::instance()->familyUserIdArr();
}

void MyFamiliesController::viewWillAppear(bool animated)
{
    MyBaseViewController::viewWillAppear(animated);
    // Reloaded on every appearance, so a group changed from a pushed screen shows up when the user
    // returns.
    httpRequestFamilyData();
}

// --- The member list ----------------------------------------------------------------

void MyFamiliesController::httpRequestFamilyData()
{
    ScreenRequest::get(
        this, NetworkURLManager::getFamilyMembersListURL().toString(),
        {{QStringLiteral("UserId"), Session::instance()->currentID()}},
        [this](const QJsonObject& answer) { answerTheFamilyData(answer); },
        {.loading = QStringLiteral("正在加载数据，请稍候..."),
         // The repeat is for a page still on the stack: a left one no longer listens.
         .again =
             [this] {
                 if (!hasBeenLeft())
                     httpRequestFamilyData();
             },
         .refused = [this](const QJsonObject&) { refreshTheButtons(); },
         .failed =
             [](const RequestError& error) {
                 // Transport and timeout failures are left to the network layer; other failures
                 // are only logged.
                 if (error.kind != RequestError::Kind::Transport && error.kind != RequestError::Kind::TimedOut)
                     qCWarning(lcBackend).noquote() << error.description;
             }});
}

void MyFamiliesController::answerTheFamilyData(const QJsonObject& answer)
{
    // A missing or non-array data field leaves the list empty, which groupState reads as NoGroup.
    m_familyMemberArr.clear();
    const QJsonValue data = answer.value(QStringLiteral("data"));
    for (const QJsonValue& record : data.toArray()) {
        if (record.isObject())
            m_familyMemberArr.append(record.toObject());
    }
    // The flags are rebuilt before reloadData so that every cell reads flags matching the new
    // rows.
    refreshTheHighLight();
    myFamilyTable->reloadData();
    CoreDataManager* store = CoreDataManager::manager();
    // The store is keyed by user id, so records lacking one are shown in the table but not stored.
    for (const QJsonObject& record : std::as_const(m_familyMemberArr)) {
        UserInfoDetailModel profile;
        profile.parseDataFromDataDict(record);
        if (!TextValue::isMissingText(profile.user_id()))
            store->addIntoDataSource(profile);
    }
    applyTheMarkerRule();
    refreshTheButtons();
}

void MyFamiliesController::refreshTheHighLight()
{
    // The checkmarks follow the confirmed Session list, not the pending one, so a tap left pending
    // before a reload shows unchecked while its ID stays pending.
    const QStringList& confirmed = Session::instance()->familyUserIdArr();
    m_userSelected.clear();
    for (int row = 0; row < m_familyMemberArr.size(); ++row)
        m_userSelected.append(confirmed.contains(memberIdAt(row)) ? 1 : 0);
}

// "1" while the account was last seen as an ordinary member; the notice
// comes once when such an account finds itself without a group.
void MyFamiliesController::applyTheMarkerRule()
{
    UserDefaults& defaults = UserDefaults::standard();
    const QString key = my_families::markerKey();
    // A list whose row 0 is not a manager sets "1". A manager at row 0 leaves the marker
    // untouched. An empty list with "1" flips it to "0" and shows the notice, so the notice
    // appears only once per dissolution.
    if (!m_familyMemberArr.isEmpty()) {
        if (!isManagerRecord(0))
            defaults.setObject(QStringLiteral("1"), key);
    } else if (defaults.stringForKey(key) == QLatin1String("1")) {
        defaults.setObject(QStringLiteral("0"), key);
        Unity::showSystemAlertWithMessage(QStringLiteral("啊～您之前的家庭组已经被解散！"), this);
    }
}

// Manager only when some manager record carries the login ID; any other non-empty list counts as
// Member, even when the managers are other people.
MyFamiliesController::GroupState MyFamiliesController::groupState() const
{
    if (m_familyMemberArr.isEmpty())
        return GroupState::NoGroup;
    const QString loginId = Session::instance()->currentLoginID();
    for (int row = 0; row < m_familyMemberArr.size(); ++row) {
        if (isManagerRecord(row) && memberIdAt(row) == loginId)
            return GroupState::Manager;
    }
    return GroupState::Member;
}

void MyFamiliesController::refreshTheButtons()
{
    const GroupState state = groupState();
    // The lower button carries only the current state's action.
    disconnect(m_applyJoinAction);
    QPointer<MyFamiliesController> self(this);
    if (state == GroupState::NoGroup) {
        applyJoinBtn->setText(QStringLiteral("申请加入"));
        m_applyJoinAction = connect(applyJoinBtn, &QPushButton::clicked, this, [self] {
            if (self)
                self->applyToJoinFamily(self->applyJoinBtn);
        });
        addFamilyMemberBtn->setText(QStringLiteral("创建并邀请家庭成员"));
    } else {
        applyJoinBtn->setText(state == GroupState::Manager ? QStringLiteral("解散家庭组") : QStringLiteral("退出"));
        m_applyJoinAction = connect(applyJoinBtn, &QPushButton::clicked, this, [self] {
            if (self)
                self->quitFamily();
        });
        addFamilyMemberBtn->setText(QStringLiteral("邀请家庭成员"));
        // The invite button may have been hidden elsewhere; in a group it is always shown.
        addFamilyMemberBtn->show();
    }
    // The lower button first appears here, after the first reply or refusal.
    applyJoinBtn->show();
}

bool MyFamiliesController::isManagerRecord(int row) const
{
    // Out-of-range rows, including any row of an empty list, count as non-manager.
    if (row < 0 || row >= m_familyMemberArr.size())
        return false;
    // The manager flag counts only when the field reads exactly "1".
    return TextValue::describe(m_familyMemberArr.at(row), QStringLiteral("ismanager")) == QLatin1String("1");
}

QString MyFamiliesController::memberIdAt(int row) const
{
    if (row < 0 || row >= m_familyMemberArr.size())
        return QString();
    // An out-of-range row yields a null ID, which matches no entry in any selection.
    return TextValue::describe(m_familyMemberArr.at(row), QStringLiteral("id"));
}

// --- Rows ---------------------------------------------------------------------------

int MyFamiliesController::numberOfRowsInSection(TableView*, int)
{
    return int(m_familyMemberArr.size());
}

TableViewCell* MyFamiliesController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    using namespace my_families;
    // Reused cells keep their check connection and cover, so the code below must reset everything
    // that depends on the row.
    auto* cell = qobject_cast<UserAccountManageCell*>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        // A failed layout load returns no cell for this row.
        cell = qobject_cast<UserAccountManageCell*>(LayoutLoader::load(QStringLiteral("UserAccountManageCell"), tableView));
        if (!cell)
            return nullptr;
        cell->setReuseIdentifier(kCellIdentifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        QPointer<MyFamiliesController> self(this);
        QPushButton* check = cell->checkButton();
        // Connected once per new cell. The row is read from the button's property at click time
        // because a reused cell changes rows.
        connect(check, &QPushButton::clicked, this, [self, check] {
            if (self)
                self->selectBtnClicked(check);
        });
        // The account's own row lies under this layer: it cannot be checked,
        // opened or removed.
        auto* cover = new QWidget(cell);
        cover->setObjectName(kFirstRowCover);
        ViewStyle::setBackgroundColor(cover, QColor(255, 255, 255, 153));
        // The cover spans the screen width and one row height over the cell.
        cover->setGeometry(0, 0, DeviceScreen::width(), UserAccountManageCell::kRowHeight);
    }
    const int row = indexPath.row;
    const QJsonObject& record = m_familyMemberArr.at(row);
    const bool manager = isManagerRecord(row);
    cell->userHeadImageV->setImage(ImageResources::named(manager ? QStringLiteral("pic_管理员头像") : QStringLiteral("pic_家庭成员")));
    cell->nameLabel->setText(TextValue::describe(record, QStringLiteral("username")));
    cell->phoneLabel->setText(TextValue::describe(record, QStringLiteral("phone")));
    cell->setID(memberIdAt(row));
    cell->setIsManager(manager);
    // QList::value returns 0 for a missing index, so a short flag list shows the row unchecked.
    const bool checked = m_userSelected.value(row) == 1;
    cell->isSelectedImageV->setImage(ImageResources::named(checked ? QStringLiteral("btn_list_checkbox_press")
                                                                   : QStringLiteral("btn_list_checkbox_normal")));
    // selectBtnClicked reads this property back to learn which row was tapped.
    cell->checkButton()->setProperty("row", row);

    const bool first = row == 0;
    cell->isSelectedImageV->setVisible(!first);
    cell->checkButton()->setEnabled(!first);
    // Raising the cover keeps it above the cell's own children, so row 0 stays covered even after
    // reuse.
    if (QWidget* cover = cell->findChild<QWidget*>(kFirstRowCover, Qt::FindDirectChildrenOnly)) {
        cover->setVisible(first);
        cover->raise();
    }
    return cell;
}

void MyFamiliesController::selectBtnClicked(QObject* sender)
{
    // Row 0 and any row without a valid property are ignored, matching the disabled check button
    // on the first row.
    const int row = sender ? sender->property("row").toInt() : -1;
    if (row <= 0 || row >= m_familyMemberArr.size())
        return;
    const QString id = memberIdAt(row);
    if (m_userSelected.value(row) == 1) {
        m_userSelected[row] = 0;
        m_selectedFamilyUserIdsArr.removeAll(id);
    } else if (m_selectedFamilyUserIdsArr.size() >= kMaxHomeUsers && !m_selectedFamilyUserIdsArr.contains(id)) {
        LoadingFrameView::autoDisappearTipview(QStringLiteral("首页展示用户已达上限！"));
        return;
    } else {
        m_userSelected[row] = 1;
        // Still pending from a tap before a reload: kept once.
        if (!m_selectedFamilyUserIdsArr.contains(id))
            m_selectedFamilyUserIdsArr.append(id);
    }
    // Only the tapped row is redrawn.
    myFamilyTable->reloadRowsAtIndexPaths({{0, row}}, TableView::RowAnimation::None);
}

void MyFamiliesController::rightBtnClicked(QObject*)
{
    Session* app = Session::instance();
    // The selection is set in memory and stored, so it survives a restart.
    app->setFamilyUserIdArr(m_selectedFamilyUserIdsArr);
    app->storeFamilySelection(m_selectedFamilyUserIdsArr);
    MainScreenParts* parts = MainScreenParts::current();
    if (MainScreenHomePage* home = parts ? parts->home() : nullptr)
        home->refeshTheScrollViewShow();
    // The screen leaves through the base class's back action after the home page has refreshed.
    leftBtnClicked(nullptr);
}

void MyFamiliesController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // The account's own row never opens a profile page.
    if (indexPath.row <= 0 || indexPath.row >= m_familyMemberArr.size())
        return;
    getTwoItemsUserTestData(nullptr, memberIdAt(indexPath.row));
}

void MyFamiliesController::getTwoItemsUserTestData(QObject*, const QString& userId)
{
    ProfileChainOptions options;
    options.userID = userId;
    options.isCloseFamily = true;
    // This road has no re-login and no clean-up of a cancelled account: every
    // refusal shows the backend's text.
    options.cleanUpCancelledAccount = false;
    ProfilePageChain::run(this, std::move(options));
}

// --- Removing a member --------------------------------------------------------------

// Only the manager removes, never the account's own row nor a manager's:
// a swipe must not turn into a quit of the group.
bool MyFamiliesController::canEditRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // isManagerRecord(0) stands for "the account is manager" because row 0 is the account's own
    // row.
    return indexPath.row > 0 && indexPath.row < m_familyMemberArr.size() && isManagerRecord(0)
           && !isManagerRecord(indexPath.row);
}

void MyFamiliesController::commitEditingStyle(TableView* tableView, EditingStyle, const IndexPath& indexPath)
{
    const int row = indexPath.row;
    if (row <= 0 || row >= m_familyMemberArr.size())
        return;
    // Checked again here because a commit can arrive without canEditRowAtIndexPath having been
    // consulted.
    if (!isManagerRecord(0)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("您不是管理员"), this);
        return;
    }
    if (isManagerRecord(row)) {
        qCWarning(lcUi) << "a manager's row offers no removal; nothing sent";
        return;
    }
    const QString memberId = memberIdAt(row);
    // Both parallel lists drop the row together, keeping their indexes aligned with the table; the
    // row disappears before the backend answers.
    m_familyMemberArr.removeAt(row);
    m_userSelected.removeAt(row);
    tableView->deleteRowsAtIndexPaths({indexPath}, TableView::RowAnimation::Left);
    httpThrownOutMemFamily(memberId);
}

void MyFamiliesController::httpThrownOutMemFamily(const QString& memberId)
{
    // The success handler captures nothing of the screen and shows its alert with no parent, so it
    // works even after the screen has gone.
    ScreenRequest::post(
        this, NetworkURLManager::getThrownOutMemFamilyURL().toString(),
        {{QStringLiteral("LoginUserId"), Session::instance()->currentLoginID()},
         {QStringLiteral("MemberUserId"), memberId}},
        [](const QJsonObject&) { Unity::showSystemAlertWithMessage(QStringLiteral("成功删除成员！"), nullptr); },
        ScreenRequest::outliving(QString()));
}

// --- Inviting from the address book -------------------------------------------------

void MyFamiliesController::addFamily()
{
    showPicker(addFamilyMemberBtn);
}

void MyFamiliesController::showPicker(QObject*)
{
    auto* picker = new PeoplePicker(this);
    picker->present();
    // The status bar turns dark while the picker is shown; the delegate methods that close it set
    // it back to light.
    PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::Default);
}

void MyFamiliesController::peoplePickerDidCancel(PeoplePicker* picker)
{
    PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::LightContent);
    picker->dismiss();
}

void MyFamiliesController::peoplePickerDidSelectPerson(PeoplePicker* picker, const AddressBookContact& person)
{
    displayPerson(person);
    picker->dismiss();
}

void MyFamiliesController::displayPerson(const AddressBookContact& person)
{
    m_phones.clear();
    // Numbers are cleaned before display, so the sheet and the invite both use the same text.
    for (const QString& number : person.phoneNumbers)
        m_phones.append(Unity::cleanPhoneNumber(number));
    // After the picker has gone.
    PlatformClock::instance().callAfter(kNumberSheetDelayMs, this, [this] {
        if (m_phones.isEmpty())
            Unity::showSystemAlertWithMessage(QStringLiteral("空号码"), this);
        else if (m_phones.size() <= kMaxSheetNumbers)
            makeActionSheetWithPhoneNumbers();
    });
}

void MyFamiliesController::makeActionSheetWithPhoneNumbers()
{
    // The title wording depends only on whether the contact has one number or several.
    const QString title = m_phones.size() == 1 ? QStringLiteral("请选择手机号码") : QStringLiteral("请问你要选择哪个号码？");
    // The first number and the remaining numbers are passed to the sheet separately.
    auto* sheet = new ActionSheet(title, this, QStringLiteral("取消"), m_phones.first(), m_phones.mid(1));
    sheet->showInView(PhoneWindow::keyWindow());
}

void MyFamiliesController::actionSheet(ActionSheet* actionSheet, int clickedButtonAtIndex)
{
    // Cancel is filtered out first; every other index is read as a position in m_phones.
    if (clickedButtonAtIndex == actionSheet->cancelButtonIndex())
        return;
    // The index is bounded by both the number count and kMaxSheetNumbers before it is used.
    if (clickedButtonAtIndex >= 0 && clickedButtonAtIndex < qMin(int(m_phones.size()), kMaxSheetNumbers))
        httpRequestForInviteSomeone(m_phones.at(clickedButtonAtIndex));
}

void MyFamiliesController::httpRequestForInviteSomeone(const QString& phoneNumber)
{
    // The number format is checked locally, so a malformed number never reaches the backend.
    if (!Unity::telNumberIsRightType(phoneNumber)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("手机号码格式错误！请重新输入!"), this);
        return;
    }
    ScreenRequest::post(
        this, NetworkURLManager::getSendFamilyInviteCodeURL().toString(),
        {{QStringLiteral("UserId"), Session::instance()->currentID()},
         {QStringLiteral("ReceivemMobile"), phoneNumber}},
        [this](const QJsonObject&) {
            // After a sent invite the list is reloaded; the alert shows at the same time.
            httpRequestFamilyData();
            Unity::showSystemAlertWithMessage(QStringLiteral("邀请码发送成功！"), this);
        },
        {.loading = QStringLiteral("加载中，请稍候..."), .loadingOver = PhoneWindow::keyWindow()});
}

// --- Joining, quitting and dissolving -----------------------------------------------

void MyFamiliesController::applyToJoinFamily(QObject*)
{
    // Without a navigation controller the unused screen is deleted rather than left without a
    // parent.
    auto* join = new JoinFamilyVC;
    join->setTitle(QStringLiteral("申请加入家庭"));
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(join, true);
    else
        delete join;
}

void MyFamiliesController::quitFamily()
{
    // The question follows the group state: a manager is asked about dissolving, anyone else about
    // quitting.
    const QString question = groupState() == GroupState::Manager ? QStringLiteral("您确认要解散家庭组吗？")
                                                                 : QStringLiteral("您确认要退出家庭组吗？");
    auto* alert = new AlertView(question, QString(), this, QStringLiteral("取消"), {QStringLiteral("确认")});
    // Index 0 is the 取消 button.
    alert->setSafeButtonIndex(0);
    // The tag lets alertView tell this alert apart from any other whose delegate is this screen.
    alert->setTag(kQuitAlertTag);
    alert->show();
}

void MyFamiliesController::alertView(AlertView* alertView, int clickedButtonAtIndex)
{
    // Index 1 is 确认; any other press sends nothing.
    if (alertView->tag() == kQuitAlertTag && clickedButtonAtIndex == 1)
        httpQuitFamily();
}

void MyFamiliesController::httpQuitFamily()
{
    // Only a success says anything; the reload then shows the group as it is.
    ScreenRequest::post(
        this, NetworkURLManager::getQuitFamilyURL().toString(),
        {{QStringLiteral("UserId"), Session::instance()->currentID()}},
        [this](const QJsonObject&) {
            // The wording reads row 0 at answer time, before the reload below replaces the list.
            Unity::showSystemAlertWithMessage(isManagerRecord(0) ? QStringLiteral("成功解散家庭组！")
                                                                 : QStringLiteral("成功退出家庭组！"),
                                              this);
            httpRequestFamilyData();
        },
        {.reLogin = false, .refusal = ScreenRequest::Refusal::Silent, .networkAlert = false});
}
