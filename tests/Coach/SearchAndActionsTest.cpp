/*
 * Exercises the client search overlay of the coach workspace and the action sheet opened by a long
 * press on a client row. ClientSearch builds the workspace from two named groups and opens the
 * overlay by triggering the search strip's first gesture recognizer. It reads results as user ids,
 * in order. The tests cover the matching rules, keyboard focus, and tick marks that write into the
 * workspace's page selection under its ten-client limit. ClientActions adds the remark, delete and
 * move paths. Its tests check the sheet's buttons and colours from both origins, remark editing,
 * deletion with its confirm alert, and that double presses send a single request.
 */
#include "CoachFixture.h"

#include "Coach/ModifyRemarkViewController.h"
#include "Coach/MoveSectionViewController.h"
#include "PublicClasses/State/Session.h"
#include "platform/PlatformClock.h"
#include "platform/ProgressHud.h"

namespace {

// Each test launches with launchAs(true) before building its workspace.
class ClientSearch : public CoachLaunch {
protected:
    void SetUp() override
    {
        CoachLaunch::SetUp();
        launchAs(true);
    }
    // 默认分组: 王芳 (remark 王姐), 李强, Mike; 减脂班: 陈浩 (remark 陈总), 王强.
    static QJsonArray namedGroups()
    {
        // Group ids 1 and 2 hold clients 201 to 203 and 301 to 302. Result order in the tests
        // follows this group and client order.
        return {group(1, QStringLiteral("默认分组"),
                      {client(201, QStringLiteral("王芳"), QStringLiteral("王姐")), client(202, QStringLiteral("李强")),
                       client(203, QStringLiteral("Mike"))}),
                group(2, QStringLiteral("减脂班"),
                      {client(301, QStringLiteral("陈浩"), QStringLiteral("陈总")), client(302, QStringLiteral("王强"))})};
    }
    // The recognizer is triggered directly instead of tapping the strip. The 400 ms advance lets
    // the overlay appear. The returned view may be null, so callers assert it.
    SearchUserSubView* openSearch(CoashManageViewController* workspace)
    {
        GestureRecognizer::recognizersOf(workspace->getMainView()->searchStrip).first()->trigger();
        advance(400);
        return workspace->getSearchView();
    }
    // Ids come back in result order, so comparisons also check the order.
    static QStringList found(SearchUserSubView* search)
    {
        QStringList ids;
        for (const UserInfoDetailModel& client : search->results())
            ids.append(client.user_id());
        return ids;
    }
    static void type(SearchUserSubView* search, const QString& text)
    {
        typeInto(search->searchTextField, text);
    }
};

TEST_F(ClientSearch, findsTheRemarkOrElseTheNameExactlyAsTyped)
{
    CoashManageViewController* workspace = openWorkspace(namedGroups());
    SearchUserSubView* search = openSearch(workspace);
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    EXPECT_FALSE(search->deleteBtn->isVisible());
    struct Case {
        const char* query;
        QStringList ids;
    };
    // Matching is by substring and is case sensitive, so "Mi" finds Mike and "mi" finds nothing. A
    // client with a remark is matched on the remark alone. For example, 王 finds 201 through 王姐 and
    // 302 through 王强, and 芳 finds nothing.
    const Case cases[] = {
        {"王", {QStringLiteral("201"), QStringLiteral("302")}}, // the remark 王姐, the name 王强
        {"芳", {}},                                              // 王芳's name hides behind her remark
        {"强", {QStringLiteral("202"), QStringLiteral("302")}},
        {"Mi", {QStringLiteral("203")}},
        {"mi", {}},
        {"陈总", {QStringLiteral("301")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // The field is cleared first, so each query is typed on its own rather than appended.
        search->searchTextField->clear();
        type(search, QString::fromUtf8(c.query));
        EXPECT_EQ(found(search), c.ids);
        // The results table shows one row per result.
        EXPECT_EQ(search->searchResultTableView->numberOfRowsInSection(0), c.ids.size());
    }
    // The last query is still in the field, so the clear button stays visible.
    EXPECT_TRUE(search->deleteBtn->isVisible());
    saveScreenshot(QStringLiteral("coach_search"));

    // The clear button empties the field and the results.
    QTest::mouseClick(search->deleteBtn, Qt::LeftButton);
    EXPECT_TRUE(search->searchTextField->text().isEmpty());
    EXPECT_TRUE(found(search).isEmpty());
    EXPECT_FALSE(search->deleteBtn->isVisible());
    // Deleting the last character by hand hides it too.
    type(search, QStringLiteral("王"));
    EXPECT_TRUE(search->deleteBtn->isVisible());
    QTest::keyClick(search->searchTextField, Qt::Key_Backspace);
    EXPECT_FALSE(search->deleteBtn->isVisible());
    EXPECT_TRUE(found(search).isEmpty());

    // Reopened with a query in the field: fresh results from the reloaded groups.
    type(search, QStringLiteral("王"));
    QTest::mouseClick(search->cancelBtn, Qt::LeftButton);
    advance(400);
    EXPECT_FALSE(search->isVisible());
    // QJsonArray and QJsonObject are value types, so the edited users array and group object must
    // be written back into changed. Client 204 王五 is added to the first group.
    QJsonArray changed = namedGroups();
    QJsonObject first = changed[0].toObject();
    QJsonArray users = first.value(QStringLiteral("users")).toArray();
    users.append(client(204, QStringLiteral("王五")));
    first.insert(QStringLiteral("users"), users);
    changed[0] = first;
    backend().replace(groupsPath(), StubReply::envelope(0, changed));
    workspace->getData();
    settle();
    search = openSearch(workspace);
    // 204 sits between 201 and 302 because it was appended to the first group.
    EXPECT_EQ(found(search), (QStringList{QStringLiteral("201"), QStringLiteral("204"), QStringLiteral("302")}));
}

TEST_F(ClientSearch, theQueryFieldTakesTheKeysAsTheOverlayOpensEachTime)
{
    CoashManageViewController* workspace = openWorkspace(namedGroups());
    for (const char* query : {"Mi", "Mike"}) {
        SCOPED_TRACE(query);
        SearchUserSubView* search = openSearch(workspace);
        ASSERT_NE(search, nullptr);
        // Focus must reach the field each time the overlay opens, not only the first time.
        ASSERT_EQ(QApplication::focusWidget(), search->searchTextField);
        // Keys typed at the window reach the field without a tap on it first.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(query));
        EXPECT_EQ(search->searchTextField->text(), QString::fromUtf8(query));
        EXPECT_EQ(found(search).size(), 1);
        // The field is cleared before cancelling, and focus is expected to leave it once the
        // overlay closes.
        search->searchTextField->clear();
        QTest::mouseClick(search->cancelBtn, Qt::LeftButton);
        advance(400);
        EXPECT_FALSE(search->searchTextField->hasFocus());
    }
}

TEST_F(ClientSearch, ticksChangeThePageSelectionItselfWithinTheLimitAndShowInTheWorkspace)
{
    CoashManageViewController* workspace = openWorkspace(namedGroups());
    SearchUserSubView* search = openSearch(workspace);
    // 王 gives [201, 302]. Ticking row 1 adds 302 to the page selection, and the marks list holds
    // one 0 or 1 per result.
    type(search, QStringLiteral("王"));
    tick(row(search->searchResultTableView, 0, 1)); // 王强
    EXPECT_EQ(workspace->pageSelection(), QStringList{QStringLiteral("302")});
    EXPECT_EQ(search->marks(), (QList<int>{0, 1}));
    QTest::mouseClick(search->cancelBtn, Qt::LeftButton);
    advance(400);
    // After the overlay closes, the second group counts 1 of 2 picked, and its row 1 is marked
    // "1".
    EXPECT_EQ(countOf(workspace, 1), QStringLiteral("1/2"));
    EXPECT_EQ(workspace->marks().value(1).value(1), QStringLiteral("1"));
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), QStringList()); // saved only by "确认"

    // With ten picked (the page keeps ids a load pruned), a tick only shows the tip.
    navigation()->popToRootViewControllerAnimated(false);
    // Ids 900 to 909 are in no group. The page selection still holds all ten, so it is full.
    QStringList ten;
    for (int id = 900; id < 910; ++id)
        ten.append(QString::number(id));
    Session::instance()->setSelectedUserIdArr(ten);
    workspace = openWorkspace(namedGroups());
    ASSERT_EQ(workspace->pageSelection().size(), 10);
    search = openSearch(workspace);
    EXPECT_EQ(search->searchTextField->text(), QString()); // a new workspace, a new overlay
    type(search, QStringLiteral("王"));
    // The refused tick shows the limit tip and changes neither the selection nor the marks.
    tick(row(search->searchResultTableView, 0, 0));
    EXPECT_EQ(ProgressHud::shared()->text(), QStringLiteral("首页展示用户已达上限！"));
    EXPECT_EQ(workspace->pageSelection(), ten);
    EXPECT_EQ(search->marks(), (QList<int>{0, 0}));
}

TEST_F(ClientSearch, everyResultHasItsMarkBeyondAThousand)
{
    // The one picked id is 2001. The assertions expect it to be the last of the 1001 clients, and
    // the only one marked.
    Session::instance()->setSelectedUserIdArr({QStringLiteral("2001")});
    CoashManageViewController* workspace = openWorkspace({group(1, QStringLiteral("默认分组"), clients(1001, 1001))});
    SearchUserSubView* search = openSearch(workspace);
    type(search, QStringLiteral("客户"));
    ASSERT_EQ(search->results().size(), 1001);
    ASSERT_EQ(search->marks().size(), 1001);
    EXPECT_EQ(search->marks().last(), 1);
    EXPECT_EQ(search->marks().count(1), 1);
    TableView* results = search->searchResultTableView;
    // Scrolling to the bottom makes a cell for row 1000 exist.
    results->setContentOffset(QPoint(0, results->contentSize().height()));
    UserAccountManageCell* last = row(results, 0, 1000);
    ASSERT_NE(last, nullptr);
    // The check button carries the row index 1000, past any smaller limit.
    EXPECT_EQ(UserAccountManageCell::carriedRow(last->checkButton()), 1000);
    // Unticking removes 2001, which leaves the page selection empty.
    tick(last);
    EXPECT_EQ(search->marks().last(), 0);
    EXPECT_TRUE(workspace->pageSelection().isEmpty());
}

// The client actions ---------------------------------------------------------------

class ClientActions : public ClientSearch {
protected:
    static QString remarkPath() { return path(BackendPath::Coach_UpdateRemark); }
    static QString deletePath() { return path(BackendPath::CoachGroup_DeleteUserMapping); }
    static QString movePath() { return path(BackendPath::CoachGroup_ChangeCoachGroup); }
};

TEST_F(ClientActions, theSheetIsTheSameFromBothOriginsWithItsColours)
{
    CoashManageViewController* workspace = openWorkspace(namedGroups());
    // The first group is opened so that its rows can be long-pressed.
    toggle(workspace, 0);
    longPress(row(table(workspace), 0, 1));
    ActionSheet* sheet = ActionSheet::lastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->buttonTitles(), (QStringList{QStringLiteral("修改备注"), QStringLiteral("移动分组"),
                                                  QStringLiteral("删除客户"), QStringLiteral("取消")}));
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    // The sheet has no title, and from the workspace it does not carry the overlay's tag.
    EXPECT_TRUE(sheet->title().isNull());
    EXPECT_NE(sheet->tag(), CoashManageViewController::kSearchSheetTag);
    // Maps each of three colour values found in a button's style sheet to the index of the button
    // expected to carry it: both edit buttons 0, delete 2, cancel 3. Any other style gives -1.
    const auto colourOf = [](QPushButton* button) {
        return button->styleSheet().contains(QStringLiteral("color: #75b826;")) ? 0
             : button->styleSheet().contains(QStringLiteral("color: #979797;")) ? 3
             : button->styleSheet().contains(QStringLiteral("color: #f97b56;")) ? 2
                                                                                : -1;
    };
    EXPECT_EQ(colourOf(sheet->buttonAtIndex(0)), 0);
    EXPECT_EQ(colourOf(sheet->buttonAtIndex(1)), 0);
    EXPECT_EQ(colourOf(sheet->buttonAtIndex(2)), 2);
    EXPECT_EQ(colourOf(sheet->buttonAtIndex(3)), 3);
    saveScreenshot(QStringLiteral("coach_sheet"));
    // Cancelling closes the sheet without any alert.
    sheet->clickButtonAtIndex(3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(alertMessages().isEmpty());

    SearchUserSubView* search = openSearch(workspace);
    // 强 gives [202, 302], so row 1 is 302, and the sheet opened from the overlay carries
    // kSearchSheetTag.
    type(search, QStringLiteral("强"));
    longPress(row(search->searchResultTableView, 0, 1));
    sheet = ActionSheet::lastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->tag(), CoashManageViewController::kSearchSheetTag);
    EXPECT_EQ(colourOf(sheet->buttonAtIndex(2)), 2);
    // A move from the overlay: the overlay goes, and the move screen marks the result's own group.
    sheet->clickButtonAtIndex(1);
    advance(600);
    EXPECT_FALSE(search->isVisible());
    auto* move = qobject_cast<MoveSectionViewController*>(top());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->userId(), QStringLiteral("302"));
    // Highlight index 1 is 302's own group, the second one.
    EXPECT_EQ(move->getHighLightIndex(), 1);
}

