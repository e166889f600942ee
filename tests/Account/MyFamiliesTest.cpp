/*
 * Drives account 1024's family page against the stub backend, from opening it on the main screen
 * to ticks, quitting, removal, invitations, joining and member profiles. The fixture logs in once
 * per test, answers the main screen's start requests, and clears the request log so counts start
 * at zero. List replies come from three fields, checked in order: m_sticky if set, else the front
 * of m_next, else a success carrying m_members. Quit replies come from m_quitReply. Tests set
 * these before openPage or a reload. openPage waits for one more list request than it counted
 * before opening, so repeat visits work.
 */
#include "support/LaunchTestCase.h"

#include "Account/JoinFamilyVC.h"
#include "Account/MyFamiliesController.h"
#include "Account/UserInfoDetailViewController.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/UserAccountManageCell.h"
#include "platform/ActionSheet.h"
#include "platform/AddressBook.h"
#include "platform/AlertView.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/PeoplePicker.h"
#include "platform/PhoneApplication.h"
#include "platform/PlatformClock.h"
#include "platform/ProgressHud.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <deque>

namespace {

// The logged-in account's id; it is the first member of every group, the UserId sent in requests
// and the prefix of the marker key.
const QString kMe = QStringLiteral("1024");

// Each path comes from the URL manager, so stub scripts and request filters match what the page
// sends.
QString listPath() { return NetworkURLManager::getFamilyMembersListURL().path(); }
QString invitePath() { return NetworkURLManager::getSendFamilyInviteCodeURL().path(); }
QString quitPath() { return NetworkURLManager::getQuitFamilyURL().path(); }
QString removePath() { return NetworkURLManager::getThrownOutMemFamilyURL().path(); }
QString joinPath() { return NetworkURLManager::getValidateInviteCodeURL().path(); }

// The phone is "138" followed by the id padded to eight digits; for example, id 2001 gives
// "13800002001". ismanager is sent as 1 or 0.
QJsonObject member(int id, const QString& name, bool manager)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("username"), name},
            {QStringLiteral("phone"), QStringLiteral("138%1").arg(id, 8, 10, QLatin1Char('0'))},
            {QStringLiteral("gender"), 1},
            {QStringLiteral("ismanager"), manager ? 1 : 0}};
}

// The account first, then `others` plain members numbered from 2001.
QJsonArray group(bool iManage, int others, bool firstOtherManages = false)
{
    // Row 0 is 1024 "张三". Row r ≥ 1 has id 2000 + r and name 成员r; for example, group(true, 1000)
    // puts id 3000 "成员1000" at row 1000. firstOtherManages marks only row 1 as a manager.
    QJsonArray members{member(kMe.toInt(), QStringLiteral("张三"), iManage)};
    for (int i = 0; i < others; ++i)
        members.append(member(2001 + i, QStringLiteral("成员%1").arg(i + 1), firstOtherManages && i == 0));
    return members;
}

bool showsImage(const ImageView* view, const char* name)
{
    // Compares the images pixel by pixel, so a different but equal-looking resource would not
    // match.
    return view->image().toImage() == ImageResources::named(QString::fromLatin1(name)).toImage();
}

} // namespace

