/*
 * Checks the coach workspace: groups that fold, up to ten clients picked for the home page and
 * saved only by confirm, loads that prune the saved selection, tool layout at two screen heights,
 * the search strip reacting to flicks, and which returned screens reload the groups. Workspace
 * launches the app and supplies tip() and a drag helper. ClientPage installs
 * RecordingAccountScreens through ScreenSeams, so opening a client's page records its input
 * instead of showing a real profile. Each page needs three reads from the backend, scripted by
 * serveAll. ShortScreenWorkspace sets the short device height before launch and restores the tall
 * one afterwards.
 */
#include "CoachFixture.h"

#include "Coach/SectionsManageViewController.h"

#include "support/RecordingScreens.h"

#include "Account/RegisterViewController.h"

#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "platform/DeviceScreen.h"
#include "platform/ImageView.h"
#include "platform/PlatformClock.h"
#include "platform/ProgressHud.h"

#include <QMouseEvent>

namespace {

// Hud text expected when a pick would exceed ten.
const QString kLimitTip = QStringLiteral("首页展示用户已达上限！");

class Workspace : public CoachLaunch {
protected:
    void SetUp() override
    {
        CoachLaunch::SetUp();
        launchAs(true);
    }
    // Returns an empty string when the hud is absent or hidden, so text left in a hidden hud is
    // not read as a tip.
    static QString tip()
    {
        ProgressHud* hud = ProgressHud::shared();
        return hud && hud->isVisible() ? hud->text() : QString();
    }
    // A finger on the table from one y to another, held `holdMs` before it lets go.
    static void drag(TableView* list, int fromY, int toY, qint64 holdMs)
    {
        const QPoint from(100, fromY);
        const auto send = [list](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, list->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(list, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, QPoint(100, fromY + (toY - fromY) * step / 4), Qt::LeftButton);
        advance(holdMs);
        send(QEvent::MouseButtonRelease, QPoint(100, toY), Qt::NoButton);
        advance(600);
    }
};

TEST_F(Workspace, groupsStartFoldedOpenOnATapAndCountTheirPickedClients)
{
    // With 202 and 204 picked, the first group counts 2 of 5, and the counts read picked/total.
    Session::instance()->setSelectedUserIdArr({QStringLiteral("202"), QStringLiteral("204")});
    CoashManageViewController* workspace = openWorkspace();
    EXPECT_EQ(titleOf(workspace), QStringLiteral("客户管理"));
    TableView* list = table(workspace);
    ASSERT_EQ(list->numberOfSections(), 3);
    // Every group starts folded, with no rows.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(list->numberOfRowsInSection(s), 0);
    EXPECT_EQ(countOf(workspace, 0), QStringLiteral("2/5"));
    EXPECT_EQ(countOf(workspace, 1), QStringLiteral("0/3"));
    EXPECT_EQ(countOf(workspace, 2), QStringLiteral("0/0"));
    saveScreenshot(QStringLiteral("coach_workspace_folded"));

    toggle(workspace, 0);
    ASSERT_EQ(list->numberOfRowsInSection(0), 5);
    UserAccountManageCell* second = row(list, 0, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->nameLabel->text(), QStringLiteral("客户202"));
    // Each check button carries its row and group indexes.
    EXPECT_EQ(UserAccountManageCell::carriedRow(second->checkButton()), 1);
    EXPECT_EQ(UserAccountManageCell::carriedGroup(second->checkButton()), 0);
    // The last row's separator runs the full width; the others start at 20.
    EXPECT_EQ(ViewTags::viewWithTag(row(list, 0, 4), UserAccountManageCell::kSeparatorTag)->x(), 0);
    EXPECT_EQ(ViewTags::viewWithTag(second, UserAccountManageCell::kSeparatorTag)->x(), 20);
    saveScreenshot(QStringLiteral("coach_workspace_open"));

    toggle(workspace, 0);
    EXPECT_EQ(list->numberOfRowsInSection(0), 0);
    // Fold states belong to indexes, and survive a reload.
    toggle(workspace, 1);
    workspace->getData();
    settle();
    EXPECT_EQ(list->numberOfRowsInSection(1), 3);
    // An index past the fold table never opens.
    auto* far = new QWidget;
    ViewTags::setTag(far, CoashManageViewController::kFoldStates);
    // No expectation follows: the call must simply return, leaving no extra section open.
    workspace->sectionClicked(far);
    delete far;
}

TEST_F(Workspace, tenPicksAtMostSavedOnlyByConfirmInPickOrder)
{
    Session::instance()->setSelectedUserIdArr({QStringLiteral("205")});
    // Twelve clients; the assertions treat row r as id 201 + r.
    CoashManageViewController* workspace =
        openWorkspace({group(1, QStringLiteral("默认分组"), clients(201, 12))});
    toggle(workspace, 0);
    TableView* list = table(workspace);
    // Nine ticks plus the preselected 205 reach ten. The next tick only shows the tip, and row 10
    // stays marked "0".
    for (int r : {3, 0, 1, 2, 5, 6, 7, 8, 9})
        tick(row(list, 0, r));
    ASSERT_EQ(workspace->pageSelection().size(), 10);
    EXPECT_EQ(countOf(workspace, 0), QStringLiteral("10/12"));
    tick(row(list, 0, 10));
    EXPECT_EQ(tip(), kLimitTip);
    EXPECT_EQ(workspace->pageSelection().size(), 10);
    EXPECT_EQ(workspace->marks().value(0).value(10), QStringLiteral("0"));
    // Waits 1.1 s, past the tip's display, before the next ticks.
    advance(1100);
    // Unticking 201 frees a place for 212. The order expected is 205 first, then the ticks in pick
    // order, with 201 removed.
    tick(row(list, 0, 0)); // untick 201
    tick(row(list, 0, 11));
    const QStringList picked{QStringLiteral("205"), QStringLiteral("204"), QStringLiteral("202"), QStringLiteral("203"),
                             QStringLiteral("206"), QStringLiteral("207"), QStringLiteral("208"), QStringLiteral("209"),
                             QStringLiteral("210"), QStringLiteral("212")};
    EXPECT_EQ(workspace->pageSelection(), picked);

    // Back: nothing saved.
    workspace->leftBtnClicked(nullptr);
    advance(600);
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), QStringList{QStringLiteral("205")});