TEST_F(ClientActions, aRemarkIsEditedSentAndTheGroupsReload)
{
    CoashManageViewController* workspace = openWorkspace(namedGroups());
    toggle(workspace, 0);
    // Row 0 is 王芳, so the editor opens filled with her remark 王姐.
    longPress(row(table(workspace), 0, 0));
    ActionSheet::lastSheet()->clickButtonAtIndex(0);
    advance(600);
    ModifyRemarkViewController* editor = workspace->getRemarkEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(titleOf(editor), QStringLiteral("修改备注"));
    EXPECT_EQ(editor->getMainView()->nameTextField->text(), QStringLiteral("王姐"));
    saveScreenshot(QStringLiteral("coach_editor"));

    backend().replace(remarkPath(), StubReply::envelope(0));
    const int loads = backend().countTo(groupsPath());
    // Sixty characters are expected in the request uncut.
    const QString longRemark = QString(60, QChar(u'好'));
    editor->getMainView()->nameTextField->setText(longRemark);
    tapThroughWindow(child<QPushButton>(editor, QStringLiteral("rightBtn")));
    ASSERT_TRUE(backend().waitForRequestsTo(remarkPath(), 1));
    settle();
    const RecordedRequest sent = backend().requestsTo(remarkPath()).first();
    EXPECT_EQ(sent.formValue(QStringLiteral("customerId")), QStringLiteral("201"));
    EXPECT_EQ(sent.formValue(QStringLiteral("content")), longRemark);
    // A successful remark triggers exactly one extra group load and closes the editor.
    EXPECT_EQ(backend().countTo(groupsPath()), loads + 1);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(top(), workspace);

    // The same editor serves the next remark, filled with that client's name.
    longPress(row(table(workspace), 0, 1));
    ActionSheet::lastSheet()->clickButtonAtIndex(0);
    advance(600);
    // The workspace hands back the same editor instance. 李强 has no remark, so it is filled with
    // his name.
    EXPECT_EQ(workspace->getRemarkEditor(), editor);
    EXPECT_EQ(editor->getMainView()->nameTextField->text(), QStringLiteral("李强"));
}