// The family page of account 1024 against the stub backend.
class MyFamiliesPage : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        // The clock is fixed and manual, so time passes in these tests only through advance().
        PlatformClock::instance().setManual(true, QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
        setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        // The closure reads the fixture fields when each request arrives, so changing m_members
        // between visits changes the next answer. A queued reply is consumed once and is not used
        // again.
        backend().on(listPath(), [this](const RecordedRequest&) {
            if (m_sticky)
                return *m_sticky;
            if (m_next.empty())
                return StubReply::envelope(0, m_members);
            StubReply reply = m_next.front();
            m_next.pop_front();
            return reply;
        });
        // The main screen's start request to this endpoint gets a bare success so it raises no
        // alert.
        backend().on(QStringLiteral("/MeasureRecord/GetLastByUserId"), StubReply::envelope(0));
        backend().on(quitPath(), [this](const RecordedRequest&) { return m_quitReply; });
        // Logs in as 1024 with token tok-1, which the login in SetUp needs.
        backend().on(QStringLiteral("/User/LoginExt"), StubReply::json(loginAnswer(QStringLiteral("tok-1"))));
        launch();
        logIn(QStringLiteral("13800000000"), QStringLiteral("abc123"));
        ASSERT_TRUE(waitFor([&] { return mainScreen() != nullptr; }));
        // The login answer is awaited first; the main screen's start requests are waited on below.
        waitForAnswer();
        advance(1000);
        // The main screen's start requests all answered.
        waitUntilAnswered();
        dismissAlerts();
        // After this, counts cover only the test's own actions; for example, one request in total
        // after openPage means only the list was fetched.
        backend().clearRequests();
    }

    static bool waitFor(std::function<bool()> condition) { return QTest::qWaitFor(condition, 5000); }
    // The page under test is pushed onto the main screen's navigation stack, so its top controller
    // is the current page.
    ViewController* top() const { return mainScreen()->navigationController()->topViewController(); }

    // The page as the settings row opens it, after its first list answer.
    MyFamiliesController* openPage()
    {
        // The count is taken before navigating, so waiting for loads + 1 works on second and later
        // visits too.
        const int loads = backend().countTo(listPath());
        mainScreen()->gotoTheFamilyMember_version_2_5(nullptr);
        advance(1000);
        m_page = qobject_cast<MyFamiliesController*>(top());
        EXPECT_NE(m_page, nullptr);
        EXPECT_TRUE(backend().waitForRequestsTo(listPath(), loads + 1));
        waitForAnswer(m_page);
        return m_page;
    }
    void back()
    {
        // Passes nullptr as the sender, then lets 1000 ms pass for the pop to finish.
        m_page->leftBtnClicked(nullptr);
        advance(1000);
    }
    // The lower button's title switches among 申请加入, 退出 and 解散家庭组 with the loaded list.
    QPushButton* lower() const { return child<QPushButton>(m_page, QStringLiteral("applyJoinBtn")); }
    QPushButton* invite() const { return child<QPushButton>(m_page, QStringLiteral("addFamilyMemberBtn")); }
    TableView* table() const { return child<TableView>(m_page, QStringLiteral("myFamilyTable")); }
    UserAccountManageCell* cellAt(int row) const
    {
        // Scrolls the row to 66 px below the table's top before asking for its cell; qMax keeps
        // the offset at 0 or more for early rows. A null cell makes isChecked report false.
        table()->setContentOffset(QPoint(0, qMax(0, table()->rectForRowAtIndexPath({0, row}).top() - 66)));
        return qobject_cast<UserAccountManageCell*>(table()->cellForRowAtIndexPath({0, row}));
    }
    bool isChecked(int row) const
    {
        UserAccountManageCell* cell = cellAt(row);
        // A row counts as checked only when its tick image is visible and shows the pressed
        // checkbox artwork.
        return cell && cell->isSelectedImageV->isVisible() && showsImage(cell->isSelectedImageV, "btn_list_checkbox_press");
    }
    void tapCheck(int row) const { tapThroughWindow(cellAt(row)->checkButton()); }
    void tapRow(int row) const
    {
        UserAccountManageCell* cell = cellAt(row);
        ASSERT_NE(cell, nullptr);
        // The tap lands 60 px left of the centre, away from the check button at the row's right
        // end.
        tapThroughWindow(cell, cell->rect().center() - QPoint(60, 0));
    }
    void swipeLeft(int row) const
    {
        cellAt(row);
        // The start point is in viewport coordinates: the row's centre minus the scroll offset,
        // moved 100 px right. The finger moves 60 px left, then lifts 150 px left of the start
        // with a few pixels of vertical drift.
        const QPoint start = table()->rectForRowAtIndexPath({0, row}).center() - table()->contentOffset() + QPoint(100, 0);
        QWidget* viewport = table()->findChild<QWidget*>(QStringLiteral("tableViewport"));
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(viewport, start - QPoint(60, 1));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, start - QPoint(150, 3));
    }
    // The marker lives in user defaults under "1024Family"; it is null when never set.
    static QString marker() { return UserDefaults::standard().stringForKey(kMe + QStringLiteral("Family")); }
    // Returns an empty string when the HUD is hidden, so a stale text from an earlier tap is never
    // read.
    static QString hudText() { return ProgressHud::shared()->isShown() ? ProgressHud::shared()->text() : QString(); }
    void tapLower() { QTest::mouseClick(lower(), Qt::LeftButton); }
    // "申请加入" on a page without a group: the join screen, titled.
    JoinFamilyVC* openJoinScreen()
    {
        tapLower();
        advance(1000);
        auto* join = qobject_cast<JoinFamilyVC*>(top());
        EXPECT_NE(join, nullptr);
        if (join) {
            EXPECT_EQ(join->title(), QStringLiteral("申请加入家庭"));
        }
        return join;
    }
    // Answers the quit confirmation with "确认" and waits for the quit's reply.
    void confirmQuit()
    {
        const int quits = backend().countTo(quitPath());
        // Button 1 is 确认, since the alert's buttons are 取消 and 确认 in that order.
        AlertView::lastAlert()->clickButtonAtIndex(1);
        ASSERT_TRUE(backend().waitForRequestsTo(quitPath(), quits + 1));
        // Gives the quit reply time to be handled before waiting for any reload.
        QTest::qWait(50);
        waitForAnswer(m_page);
    }
    void writeBook(const QByteArray& vcf)
    {
        // WriteOnly truncates the address book file, so each call replaces the previous book.
        QFile file(AddressBook::filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vcf);
    }
    // Picks the book's person at `row` and lets the number sheet's 0.5 s pass.
    void pick(int row)
    {
        // The invite button opens the people picker, whose rows follow the person order in the
        // vCard file.
        QTest::mouseClick(invite(), Qt::LeftButton);
        advance(1000);
        ASSERT_EQ(PeoplePicker::visiblePickers().size(), 1);
        // The picker of an earlier pick may still wait for its deletion.
        auto* picker = child<TableView>(PeoplePicker::visiblePickers().last(), QStringLiteral("peoplePickerTable"));
        QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->rectForRowAtIndexPath({0, row}).center());
        // No number sheet appears at the moment of picking; it can appear only after
        // kNumberSheetDelayMs has passed.
        EXPECT_TRUE(ActionSheet::visibleSheets().isEmpty());
        advance(MyFamiliesController::kNumberSheetDelayMs);
    }

    // An empty array means a list with no group.
    QJsonArray m_members;
    // Queued replies are used first-in, first-out, one per list request.
    std::deque<StubReply> m_next;
    // Answers every list request while set (a dropped GET is sent again once).
    std::optional<StubReply> m_sticky;
    // Quits succeed unless a test sets another reply.
    StubReply m_quitReply = StubReply::envelope(0);
    // A QPointer becomes null if the page is destroyed after it is popped.
    QPointer<MyFamiliesController> m_page;
};