    // A new workspace starts from the saved 205. Ticking rows 0 and 2 appends 201 and 203, and
    // confirm saves them to the session and storage and closes the workspace.
    CoashManageViewController* again = openWorkspace({group(1, QStringLiteral("默认分组"), clients(201, 12))});
    toggle(again, 0);
    tick(row(table(again), 0, 0));
    tick(row(table(again), 0, 2));
    QTest::mouseClick(child<QPushButton>(again, QStringLiteral("rightBtn")), Qt::LeftButton);
    advance(600);
    const QStringList saved{QStringLiteral("205"), QStringLiteral("201"), QStringLiteral("203")};
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), saved);
    EXPECT_EQ(storedSelection(), saved);
    EXPECT_EQ(top(), mainScreen());
}

TEST_F(Workspace, aLoadDropsPickedClientsNoLongerInAnyGroupFromTheAppButNotFromThePage)
{
    // 999 is in no group. The load drops it from the session and the stored selection, but the
    // page selection keeps it.
    Session::instance()->setSelectedUserIdArr({QStringLiteral("201"), QStringLiteral("999")});
    Session::storeHomeSelection(kLoginId, Session::instance()->selectedUserIdArr());
    CoashManageViewController* workspace = openWorkspace();
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), QStringList{QStringLiteral("201")});
    EXPECT_EQ(storedSelection(), QStringList{QStringLiteral("201")});
    EXPECT_EQ(workspace->pageSelection(), (QStringList{QStringLiteral("201"), QStringLiteral("999")}));

    // No groups at all: every id goes, and the table empties.
    backend().replace(groupsPath(), StubReply::envelope(0, QJsonArray()));
    workspace->getData();
    settle();
    EXPECT_TRUE(Session::instance()->selectedUserIdArr().isEmpty());
    EXPECT_TRUE(storedSelection().isEmpty());
    EXPECT_EQ(table(workspace)->numberOfSections(), 0);
}