TEST_F(ClientActions, aDoublePressOnTheRemarkConfirmSendsOnceAndReloadsOnce)
{
    CoashManageViewController* workspace = openWorkspace(namedGroups());
    toggle(workspace, 0);
    backend().replace(remarkPath(), StubReply::envelope(0));
    // Real animation timing keeps the editor on screen while it slides down, so the second press
    // can still hit 确定.
    PlatformClock::instance().setAnimationsInstant(false);
    longPress(row(table(workspace), 0, 0));
    ActionSheet::lastSheet()->clickButtonAtIndex(0);
    advance(600);
    ModifyRemarkViewController* editor = workspace->getRemarkEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    QPushButton* confirm = child<QPushButton>(editor, QStringLiteral("rightBtn"));
    const QPoint at = confirm->mapTo(window(), confirm->rect().center());
    const int loads = backend().countTo(groupsPath());
    // As a person's double click meets a quick backend: the second press
    // comes once the answer is in, while the editor slides down.
    tapThroughWindow(confirm);
    ASSERT_TRUE(backend().waitForRequestsTo(remarkPath(), 1));
    waitUntilAnswered();
    // The second press is meaningful only while the editor is still showing.
    ASSERT_TRUE(editor->isVisible());
    tapWindowPoint(window(), at);
    waitUntilAnswered();
    advance(600);
    // One remark request and one reload are expected despite the two presses.
    EXPECT_EQ(backend().countTo(remarkPath()), 1);
    EXPECT_EQ(backend().countTo(groupsPath()), loads + 1);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(top(), workspace);
}