TEST_F(MyFamiliesPage, theButtonsFollowTheListAndTheMarkerTellsOnceOfALostGroup)
{
    // Cases run in order on one fixture, but each sets the marker itself, so none depends on the
    // one before.
    const struct {
        const char* what;
        QString markerBefore;
        QJsonArray members;
        QString lowerTitle;
        QString inviteTitle;
        QString markerAfter;
        QStringList alerts;
    } cases[] = {
        {"a first visit without a group", {}, {}, QStringLiteral("申请加入"), QStringLiteral("创建并邀请家庭成员"), {}, {}},
        {"an ordinary member", {}, group(false, 1, true), QStringLiteral("退出"), QStringLiteral("邀请家庭成员"),
         QStringLiteral("1"), {}},
        {"the manager", {}, group(true, 2), QStringLiteral("解散家庭组"), QStringLiteral("邀请家庭成员"), {}, {}},
        {"a member whose group is gone", QStringLiteral("1"), {}, QStringLiteral("申请加入"),
         QStringLiteral("创建并邀请家庭成员"), QStringLiteral("0"), {QStringLiteral("啊～您之前的家庭组已经被解散！")}},
        {"the notice comes once", QStringLiteral("0"), {}, QStringLiteral("申请加入"), QStringLiteral("创建并邀请家庭成员"),
         QStringLiteral("0"), {}},
    };
    // Only an ordinary member's visit sets the marker to "1", while the manager's leaves it unset.
    // An empty list with marker "1" shows the lost-group notice once and sets the marker to "0";
    // with "0" there is no notice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null markerBefore removes the key, so the stored value cannot carry over from an
        // earlier case.
        if (c.markerBefore.isNull())
            UserDefaults::standard().removeObjectForKey(kMe + QStringLiteral("Family"));
        else
            UserDefaults::standard().setObject(c.markerBefore, kMe + QStringLiteral("Family"));
        m_members = c.members;
        openPage();
        // The list is fetched with UserId=1024 as its only query pair.
        EXPECT_EQ(backend().requestsTo(listPath()).last().query,
                  (RecordedRequest::Pairs{{QStringLiteral("UserId"), kMe}}));
        EXPECT_EQ(table()->numberOfRowsInSection(0), c.members.size());
        EXPECT_TRUE(lower()->isVisible());
        EXPECT_EQ(lower()->text(), c.lowerTitle);
        EXPECT_TRUE(invite()->isVisible());
        EXPECT_EQ(invite()->text(), c.inviteTitle);
        EXPECT_EQ(marker(), c.markerAfter);
        EXPECT_EQ(alertMessages(), c.alerts);
        dismissAlerts();
        back();
    }
}