TEST_F(Workspace, aFailedLoadKeepsWhatTheTableShowed)
{
    CoashManageViewController* workspace = openWorkspace();
    // A load with status 1 shows its message and leaves the three sections and groups in place.
    backend().replace(groupsPath(), StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("服务器忙")));
    workspace->getData();
    settle();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("服务器忙")});
    EXPECT_EQ(table(workspace)->numberOfSections(), 3);
    EXPECT_EQ(workspace->groups().size(), 3);
}

TEST_F(Workspace, theToolsSpreadOverTheScreensWidth)
{
    for (int height : {DeviceScreen::kTallHeight, DeviceScreen::kMediumHeight}) {
        SCOPED_TRACE(height);
        ASSERT_TRUE(DeviceScreen::setHeight(height));
        const int width = DeviceScreen::width();
        CoashManageViewController* workspace = openWorkspace();
        for (int i = 0; i < 4; ++i) {
            auto* tool = child<QWidget>(workspace->getMainView(), QStringLiteral("tool%1").arg(i));
            ASSERT_NE(tool, nullptr);
            // The four 55-wide tools use 20 px margins on both sides, 20 + 4 × 55 + 20 = 260, and
            // the rest of the width is split into three equal gaps.
            EXPECT_EQ(tool->geometry(), QRect(20 + 55 * i + i * (width - 260) / 3, 10, 55, 50));
        }
        navigation()->popToRootViewControllerAnimated(false);
    }
    // Restores the tall height so later tests start from it.
    DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    // At a width 260 + 60, tool 3 lands at 20 + 165 + 60 = 245.
    EXPECT_EQ(QRect(20 + 55 * 3 + 3 * 60 / 3, 10, 55, 50).x(), 245);
}

TEST_F(Workspace, aFlickMovesTheSearchStripAndASlowDragDoesNot)
{
    CoashManageViewController* workspace = openWorkspace({group(1, QStringLiteral("默认分组"), clients(201, 12))});
    toggle(workspace, 0);
    CoashManageMainView* view = workspace->getMainView();
    ASSERT_EQ(view->searchStripTop(), CoashManageMainView::kSearchShown);
    LogCapture log;
    // A quick upward flick hides the strip, leaving it 40 px above topViewHeight, and logs the
    // upward message.
    drag(table(workspace), 300, 150, 0); // flick towards the top: the content moves up
    EXPECT_EQ(view->searchStripTop(), CoashManageMainView::kSearchHidden);
    EXPECT_EQ(view->searchStrip->y(), int(view->topViewHeight) - 40);
    EXPECT_TRUE(log.contains(QStringLiteral("向上滚动")));
    // A slow drag released at rest leaves the strip hidden; only the quick downward flick brings
    // it back to topViewHeight.
    drag(table(workspace), 150, 300, 500); // slow, let go at rest
    EXPECT_EQ(view->searchStripTop(), CoashManageMainView::kSearchHidden);
    drag(table(workspace), 150, 300, 0);
    EXPECT_EQ(view->searchStripTop(), CoashManageMainView::kSearchShown);
    EXPECT_EQ(view->searchStrip->y(), int(view->topViewHeight));
    EXPECT_TRUE(log.contains(QStringLiteral("向下滚动")));
}

