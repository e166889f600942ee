/*
 * Lays out the coach's client list above a panel of three buttons, choosing a tall or short layout
 * by screen height, and serves the table as its own data source and delegate. Rows come from
 * userDataArr, and userSelected marks which of them are in the session's picked id list. Those
 * marks only follow a change to userDataArr once refreshTheHighLight rebuilds them. A tap on a
 * row's check button toggles that client in the session list, saves the list and redraws the row;
 * the other buttons and row taps go to the delegate.
 */
#include "Coach/UserAccountManageMainView.h"

#include "Coach/CoachGroup.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "PublicClasses/Widgets/UserAccountManageCell.h"
#include "platform/DeviceScreen.h"
#include "platform/LayoutLoader.h"
#include "platform/UserDefaults.h"
#include "platform/ViewStyle.h"

#include <QPointer>
#include <QPushButton>

namespace {
namespace client_list_view {

// The panel heights derive from these: the tall one is 3 × 12 + 2 × 40 = 116, for two button rows
// with gaps above, between and below them; the short one is 2 × 12 + 40 = 64.
constexpr int kButtonHeight = 40;
constexpr int kGap = 12;
// The tall layout: two bordered buttons side by side, the registration below.
constexpr int kTallPanelHeight = 3 * kGap + 2 * kButtonHeight;
// The short one: the three side by side.
constexpr int kShortPanelHeight = 2 * kGap + kButtonHeight;

// Base styling shared by all three buttons; build and frameInGreen add colours and frames
// afterwards.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& title)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Unity::getSystemFont(16));
    ViewStyle::setCornerRadius(button, 4);
    return button;
}

// The table above a white panel with the three buttons; `place` lays the
// buttons in the panel.
QWidget* build(QWidget* owner, int panelHeight, const std::function<void(QWidget* panel, UserAccountManageMainView*)>& place)
{
    // The cast relies on the owner being the view under construction, which the constructor passes
    // to LayoutLoader::load; the outlets are set on it here.
    auto* view = static_cast<UserAccountManageMainView*>(owner);
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("userAccountManageContent"));
    ViewStyle::setBackgroundColor(content, QColor(248, 248, 248));
    view->myTableView = new TableView(content);
    view->myTableView->setObjectName(QStringLiteral("myTableView"));
    view->myTableView->setBackgroundColor(Qt::white);
    // The table takes whatever height the panel leaves, never below zero. At a height of 500 with
    // the tall panel, the table is 384 high and the panel starts at y 384.
    ViewStyle::pin(view->myTableView, [panelHeight](const QRect& r) {
        return QRect(0, 0, r.width(), qMax(0, r.height() - panelHeight));
    });
    auto* panel = new QWidget(content);
    panel->setObjectName(QStringLiteral("buttonPanel"));
    ViewStyle::setBackgroundColor(panel, QColor(248, 248, 248));
    ViewStyle::pin(panel, [panelHeight](const QRect& r) {
        return QRect(0, r.height() - panelHeight, r.width(), panelHeight);
    });
    auto* line = new QWidget(panel);
    ViewStyle::setBackgroundColor(line, QColor(0xde, 0xde, 0xde));
    ViewStyle::pin(line, [](const QRect& r) { return QRect(0, 0, r.width(), 1); });
    view->leftBtn = makeButton(panel, "leftBtn", QStringLiteral("新增客户"));
    view->rightBtn = makeButton(panel, "rightBtn", QStringLiteral("访客模式"));
    view->helpRegisterBtn = makeButton(panel, "helpRegisterBtn", QStringLiteral("协助注册"));
    ViewStyle::setBackgroundColor(view->helpRegisterBtn, Unity::getMainStyleColor());
    view->helpRegisterBtn->setStyleSheet(view->helpRegisterBtn->styleSheet()
                                         + QStringLiteral(" QPushButton { color: white; }"));
    place(panel, view);
    return content;
}