TEST_F(MyFamiliesPage, beforeTheFirstAnswerOnlyTheInviteButtonShowsAndStatesLookRight)
{
    // Only the first list request is never answered; later visits fall back to m_members.
    m_next.push_back(StubReply::neverAnswer());
    mainScreen()->gotoTheFamilyMember_version_2_5(nullptr);
    advance(1000);
    m_page = qobject_cast<MyFamiliesController*>(top());
    ASSERT_NE(m_page, nullptr);
    ASSERT_TRUE(backend().waitForRequestsTo(listPath(), 1));
    EXPECT_TRUE(invite()->isVisible());
    EXPECT_EQ(invite()->text(), QStringLiteral("创建并邀请家庭成员"));
    // Until the first answer, the lower button is hidden and the invite button shows the no-group
    // title.
    EXPECT_FALSE(lower()->isVisible());
    back();

    // Screenshots of three states: no group, ordinary member and manager, each with three other
    // members.
    for (const auto& [name, members] : {std::pair{"family-no-group", QJsonArray{}},
                                        std::pair{"family-member", group(false, 3, true)},
                                        std::pair{"family-manager", group(true, 3)}}) {
        m_members = members;
        openPage();
        saveScreenshot(QString::fromLatin1(name));
        dismissAlerts();
        back();
    }
}

TEST_F(MyFamiliesPage, theQuitRoadsSayWhatHappenedAndOnlyASuccessSpeaks)
{
    // An ordinary member quits: the success, then the reload finds no group.
    m_members = group(false, 1, true);
    openPage();
    tapLower();
    ASSERT_NE(AlertView::lastAlert(), nullptr);
    EXPECT_EQ(AlertView::lastAlert()->title(), QStringLiteral("您确认要退出家庭组吗？"));
    EXPECT_TRUE(AlertView::lastAlert()->message().isEmpty());
    EXPECT_EQ(AlertView::lastAlert()->buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("确认")}));
    // The list is emptied before confirming, so the reload after the quit finds no group.
    m_members = {};
    confirmQuit();
    // UserId is sent as a form field, not in the query.
    EXPECT_EQ(backend().requestsTo(quitPath()).last().formValue(QStringLiteral("UserId")), kMe);
    // The success alert comes first. Then the reload's empty list, with the marker "1" left by
    // this member's visit, adds the lost-group notice.
    EXPECT_EQ(alertMessages(), (QStringList{QStringLiteral("成功退出家庭组！"), QStringLiteral("啊～您之前的家庭组已经被解散！")}));
    EXPECT_EQ(lower()->text(), QStringLiteral("申请加入"));
    dismissAlerts();
    back();

    // The manager dissolves: one text only.
    m_members = group(true, 2);
    openPage();
    tapLower();
    EXPECT_EQ(AlertView::lastAlert()->title(), QStringLiteral("您确认要解散家庭组吗？"));
    m_members = {};
    confirmQuit();
    // The manager's visit left no marker, so the empty reload adds no notice, only the dissolve
    // text.
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("成功解散家庭组！")});
    dismissAlerts();
    back();

    // "取消", a refusal, an expired session and a dropped connection: nothing shown, nothing reloaded.
    m_members = group(false, 1, true);
    openPage();
    tapLower();
    AlertView::lastAlert()->clickButtonAtIndex(0);
    // The two counted quits are the earlier confirmed ones; 取消 sends nothing.
    EXPECT_EQ(backend().countTo(quitPath()), 2);
    // Each of a refusal, status 3 and a dropped connection must show no alert, cause no list
    // reload and cause no re-login.
    for (const StubReply& reply : {StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("不在家庭组中")),
                                   StubReply::envelope(3), StubReply::dropConnection()}) {
        m_quitReply = reply;
        const int loads = backend().countTo(listPath());
        tapLower();
        confirmQuit();
        QTest::qWait(100);
        EXPECT_TRUE(alertMessages().isEmpty());
        EXPECT_EQ(backend().countTo(listPath()), loads);
        EXPECT_EQ(backend().countTo(QStringLiteral("/User/LoginExt")), 0);
    }
}