TEST_F(Workspace, onlyGroupManagementAndAMoveReloadTheGroupsOnReturn)
{
    CoashManageViewController* workspace = openWorkspace();
    // When the workspace is already on top, a blank controller is pushed first, so the pop is
    // always a real return to it.
    const auto comeBack = [&] {
        if (top() == workspace) {
            navigation()->pushViewController(new ViewController, false);
        }
        navigation()->popToViewController(workspace, false);
        QTest::qWait(50);
        settle();
    };
    int loads = backend().countTo(groupsPath());
    for (quint64 tool : {0, 1, 2}) {
        SCOPED_TRACE(tool);
        workspace->topItemsClicked_CoashManage(tool);
        advance(600);
        if (tool == 2) {
            auto* registration = qobject_cast<RegisterViewController*>(top());
            ASSERT_NE(registration, nullptr);
            // Tool 2 is expected to open registration in its not-logged-in mode.
            EXPECT_TRUE(registration->isNotLogin());
        }
        comeBack();
        EXPECT_EQ(backend().countTo(groupsPath()), loads);
    }
    // Group management lists the groups itself; the workspace reloads once it closes.
    backend().replace(path(BackendPath::CoachGroup_UpdateSort), StubReply::envelope(0));
    workspace->topItemsClicked_CoashManage(3);
    advance(600);
    settle();
    auto* groups = qobject_cast<SectionsManageViewController*>(navigation()->presentedViewController());
    ASSERT_NE(groups, nullptr);
    // Opening group management loads the groups once by itself.
    EXPECT_EQ(backend().countTo(groupsPath()), ++loads);
    groups->rightBtnClicked(nullptr);
    // Its confirm is followed by one more load.
    ASSERT_TRUE(waitFor([&] { return backend().countTo(groupsPath()) == loads + 1; }));
    ++loads;
    advance(600);
    settle();
    EXPECT_EQ(navigation()->presentedViewController(), nullptr);
    comeBack();
    EXPECT_EQ(backend().countTo(groupsPath()), loads);

    toggle(workspace, 0);
    longPress(row(table(workspace), 0, 0));
    ActionSheet::lastSheet()->clickButtonAtIndex(1);
    advance(600);
    ASSERT_STREQ(top()->metaObject()->className(), "MoveSectionViewController");
    settle();
    comeBack();
    // Returning from the move screen counts its own list load and then the workspace's reload.
    EXPECT_EQ(backend().countTo(groupsPath()), loads + 2); // the move screen's own list, then the reload
}

// A client's page -----------------------------------------------------------------

class ClientPage : public Workspace {
protected:
    static QString recordsPath() { return NetworkURLManager::getUserTestHistoryListURL().path(); }
    static QString profilePath() { return NetworkURLManager::getUserInfoURL().path(); }
    static QString girthsPath() { return NetworkURLManager::getAllLinesDataURL().path(); }

    void SetUp() override
    {
        Workspace::SetUp();
        // Every page opened during these tests is captured by m_screens instead of being shown.
        m_screens = std::make_shared<RecordingAccountScreens>();
        ScreenSeams::setAccount(m_screens);
    }
    // Scripts the three reads a client's page needs, each answering with success.
    void serveAll()
    {
        backend().replace(recordsPath(), StubReply::envelope(0, QJsonArray{}));
        backend().replace(profilePath(), StubReply::envelope(0, client(201, QStringLiteral("客户201"))));
        backend().replace(girthsPath(), StubReply::envelope(0, QJsonArray{}));
    }
    void openFirstClient(CoashManageViewController* workspace)
    {
        // QPointer watches the workspace, which some failures close; the wait ends when it is gone
        // or no loading view remains on it.
        QPointer<CoashManageViewController> alive(workspace);
        if (!workspace->isOpen(0))
            toggle(workspace, 0);
        UserAccountManageCell* cell = row(table(workspace), 0, 0);
        ASSERT_NE(cell, nullptr);
        // The tap goes through the window at (100, 30) inside the first cell.
        tapThroughWindow(cell, QPoint(100, 30));
        QTest::qWait(50);
        ASSERT_TRUE(waitFor([&] { return !alive || ViewTags::viewWithTag(alive, LoadingView::kTag) == nullptr; }));
        QTest::qWait(50);
    }
    std::shared_ptr<RecordingAccountScreens> m_screens;
};