// Tall variant: on a 320-wide panel the two upper buttons are each (320 − 40 − 12) / 2 = 134 wide,
// at x 20 and 166. The registration button spans 280 at y 64, leaving a 12 gap to the panel's
// bottom.
const bool kTallLayout = LayoutLoader::registerLayout(QStringLiteral("UserAccountManageMainView"), [](QWidget* owner) -> QWidget* {
    return build(owner, kTallPanelHeight, [](QWidget*, UserAccountManageMainView* view) {
        ViewStyle::pin(view->leftBtn, [](const QRect& r) {
            return QRect(20, kGap, (r.width() - 40 - kGap) / 2, kButtonHeight);
        });
        ViewStyle::pin(view->rightBtn, [](const QRect& r) {
            const int width = (r.width() - 40 - kGap) / 2;
            return QRect(r.width() - 20 - width, kGap, width, kButtonHeight);
        });
        ViewStyle::pin(view->helpRegisterBtn, [](const QRect& r) {
            return QRect(20, 2 * kGap + kButtonHeight, r.width() - 40, kButtonHeight);
        });
    });
});

// Short variant, with registration in the middle: each button is (w − 48) / 3 wide. At 320 that
// truncates 90.67 to 90, giving x 12, 114 and 216 and a right margin of 14 instead of 12.
const bool kShortLayout = LayoutLoader::registerLayout(QStringLiteral("UserAccountManageMainView-3.5"), [](QWidget* owner) -> QWidget* {
    return build(owner, kShortPanelHeight, [](QWidget*, UserAccountManageMainView* view) {
        QPushButton* inOrder[] = {view->leftBtn, view->helpRegisterBtn, view->rightBtn};
        for (int i = 0; i < 3; ++i) {
            ViewStyle::pin(inOrder[i], [i](const QRect& r) {
                const int width = (r.width() - 4 * kGap) / 3;
                return QRect(kGap + i * (width + kGap), kGap, width, kButtonHeight);
            });
        }
    });
});

// A white button with a green frame and green text.
void frameInGreen(QPushButton* button)
{
    // The button is null when the layout did not load, which the constructor allows.
    if (!button)
        return;
    ViewStyle::setBackgroundColor(button, Qt::white);
    ViewStyle::setBorder(button, 1, Unity::getMainStyleColor());
    button->setStyleSheet(button->styleSheet()
                          + QStringLiteral(" QPushButton { color: %1; }").arg(Unity::getMainStyleColor().name()));
}

} // namespace client_list_view
} // namespace

UserAccountManageMainView::UserAccountManageMainView(QWidget* parent)
    : QWidget(parent)
{
    using namespace client_list_view;
    Q_UNUSED(kTallLayout);
    Q_UNUSED(kShortLayout);
    setObjectName(QStringLiteral("UserAccountManageMainView"));
    // With no layout the outlets stay null, which is why each step below checks them.
    if (QWidget* content = LayoutLoader::load(layoutName(), this)) {
        ViewStyle::pinToEdges(content);
        content->show();
    }
    // Only the two side buttons are framed; the registration button keeps the filled main colour
    // from build.
    frameInGreen(leftBtn);
    frameInGreen(rightBtn);
    if (myTableView) {
        myTableView->setRowHeight(UserAccountManageCell::kRowHeight);
        myTableView->setDataSource(this);
        myTableView->setDelegate(this);
        myTableView->setTableFooterView(new QWidget);
    }
    QPointer<UserAccountManageMainView> self(this);
    // Connects a button to a member action, with the button as sender, and skips a null button.
    // The guard drops clicks that arrive after the view is gone.
    const auto wire = [this, self](QPushButton* button, void (UserAccountManageMainView::*action)(QObject*)) {
        if (!button)
            return;
        connect(button, &QPushButton::clicked, this, [self, button, action] {
            if (self)
                (self->*action)(button);
        });
    };
    wire(leftBtn, &UserAccountManageMainView::addNewUserBtnClicked);
    wire(rightBtn, &UserAccountManageMainView::confirmBtnClicked);
    wire(helpRegisterBtn, &UserAccountManageMainView::helpRegisterBtnClicked);
}