TEST_F(MyFamiliesPage, checksStopAtTenConfirmStoresTheSelectionAndBackDropsIt)
{
    // Twelve rows: the account itself and eleven others, one more than the tick limit of ten.
    m_members = group(true, 11);
    openPage();
    // The account's own row: under the white layer, no check, no reaction.
    UserAccountManageCell* first = cellAt(0);
    EXPECT_FALSE(first->isSelectedImageV->isVisible());
    EXPECT_TRUE(first->findChild<QWidget*>(QStringLiteral("firstRowCover"))->isVisible());
    EXPECT_FALSE(first->checkButton()->isEnabled());
    tapRow(0);
    swipeLeft(0);
    EXPECT_EQ(table()->deleteConfirmationButton(), nullptr);
    // The only request is the list's, so tapping and swiping row 0 sent nothing.
    EXPECT_EQ(backend().requests().size(), 1); // the list's
    EXPECT_EQ(top(), m_page.data());

    // Ticks rows 1 to 10, which fills all ten slots.
    for (int row = 1; row <= 10; ++row)
        tapCheck(row);
    EXPECT_TRUE(isChecked(10));
    EXPECT_FALSE(cellAt(10)->findChild<QWidget*>(QStringLiteral("firstRowCover"))->isVisible());
    // An eleventh tick is refused with a HUD message, and the selection stays at ten.
    tapCheck(11);
    EXPECT_EQ(hudText(), QStringLiteral("首页展示用户已达上限！"));
    EXPECT_FALSE(isChecked(11));
    EXPECT_EQ(m_page->selectedFamilyUserIdsArr().size(), 10);
    // Unticking row 3 frees a slot, so row 11 can then be ticked.
    tapCheck(3);
    tapCheck(11);
    EXPECT_FALSE(isChecked(3));
    EXPECT_TRUE(isChecked(11));

    // Back drops what was ticked.
    back();
    // Back discards the ticks: the session is empty and no selection file is written.
    EXPECT_TRUE(Session::instance()->familyUserIdArr().isEmpty());
    EXPECT_FALSE(QFile::exists(documentsFile(QStringLiteral("USER_FAMILY_USERS_PATH") + kMe)));

    // A new visit starts from the confirmed (empty) selection; "确认" stores it.
    openPage();
    EXPECT_FALSE(isChecked(1));
    tapCheck(2);
    // The ticks are stored in tick order, so ticking 2002 and then 2001 gives ["2002", "2001"].
    tapCheck(1);
    // The right button confirms the selection and returns to the main screen.
    QTest::mouseClick(child<QPushButton>(m_page, QStringLiteral("rightBtn")), Qt::LeftButton);
    advance(1000);
    EXPECT_EQ(top(), mainScreen());
    const QStringList expected{QStringLiteral("2002"), QStringLiteral("2001")};
    EXPECT_EQ(Session::instance()->familyUserIdArr(), expected);
    EXPECT_EQ(Session::instance()->storedFamilySelection(), expected);

    // The confirmed ones come back checked; an empty "确认" still writes.
    openPage();
    EXPECT_TRUE(isChecked(1));
    EXPECT_TRUE(isChecked(2));
    tapCheck(1);
    tapCheck(2);
    QTest::mouseClick(child<QPushButton>(m_page, QStringLiteral("rightBtn")), Qt::LeftButton);
    advance(1000);
    EXPECT_TRUE(Session::instance()->familyUserIdArr().isEmpty());
    // Confirming an empty selection still writes the selection file, with no ids in it.
    EXPECT_TRUE(QFile::exists(documentsFile(QStringLiteral("USER_FAMILY_USERS_PATH") + kMe)));
    EXPECT_TRUE(Session::instance()->storedFamilySelection().isEmpty());
}

TEST_F(MyFamiliesPage, aManagerRemovesPlainMembersOnlyAndLaterRowsKeepTheirChecks)
{
    // Row 1 manages too (an odd list, but its row must never quit the group).
    m_members = group(true, 4, true);
    openPage();
    tapCheck(4);
    // Row 1 manages, so its swipe offers no delete.
    swipeLeft(1);
    EXPECT_EQ(table()->deleteConfirmationButton(), nullptr);
    swipeLeft(2);
    ASSERT_NE(table()->deleteConfirmationButton(), nullptr);
    EXPECT_EQ(table()->deleteConfirmationButton()->text(), QStringLiteral("删除"));
    backend().on(removePath(), StubReply::envelope(0));
    tapThroughWindow(table()->deleteConfirmationButton());
    // Gone at once, before any reply.
    EXPECT_EQ(table()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(cellAt(2)->nameLabel->text(), QStringLiteral("成员3"));
    EXPECT_TRUE(isChecked(3));
    EXPECT_FALSE(isChecked(2));
    ASSERT_TRUE(backend().waitForRequestsTo(removePath(), 1));
    ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
    const RecordedRequest request = backend().requestsTo(removePath()).first();
    EXPECT_EQ(request.formValue(QStringLiteral("LoginUserId")), kMe);
    // The removed member is row 2, id 2000 + 2.
    EXPECT_EQ(request.formValue(QStringLiteral("MemberUserId")), QStringLiteral("2002"));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("成功删除成员！")});
    EXPECT_EQ(backend().countTo(quitPath()), 0);
    // A removal sends no quit and triggers no list reload; the only list request is openPage's.
    EXPECT_EQ(backend().countTo(listPath()), 1);
    dismissAlerts();
    back();

    // An ordinary member removes nobody.
    m_members = group(false, 3, true);
    openPage();
    // An ordinary member gets no delete button on any other row.
    for (int row = 1; row < 4; ++row) {
        swipeLeft(row);
        EXPECT_EQ(table()->deleteConfirmationButton(), nullptr);
    }
}