TEST_F(ClientActions, deletingAskedAndConfirmedTakesTheClientOffTheHomePagerAtOnce)
{
    // Both picked ids are in the groups; row 1 of the first group is 202.
    Session::instance()->setSelectedUserIdArr({QStringLiteral("202"), QStringLiteral("301")});
    CoashManageViewController* workspace = openWorkspace(namedGroups());
    toggle(workspace, 0);
    longPress(row(table(workspace), 0, 1));
    ActionSheet::lastSheet()->clickButtonAtIndex(2);
    // The delete first asks through an alert with a cancel button and a delete button. Cancelling
    // sends nothing within the 50 ms wait.
    ASSERT_EQ(alertMessages(), QStringList{QStringLiteral("将与客户中断管理关系，清除手机中该客户的所有记录。")});
    EXPECT_EQ(AlertView::lastAlert()->buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("删除")}));
    AlertView::lastAlert()->clickButtonAtIndex(0);
    QTest::qWait(50);
    EXPECT_EQ(backend().countTo(deletePath()), 0);

    // A refused delete shows the server's message and keeps both picked ids.
    backend().replace(deletePath(), StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("该用户不是您的客户！")));
    longPress(row(table(workspace), 0, 1));
    ActionSheet::lastSheet()->clickButtonAtIndex(2);
    AlertView::lastAlert()->clickButtonAtIndex(1);
    settle();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("该用户不是您的客户！")});
    EXPECT_EQ(Session::instance()->selectedUserIdArr().size(), 2);
    dismissAlerts();

    // After success, 202 leaves the session and the stored selection at once, and the groups
    // reload once. Its local detail record is still expected to be found.
    backend().replace(deletePath(), StubReply::envelope(0));
    const int loads = backend().countTo(groupsPath());
    longPress(row(table(workspace), 0, 1));
    ActionSheet::lastSheet()->clickButtonAtIndex(2);
    AlertView::lastAlert()->clickButtonAtIndex(1);
    settle();
    EXPECT_EQ(backend().requestsTo(deletePath()).last().formValue(QStringLiteral("customerId")), QStringLiteral("202"));
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), QStringList{QStringLiteral("301")});
    EXPECT_EQ(storedSelection(), QStringList{QStringLiteral("301")});
    EXPECT_EQ(backend().countTo(groupsPath()), loads + 1);
    EXPECT_TRUE(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("202")).has_value());
}