QString UserAccountManageMainView::layoutName()
{
    // Heights above kTallLayoutMinHeight get the tall layout; heights equal to or below it get the
    // short one.
    return DeviceScreen::height() > kTallLayoutMinHeight ? QStringLiteral("UserAccountManageMainView")
                                                         : QStringLiteral("UserAccountManageMainView-3.5");
}

void UserAccountManageMainView::refreshTheHighLight()
{
    const QStringList& picked = Session::instance()->selectedUserIdArr();
    // Resets to one 0 per client, so after this its length matches userDataArr. The table is not
    // reloaded here.
    userSelected = QList<int>(userDataArr.size(), 0);
    for (qsizetype i = 0; i < userDataArr.size(); ++i)
        userSelected[i] = picked.contains(userDataArr[i].user_id()) ? 1 : 0;
}

void UserAccountManageMainView::refreshTheData(QObject*)
{
    if (myTableView)
        myTableView->reloadData();
}

void UserAccountManageMainView::selectBtnClicked(QPushButton* checkButton)
{
    // The row comes back from the tapped button and is dropped from it straight away.
    const int row = UserAccountManageCell::carriedRow(checkButton);
    UserAccountManageCell::dropCarried(checkButton);
    // The row is checked against both lists, since userSelected only follows userDataArr after
    // refreshTheHighLight.
    if (row < 0 || row >= userDataArr.size() || row >= userSelected.size())
        return;
    Session* app = Session::instance();
    // A reference, so the edits below change the session's own list.
    QStringList& picked = app->selectedUserIdArr();
    const QString userId = userDataArr[row].user_id();
    if (userSelected[row] == 1) {
        userSelected[row] = 0;
        picked.removeAll(userId);
    } else if (picked.size() < kCoachHomePickLimit) {
        userSelected[row] = 1;
        picked.append(userId);
    }
    // Written on every tap, also when the tap changed nothing.
    const QString loginId = UserDefaults::standard().stringForKey(QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));
    // Saved as one entry keyed by the current login id, to a path ending in the login id from user
    // defaults.
    SaveFileManager::writeDictToLocalDocumentPath({{app->currentLoginID(), picked}},
                                                  QString::fromLatin1(USER_SELECT_LOW_USERS_PATH) + loginId);
    myTableView->reloadRowsAtIndexPaths({IndexPath{0, row}}, TableView::RowAnimation::None);
}

void UserAccountManageMainView::addNewUserBtnClicked(QObject*)
{
    m_delegate.call(&UserAccountManageMainViewDelegate::addNewUserAccount, nullptr);
}

void UserAccountManageMainView::confirmBtnClicked(QObject*)
{
    m_delegate.call(&UserAccountManageMainViewDelegate::confirmUserAccount, nullptr);
}

void UserAccountManageMainView::helpRegisterBtnClicked(QObject*)
{
    m_delegate.call(&UserAccountManageMainViewDelegate::helpRegister, nullptr);
}

// --- The table ----------------------------------------------------------------------

int UserAccountManageMainView::numberOfRowsInSection(TableView*, int)
{
    // One section only; the section argument is not read.
    return int(userDataArr.size());
}

qreal UserAccountManageMainView::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    return UserAccountManageCell::kRowHeight;
}

TableViewCell* UserAccountManageMainView::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    QPointer<UserAccountManageMainView> self(this);
    UserAccountManageCell::ClientRowActions actions;
    // The guard skips a check-button tap that arrives after the view is gone.
    actions.selectBtnClicked = [self](QPushButton* button) {
        if (self)
            self->selectBtnClicked(button);
    };
    UserAccountManageCell* cell = UserAccountManageCell::dequeueClientRow(tableView, actions);
    // This list shows the name, never the coach's remark.
    UserInfoDetailModel shown = userDataArr.value(indexPath.row);
    shown.setUser_remarkName(QString());
    cell->fillClient(shown, userSelected.value(indexPath.row) == 1, indexPath.row, -1, false);
    return cell;
}

void UserAccountManageMainView::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Deselected at once, so a tapped row keeps no highlight.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= userDataArr.size())
        return;
    m_delegate.call(&UserAccountManageMainViewDelegate::gotoTheUserDetail, userDataArr[indexPath.row]);
}