// A left swipe that begins on a row's tick, which fills the row's right end,
// leaves the list where it was, though the finger went up or down on its way.
TEST_F(MyFamiliesPage, aLeftSwipeFromARowsTickLeavesTheListWhereItWasAndItsDeleteRemovesOnce)
{
    // Twenty-one rows, enough that reaching row 9 scrolls the table.
    m_members = group(true, 20);
    openPage();
    backend().on(removePath(), StubReply::envelope(0));
    UserAccountManageCell* cell = cellAt(9);
    const QPoint before = table()->contentOffset();
    ASSERT_GT(before.y(), 0);
    // The drag goes 150 px left and 40 px up from the tick; the scroll offset must not change.
    dragThroughWindow(cell->checkButton(), QPoint(-150, -40));
    advance(1000);
    EXPECT_EQ(table()->contentOffset(), before);
    ASSERT_EQ(table()->indexPathForDeleteConfirmation(), (IndexPath{0, 9}));
    saveScreenshot(QStringLiteral("family_swiped_from_tick"));
    tapThroughWindow(table()->deleteConfirmationButton());
    ASSERT_TRUE(backend().waitForRequestsTo(removePath(), 1));
    ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(backend().countTo(removePath()), 1);
    // Row 9 is id 2009, and exactly one removal is sent.
    EXPECT_EQ(backend().requestsTo(removePath()).first().formValue(QStringLiteral("MemberUserId")), QStringLiteral("2009"));
    // Twenty-one rows become twenty, and the offset is still the one from before the swipe.
    EXPECT_EQ(table()->numberOfRowsInSection(0), 20);
    EXPECT_EQ(table()->contentOffset(), before);
    // The swipe was no tap on the tick.
    EXPECT_TRUE(m_page->selectedFamilyUserIdsArr().isEmpty());
}

TEST_F(MyFamiliesPage, aThousandAndOneMembersAreListedAndCheckable)
{
    // 1001 rows; the last, row 1000, is id 3000.
    m_members = group(true, 1000);
    openPage();
    ASSERT_EQ(table()->numberOfRowsInSection(0), 1001);
    tapCheck(1000);
    EXPECT_TRUE(isChecked(1000));
    EXPECT_EQ(m_page->selectedFamilyUserIdsArr(), QStringList{QStringLiteral("3000")});
    EXPECT_EQ(cellAt(1000)->nameLabel->text(), QStringLiteral("成员1000"));
}

// After a good list of three rows, each failed answer must leave those rows and the manager's
// title in place.
TEST_F(MyFamiliesPage, theListAnswersKeepWhatWasShownUnlessTheyCarryANewList)
{
    m_members = group(true, 2);
    openPage();
    const struct {
        const char* what;
        StubReply reply;
        QStringList alerts;
        bool reLogin = false;
    } cases[] = {
        {"a refusal keeps the old list", StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("服务器忙")),
         {QStringLiteral("服务器忙")}},
        {"a dropped connection", StubReply::dropConnection(), {QStringLiteral("网络请求失败，请检查您的网络设置！")}},
        {"not JSON", StubReply::html("<html>busy</html>"), {QStringLiteral("网络请求失败，请检查您的网络设置！")}},
        {"an expired session: the re-login, then the list again", StubReply::envelope(3), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend().clearRequests();
        // Status 3 is queued once, so the list requested after the re-login gets m_members. The
        // other replies are sticky so that a dropped GET's retry gets the same answer.
        if (c.reLogin)
            m_next.push_back(c.reply);
        else
            m_sticky = c.reply;
        m_page->httpRequestFamilyData();
        // Status 3 causes two list requests, the first and the one after the re-login, and exactly
        // one login.
        ASSERT_TRUE(backend().waitForRequestsTo(listPath(), c.reLogin ? 2 : 1));
        QTest::qWait(50);
        waitForAnswer(m_page);
        // The sticky reply is cleared before the next case so it cannot answer later requests.
        m_sticky.reset();
        EXPECT_EQ(backend().countTo(QStringLiteral("/User/LoginExt")), c.reLogin ? 1 : 0);
        EXPECT_EQ(alertMessages(), c.alerts);
        EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
        EXPECT_EQ(lower()->text(), QStringLiteral("解散家庭组"));
        dismissAlerts();
    }
}