TEST_F(ClientPage, threeReadsThenThePageWithTheClientsDataAndName)
{
    CoashManageViewController* workspace = openWorkspace();
    serveAll();
    openFirstClient(workspace);
    ASSERT_EQ(m_screens->opened.size(), 1);
    const ProfilePageInput& input = m_screens->opened.first();
    EXPECT_EQ(input.userID, QStringLiteral("201"));
    EXPECT_EQ(input.titleName, QStringLiteral("客户201"));
    // The recorded input carries the client's id, name, first read's status and the line data.
    EXPECT_EQ(input.dataDict.value(QStringLiteral("status")).toInt(), 0);
    EXPECT_TRUE(input.dataLineDict.contains(QStringLiteral("data")));
    EXPECT_EQ(top()->objectName(), QStringLiteral("profilePage"));
    EXPECT_EQ(backend().requestsTo(recordsPath()).first().queryValue(QStringLiteral("userid")), QStringLiteral("201"));
}

TEST_F(ClientPage, aSearchResultPressedThroughTheWindowOpensThatClientsPage)
{
    CoashManageViewController* workspace = openWorkspace();
    serveAll();
    // This time the strip is tapped through the window instead of having its recognizer triggered.
    tapThroughWindow(workspace->getMainView()->searchStrip);
    advance(400);
    SearchUserSubView* search = workspace->getSearchView();
    ASSERT_TRUE(search && search->isVisible());
    typeInto(search->searchTextField, QStringLiteral("客户302"));
    ASSERT_EQ(search->results().size(), 1);
    tapThroughWindow(row(search->searchResultTableView, 0, 0), QPoint(100, 30));
    ASSERT_TRUE(waitFor([&] { return m_screens->opened.size() == 1; }));
    EXPECT_EQ(backend().requestsTo(recordsPath()).first().queryValue(QStringLiteral("userid")), QStringLiteral("302"));
}

TEST_F(ClientPage, anExpiredSessionOnTheFirstReadRepeatsItForTheSameClient)
{
    CoashManageViewController* workspace = openWorkspace();
    serveAll();
    int reads = 0;
    // Only the first records read answers status 3. The test expects one login, then a repeated
    // read for the same client 201.
    backend().replace(recordsPath(), [&](const RecordedRequest&) {
        return ++reads == 1 ? StubReply::envelope(3) : StubReply::envelope(0, QJsonArray{});
    });
    openFirstClient(workspace);
    ASSERT_TRUE(waitFor([&] { return m_screens->opened.size() == 1; }));
    EXPECT_EQ(backend().countTo(loginPath()), 1);
    EXPECT_EQ(backend().requestsTo(recordsPath()).last().queryValue(QStringLiteral("userid")), QStringLiteral("201"));
}

TEST_F(ClientPage, aClientWhoseAccountIsGoneIsForgottenAndTheWorkspaceCloses)
{
    Session::instance()->setSelectedUserIdArr({QStringLiteral("201"), QStringLiteral("202")});
    CoashManageViewController* workspace = openWorkspace();
    serveAll();
    // Status 1 with error 1002 from the profile read counts as a closed account.
    backend().replace(profilePath(), StubReply::json({{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1002}}));
    openFirstClient(workspace);
    settle();
    // The closed account's id leaves the session and storage, the workspace closes back to the
    // main screen, and no page opens.
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("账户：客户201 已经注销！")});
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), QStringList{QStringLiteral("202")});
    EXPECT_EQ(storedSelection(), QStringList{QStringLiteral("202")});
    EXPECT_EQ(top(), mainScreen());
    EXPECT_TRUE(m_screens->opened.isEmpty());
}