// 删除 lies over the client list: pressed twice quickly it deletes once, and
// the second press opens no client's page beneath it.
TEST_F(ClientActions, aDoublePressOnDeleteDeletesOnceAndOpensNothingBeneath)
{
    CoashManageViewController* workspace = openWorkspace(namedGroups());
    toggle(workspace, 0);
    backend().replace(deletePath(), StubReply::envelope(0));
    // The second press follows the first after 0, 100 or 300 ms.
    for (qint64 gap : {0, 100, 300}) {
        SCOPED_TRACE(gap);
        backend().clearRequests();
        longPress(row(table(workspace), 0, 0));
        ASSERT_NE(ActionSheet::lastSheet(), nullptr);
        ActionSheet::lastSheet()->clickButtonAtIndex(2);
        // The alert's second button is expected to be the delete button.
        QPushButton* remove = child<QPushButton>(AlertView::lastAlert(), QStringLiteral("alertButton1"));
        ASSERT_NE(remove, nullptr);
        ASSERT_EQ(remove->text(), QStringLiteral("删除"));
        // The point is taken before the alert goes, so the second press lands on whatever lies
        // beneath it afterwards.
        const QPoint at = remove->mapTo(window(), remove->rect().center());
        // As with a quick backend: the delete is answered before the second press.
        doubleTapThroughWindow(remove, gap, [&] {
            ASSERT_TRUE(backend().waitForRequestsTo(deletePath(), 1));
            settle();
        });
        settle();
        advance(600);
        // By then the point lies over the workspace's table. No alert is shown, and the workspace
        // stays on top, so no client page was opened.
        EXPECT_TRUE(table(workspace)->isAncestorOf(window()->childAt(at)));
        EXPECT_EQ(backend().countTo(deletePath()), 1);
        EXPECT_TRUE(alertMessages().isEmpty());
        EXPECT_EQ(top(), workspace);
    }
}

} // namespace