TEST_F(MyFamiliesPage, anInvitationTakesACleanedNumberFromTheBookAndReloadsBeforeItsAlert)
{
    // Four people, in picker-row order: 一号 with one number, 五号 with five, 六号 with six and 空号 with
    // none.
    writeBook("BEGIN:VCARD\r\nFN:一号\r\nTEL:+86 138-0000-0001\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nFN:五号\r\nTEL:+86 138-0000-0001\r\nTEL:+8613800000001\r\nTEL:138 0000 0001\r\n"
              "TEL:+86\r\nTEL:+86-139-0000-0002\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nFN:六号\r\nTEL:1\r\nTEL:2\r\nTEL:3\r\nTEL:4\r\nTEL:5\r\nTEL:6\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nFN:空号\r\nEND:VCARD\r\n");
    m_members = {};
    openPage();

    // Five numbers: each cleaned, the first in red, "取消" last.
    pick(1);
    ASSERT_EQ(ActionSheet::visibleSheets().size(), 1);
    ActionSheet* sheet = ActionSheet::lastSheet();
    EXPECT_EQ(sheet->title(), QStringLiteral("请问你要选择哪个号码？"));
    // The numbers are cleaned of "+86", spaces and dashes; for example, "+86-139-0000-0002"
    // becomes "13900000002". "+86" alone becomes an empty title.
    EXPECT_EQ(sheet->buttonTitles(), (QStringList{QStringLiteral("13800000001"), QStringLiteral("13800000001"),
                                                  QStringLiteral("13800000001"), QString(), QStringLiteral("13900000002"),
                                                  QStringLiteral("取消")}));
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    saveScreenshot(QStringLiteral("family-number-sheet"));
    // "+86" alone is refused before anything is sent.
    sheet->clickButtonAtIndex(3);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("手机号码格式错误！请重新输入!")});
    dismissAlerts();

    // One number; the chosen one goes out, the list reloads, then the alert.
    pick(0);
    ASSERT_EQ(ActionSheet::visibleSheets().size(), 1);
    EXPECT_EQ(ActionSheet::lastSheet()->title(), QStringLiteral("请选择手机号码"));
    backend().on(invitePath(), StubReply::envelope(0, QStringLiteral("邀请码发送成功")));
    // The group is set before confirming, so the reload after the invite shows this account as
    // manager.
    m_members = group(true, 0);
    ActionSheet::lastSheet()->clickButtonAtIndex(0);
    ASSERT_TRUE(backend().waitForRequestsTo(invitePath(), 1));
    ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
    const RecordedRequest request = backend().requestsTo(invitePath()).first();
    EXPECT_EQ(request.formValue(QStringLiteral("UserId")), kMe);
    // The chosen number goes out in the form field spelled "ReceivemMobile".
    EXPECT_EQ(request.formValue(QStringLiteral("ReceivemMobile")), QStringLiteral("13800000001"));
    // The alert adds "！" to the backend's "邀请码发送成功".
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("邀请码发送成功！")});
    waitForAnswer(m_page);
    // Two list loads: openPage's and the reload after the invite.
    EXPECT_EQ(backend().countTo(listPath()), 2);
    EXPECT_EQ(lower()->text(), QStringLiteral("解散家庭组"));
    dismissAlerts();

    // Six numbers: nothing at all; none: "空号码"; "取消" sends nothing.
    pick(2);
    EXPECT_TRUE(ActionSheet::visibleSheets().isEmpty());
    EXPECT_TRUE(alertMessages().isEmpty());
    pick(3);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("空号码")});
    dismissAlerts();
    pick(0);
    // On the one-number sheet, index 1 is 取消, so the invite count stays at 1.
    ActionSheet::lastSheet()->clickButtonAtIndex(1);
    QTest::qWait(50);
    EXPECT_EQ(backend().countTo(invitePath()), 1);
}

TEST_F(MyFamiliesPage, thePickerCancelsAndTheJoinScreenOpensWithItsTitle)
{
    writeBook("BEGIN:VCARD\r\nFN:一号\r\nTEL:+86 138-0000-0001\r\nEND:VCARD\r\n");
    m_members = {};
    openPage();
    QTest::mouseClick(invite(), Qt::LeftButton);
    ASSERT_EQ(PeoplePicker::visiblePickers().size(), 1);
    // The status bar switches to the default style while the picker is open and returns to light
    // content after it is cancelled.
    EXPECT_EQ(PhoneApplication::shared().statusBarStyle(), PhoneApplication::StatusBarStyle::Default);
    saveScreenshot(QStringLiteral("family-picker"));
    QTest::mouseClick(child<QPushButton>(window(), QStringLiteral("peoplePickerCancel")), Qt::LeftButton);
    EXPECT_TRUE(PeoplePicker::visiblePickers().isEmpty());
    EXPECT_EQ(PhoneApplication::shared().statusBarStyle(), PhoneApplication::StatusBarStyle::LightContent);
    advance(1000);
    EXPECT_TRUE(ActionSheet::visibleSheets().isEmpty());

    JoinFamilyVC* join = openJoinScreen();
    ASSERT_NE(join, nullptr);
    // Back on the page, the list loads again.
    const int loads = backend().countTo(listPath());
    // Returning from the join screen loads the list again.
    join->leftBtnClicked(nullptr);
    advance(1000);
    EXPECT_TRUE(backend().waitForRequestsTo(listPath(), loads + 1));
    waitForAnswer(m_page);
}