TEST_F(ClientPage, anyOtherFailureAtAnyReadShowsItsTextAndOpensNothing)
{
    CoashManageViewController* workspace = openWorkspace();
    const QString network = QStringLiteral("网络请求失败，请检查您的网络设置！");
    for (const QString& failing : {recordsPath(), profilePath(), girthsPath()}) {
        for (bool transport : {false, true}) {
            SCOPED_TRACE(failing.toStdString() + (transport ? " transport" : " status"));
            // Scripts are cleared for each case, and the group list is rescripted so the workspace
            // still loads.
            backend().clearScripts();
            backend().replace(groupsPath(), StubReply::envelope(0, threeGroups()));
            // Status 3 is handled on the first read only: elsewhere it is an error like any other.
            const int status = failing == recordsPath() ? 2 : 3;
            for (const QString& read : {recordsPath(), profilePath(), girthsPath()}) {
                if (read != failing)
                    continue;
                backend().replace(read, transport ? StubReply::dropConnection()
                                             : StubReply::envelope(status, QJsonValue::Undefined, QStringLiteral("服务器忙")));
            }
            // Reads before the failing one are scripted to succeed, so the failure is reached at
            // the intended read.
            if (failing != recordsPath())
                backend().replace(recordsPath(), StubReply::envelope(0, QJsonArray{}));
            if (failing == girthsPath())
                backend().replace(profilePath(), StubReply::envelope(0, client(201, QStringLiteral("客户201"))));
            openFirstClient(workspace);
            ASSERT_TRUE(waitFor([] { return !alertMessages().isEmpty(); }));
            EXPECT_EQ(alertMessages(), QStringList{transport ? network : QStringLiteral("服务器忙")});
            EXPECT_EQ(top(), workspace);
            dismissAlerts();
        }
    }
    // No page opened and no login happened in any of the six failing cases.
    EXPECT_TRUE(m_screens->opened.isEmpty());
    EXPECT_EQ(backend().countTo(loginPath()), 0);
}

} // namespace

namespace {

// The 3.5-inch screen: the same workspace in less height.
class ShortScreenWorkspace : public CoachLaunch {
protected:
    void SetUp() override
    {
        // The height is set before launch, so the layout is built for the short screen.
        ASSERT_TRUE(DeviceScreen::setHeight(DeviceScreen::kShortHeight));
        CoachLaunch::SetUp();
        launchAs(true);
    }
    void TearDown() override
    {
        CoachLaunch::TearDown();
        // Restores the tall height after the base teardown, for the tests that follow.
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
};

TEST_F(ShortScreenWorkspace, theListFillsWhatIsLeftBelowTheStrips)
{
    CoashManageViewController* workspace = openWorkspace();
    toggle(workspace, 0);
    TableView* list = table(workspace);
    // The list runs from the bottom of the strips down to the main view's bottom edge.
    EXPECT_EQ(list->geometry().bottom() + 1, workspace->getMainView()->height());
    EXPECT_EQ(list->y(), int(workspace->getMainView()->topViewHeight) + CoashManageMainView::kSearchStripHeight);
    saveScreenshot(QStringLiteral("coach_workspace_open_480"));
    longPress(row(list, 0, 2));
    saveScreenshot(QStringLiteral("coach_sheet_480"));
    // Index 3 is the sheet's cancel button, which closes it before the search overlay opens.
    ActionSheet::lastSheet()->clickButtonAtIndex(3);
    GestureRecognizer::recognizersOf(workspace->getMainView()->searchStrip).first()->trigger();
    advance(400);
    typeInto(workspace->getSearchView()->searchTextField, QStringLiteral("客户2"));
    EXPECT_EQ(workspace->getSearchView()->results().size(), 5);
    saveScreenshot(QStringLiteral("coach_search_480"));
}

} // namespace