// The join screen: the code goes out as typed, success alerts and goes back.
TEST_F(MyFamiliesPage, theJoinScreenSendsAnEmptyCodeAndGoesBackOnSuccess)
{
    m_members = {};
    openPage();
    JoinFamilyVC* join = openJoinScreen();
    ASSERT_NE(join, nullptr);
    saveScreenshot(QStringLiteral("join-family"));
    // Status 0 with a null data field counts as a successful join.
    backend().on(joinPath(), StubReply::json(QJsonObject{{QStringLiteral("status"), 0}, {QStringLiteral("data"), QJsonValue::Null}}));
    QTest::mouseClick(child<QPushButton>(join, QStringLiteral("joinBtn")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return backend().countTo(joinPath()) > 0 && !alertMessages().isEmpty(); }));
    const RecordedRequest request = backend().requestsTo(joinPath()).value(0);
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_EQ(request.formValue(QStringLiteral("UserId")), kMe);
    // An untouched field sends an empty KeyCode, with no client-side check.
    EXPECT_TRUE(request.formValue(QStringLiteral("KeyCode")).isEmpty());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("成功加入家庭组！")});
    advance(1000);
    EXPECT_EQ(top(), m_page.data());
}

TEST_F(MyFamiliesPage, theJoinScreenShowsARefusalAndStaysAndARightSwipeGoesBack)
{
    m_members = {};
    openPage();
    JoinFamilyVC* join = openJoinScreen();
    ASSERT_NE(join, nullptr);
    backend().on(joinPath(), StubReply::json(QJsonObject{{QStringLiteral("status"), 1},
                                                         {QStringLiteral("error"), 1006},
                                                         {QStringLiteral("error_message"), QStringLiteral("邀请码错误或已过期！")}}));
    QTest::keyClicks(child<QLineEdit>(join, QStringLiteral("textField")), QStringLiteral(" 123456"));
    QTest::mouseClick(child<QPushButton>(join, QStringLiteral("joinBtn")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return backend().countTo(joinPath()) > 0 && !alertMessages().isEmpty(); }));
    // The code is sent as typed, leading space included.
    EXPECT_EQ(backend().requestsTo(joinPath()).value(0).formValue(QStringLiteral("KeyCode")), QStringLiteral(" 123456"));
    // The alert shows the backend's error_message.
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("邀请码错误或已过期！")});
    dismissAlerts();
    advance(1000);
    ASSERT_EQ(top(), join);
    // The drag starts 20 px from the left edge and moves 150 px right, which pops the join screen.
    const QPoint start(20, 300);
    QTest::mousePress(join->view(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(join->view(), start + QPoint(60, 2));
    QTest::mouseRelease(join->view(), Qt::LeftButton, Qt::NoModifier, start + QPoint(150, 5));
    advance(1000);
    EXPECT_EQ(top(), m_page.data());
}

TEST_F(MyFamiliesPage, aRowOpensTheMembersProfileWithoutARelogin)
{
    m_members = group(true, 2);
    const QString records = NetworkURLManager::getUserTestHistoryListURL().path();
    const QString profile = NetworkURLManager::getUserInfoURL().path();
    const QString girths = NetworkURLManager::getAllLinesDataURL().path();
    openPage();

    // Status 3 on the first read ends the road with the backend's text.
    backend().on(records, StubReply::json({{QStringLiteral("status"), 3}, {QStringLiteral("error_message"), QStringLiteral("登录已过期")}}));
    tapRow(2);
    ASSERT_TRUE(backend().waitForRequestsTo(records, 1));
    ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("登录已过期")});
    EXPECT_EQ(backend().countTo(QStringLiteral("/User/LoginExt")), 0);
    EXPECT_EQ(top(), m_page.data());
    dismissAlerts();
    advance(1000);

    backend().clearScripts();
    // The successful scripts replace the status-3 one; all three reads the profile needs are
    // answered.
    backend().on(records, StubReply::envelope(0, QJsonObject{{QStringLiteral("items"), QJsonArray{}}}));
    backend().on(profile, StubReply::envelope(0, member(2002, QStringLiteral("成员2"), false)));
    backend().on(girths, StubReply::envelope(0, QJsonObject{{QStringLiteral("items"), QJsonArray{}}}));
    tapRow(2);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<UserInfoDetailViewController*>(top()) != nullptr; }))
        << alertMessages().join(u'|').toStdString();
    auto* page = qobject_cast<UserInfoDetailViewController*>(top());
    // The records request carries userid 2002, row 2's id.
    EXPECT_EQ(backend().requestsTo(records).last().value(QStringLiteral("userid")), QStringLiteral("2002"));
    EXPECT_EQ(page->userID(), QStringLiteral("2002"));
    // Opened from the family list, the profile opens for another member and not for editing the
    // user's own details.
    EXPECT_TRUE(page->isCloseFamily());
    EXPECT_FALSE(page->isSelfChangeInfo());
}
