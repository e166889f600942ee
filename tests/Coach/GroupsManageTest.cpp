/*
 * Exercises the coach's group-management screen, opened as tool 3 of the workspace: the list in
 * editing mode, row dragging, the order post, adding, renaming and deleting groups, and the
 * notices and alerts each reply leads to. GroupsScreen's SetUp launches as a coach and opens the
 * workspace with five groups; openGroups then presents the screen with a fresh fetch. Helpers read
 * names both as the rows show them and as the controller holds them, and drive the table with real
 * mouse events. GroupsByFinger adds taps that go through the window, so they land on whatever lies
 * on top at that point. Stub answers are set per path: replace sets one answer, on queues them in
 * order.
 */
#include "CoachFixture.h"

#include "Coach/ModifyRemarkViewController.h"
#include "Coach/SectionsManageViewController.h"
#include "PublicClasses/State/Session.h"
#include "platform/ImageView.h"
#include "platform/PlatformClock.h"
#include "platform/ProgressHud.h"

#include <QMouseEvent>

namespace {

// The network alert several cases expect, shared so its wording is kept in one place.
const QString kNetworkAlert = QStringLiteral("网络请求失败，请检查您的网络设置！");

class GroupsScreen : public CoachLaunch {
protected:
    static QString sortPath() { return path(BackendPath::CoachGroup_UpdateSort); }
    static QString addPath() { return path(BackendPath::CoachGroup_Add); }
    static QString renamePath() { return path(BackendPath::CoachGroup_UpdateCoachGroupName); }
    static QString deletePath() { return path(BackendPath::CoachGroup_Delete); }

    // 默认分组 and 减脂班 with clients, then three empty groups; ids 1 to 5.
    static QJsonArray fiveGroups()
    {
        // Ids 1 to 5; the default group holds clients 201 and 202, 减脂班 holds 301, the other three
        // are empty, which decides whether a delete asks first.
        return {group(1, QStringLiteral("默认分组"), clients(201, 2)), group(2, QStringLiteral("减脂班"), clients(301, 1)),
                group(3, QStringLiteral("增肌班"), {}), group(4, QStringLiteral("瑜伽班"), {}),
                group(5, QStringLiteral("跑步团"), {})};
    }

    void SetUp() override
    {
        // The base setup runs first, then every test starts on the workspace with the five groups.
        CoachLaunch::SetUp();
        launchAs(true);
        workspace = openWorkspace(fiveGroups());
    }

    // Tool 3 of the workspace, its list answered.
    SectionsManageViewController* openGroups(const QJsonArray& groups = fiveGroups())
    {
        backend().replace(groupsPath(), StubReply::envelope(0, groups));
        // Counted before the tap, so the wait is for one new fetch and not one made earlier.
        const int before = backend().countTo(groupsPath());
        workspace->topItemsClicked_CoashManage(3);
        advance(600);
        EXPECT_TRUE(backend().waitForRequestsTo(groupsPath(), before + 1));
        settle();
        // The screen is presented, not pushed, so it is found as the navigation's presented
        // controller.
        auto* screen = qobject_cast<SectionsManageViewController*>(navigation()->presentedViewController());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    static TableView* list(SectionsManageViewController* screen) { return child<TableView>(screen, QStringLiteral("sectionsTableView")); }
    static QLabel* nameLabel(SectionsManageViewController* screen, int r)
    {
        TableViewCell* cell = list(screen)->cellForRowAtIndexPath({0, r});
        // nullptr when the row has no cell.
        return cell ? child<QLabel>(cell, QStringLiteral("groupName")) : nullptr;
    }
    // The names as the rows show them, top to bottom.
    static QStringList shown(SectionsManageViewController* screen)
    {
        // A row without a cell gives an empty string, so a row that failed to show makes shown
        // differ from held.
        QStringList names;
        for (int r = 0; r < list(screen)->numberOfRowsInSection(0); ++r) {
            QLabel* label = nameLabel(screen, r);
            names.append(label ? label->text() : QString());
        }
        return names;
    }
    static QStringList held(SectionsManageViewController* screen)
    {
        QStringList names;
        // The controller's model order, which shown is compared with after each drag.
        for (const auto& entry : screen->groups())
            names.append(entry.groupname);
        return names;
    }
    // Drags a row by its handle, as a finger would, by whole rows.
    static void drag(SectionsManageViewController* screen, int from, int to)
    {
        // For example drag(screen, 2, 4) travels 2 × kRowHeight down; a negative count travels up.
        TableView* table = list(screen);
        QWidget* handle = table->cellForRowAtIndexPath({0, from})->reorderControl();
        ASSERT_NE(handle, nullptr);
        ASSERT_TRUE(handle->isVisible());
        const QPoint start = handle->mapTo(table, handle->rect().center());
        const int travel = (to - from) * SectionsManageViewController::kRowHeight;
        const QPoint grip = handle->rect().center();
        // The press goes to the handle at its own centre; the moves and release go to the table in
        // table coordinates, as the table follows the drag.
        QMouseEvent press(QEvent::MouseButtonPress, grip, handle->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &press);
        // Four moves of a quarter of the travel each, then the release at the full travel.
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = start + QPoint(0, travel * step / 4);
            QMouseEvent move(QEvent::MouseMove, at, table->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(table, &move);
        }
        const QPoint end = start + QPoint(0, travel);
        QMouseEvent release(QEvent::MouseButtonRelease, end, table->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(table, &release);
    }
    void tapDone(SectionsManageViewController* screen)
    {
        QTest::mouseClick(child<QPushButton>(screen, QStringLiteral("rightBtn")), Qt::LeftButton);
    }
    // Opens the add panel, types and confirms.
    void addGroup(SectionsManageViewController* screen, const QString& name)
    {
        // Opens the panel with the bar's topView, waits 400 ms for it to come in, types and
        // confirms.
        SectionsManageMainView* view = screen->getMainView();
        tapThroughWindow(view->topView);
        advance(400);
        typeInto(view->sectionNameTf, name);
        tapThroughWindow(view->panelConfirmBtn);
        advance(400);
    }
    // Taps a row's name and confirms the editor with the name.
    void rename(SectionsManageViewController* screen, int r, const QString& name)
    {
        // The name label opens the rename editor; its rightBtn confirms.
        tapThroughWindow(nameLabel(screen, r));
        advance(600);
        ModifyRemarkViewController* editor = screen->getRenameEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        editor->getMainView()->nameTextField->setText(name);
        tapThroughWindow(child<QPushButton>(editor, QStringLiteral("rightBtn")));
        advance(600);
    }
    static void tapDelete(SectionsManageViewController* screen, int r)
    {
        // The red control reveals the confirm button, which is then pressed; its caption must read
        // 删除.
        TableViewCell* cell = list(screen)->cellForRowAtIndexPath({0, r});
        ASSERT_NE(cell, nullptr);
        tapThroughWindow(cell->deleteControl());
        QPushButton* confirm = list(screen)->deleteConfirmationButton();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->text(), QStringLiteral("删除"));
        tapThroughWindow(confirm);
    }

    // Set in SetUp; openGroups and later fetches start from it.
    CoashManageViewController* workspace = nullptr;
};

TEST_F(GroupsScreen, editingRowsWithTheAddPanelAndAnOrderPostOfTheRowsAsShownWithTheViewedUsersHeaders)
{
    SectionsManageViewController* screen = openGroups();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(titleOf(screen), QStringLiteral("分组管理"));
    QWidget* back = child<QWidget>(screen, QStringLiteral("leftBtn"));
    // No visible back button: 完成 is the only way out of the screen.
    EXPECT_FALSE(back && back->isVisible());
    EXPECT_EQ(child<QPushButton>(screen, QStringLiteral("rightBtn"))->text(), QStringLiteral("完成"));
    EXPECT_TRUE(list(screen)->isEditing());
    EXPECT_EQ(shown(screen), (QStringList{QStringLiteral("默认分组"), QStringLiteral("减脂班"), QStringLiteral("增肌班"),
                                          QStringLiteral("瑜伽班"), QStringLiteral("跑步团")}));
    // Every visible row shows both its red control and its reorder handle from the start.
    for (TableViewCell* cell : list(screen)->visibleCells()) {
        EXPECT_TRUE(cell->deleteControl() && cell->deleteControl()->isVisible());
        EXPECT_TRUE(cell->reorderControl() && cell->reorderControl()->isVisible());
    }
    SectionsManageMainView* view = screen->getMainView();
    // The panel and its title and button areas, found by tag, are all rounded with radius 3.
    for (QWidget* rounded : {view->addNewSectionView, ViewTags::viewWithTag(view->addNewSectionView, SectionsManageMainView::kPanelTitleTag),
                             ViewTags::viewWithTag(view->addNewSectionView, SectionsManageMainView::kPanelButtonsTag)}) {
        ASSERT_NE(rounded, nullptr);
        EXPECT_EQ(ViewStyle::cornerRadius(rounded), 3);
    }
    // Text left in the field must be cleared when the panel opens again.
    view->sectionNameTf->setText(QStringLiteral("旧的"));
    QTest::mouseClick(view->topView, Qt::LeftButton);
    advance(400);
    EXPECT_TRUE(view->addNewSectionView->isVisible());
    EXPECT_NE(view->dimmingLayer(), nullptr);
    EXPECT_TRUE(view->sectionNameTf->text().isEmpty());
    saveScreenshot(QStringLiteral("coach_groups_editing_add_panel"));
    QTest::mouseClick(view->panelCancelBtn, Qt::LeftButton);
    advance(400);
    EXPECT_FALSE(view->addNewSectionView->isVisible());
    // The red control of row 2 reveals the confirm button; the second tap on the same control
    // follows before the drags.
    QTest::mouseClick(list(screen)->cellForRowAtIndexPath({0, 2})->deleteControl(), Qt::LeftButton);
    saveScreenshot(QStringLiteral("coach_groups_delete_button"));
    ASSERT_NE(list(screen)->deleteConfirmationButton(), nullptr);
    QTest::mouseClick(list(screen)->cellForRowAtIndexPath({0, 2})->deleteControl(), Qt::LeftButton);

    // The default group neither moves nor takes another's place.
    for (const auto& [from, to] : {std::pair{0, 2}, std::pair{3, 0}}) {
        SCOPED_TRACE(from);
        drag(screen, from, to);
        EXPECT_EQ(ProgressHud::shared()->text(), QStringLiteral("默认分组不可移动！"));
        EXPECT_EQ(shown(screen), held(screen));
        EXPECT_EQ(held(screen).first(), QStringLiteral("默认分组"));
    }
    // Row 2, 增肌班 with id 3, goes to row 4; the two rows after it move up one.
    drag(screen, 2, 4);
    const QStringList moved{QStringLiteral("默认分组"), QStringLiteral("减脂班"), QStringLiteral("瑜伽班"),
                            QStringLiteral("跑步团"), QStringLiteral("增肌班")};
    EXPECT_EQ(shown(screen), moved);
    EXPECT_EQ(held(screen), moved);
    EXPECT_EQ(SectionsManageViewController::lastMovedFromRow, 2);
    EXPECT_EQ(SectionsManageViewController::lastMovedToRow, 4);

    // A current member id other than the login id: the order post's userid header must carry it.
    Session::instance()->setCurrentID(QStringLiteral("301"));
    backend().replace(sortPath(), StubReply::envelope(0));
    tapDone(screen);
    ASSERT_TRUE(backend().waitForRequestsTo(sortPath(), 1));
    const RecordedRequest sent = backend().requestsTo(sortPath()).first();
    // Ids in the shown order after the move: 1, 2, 4, 5, 3.
    EXPECT_EQ(sent.formValues(QStringLiteral("groupIds")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("3")}));
    EXPECT_EQ(sent.header("userid"), "301");
    EXPECT_EQ(sent.header("ut"), Session::instance()->token().toUtf8());
    EXPECT_FALSE(sent.header("ut").isEmpty());
    EXPECT_FALSE(sent.header("version").isEmpty());
    EXPECT_TRUE(sent.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
    // Done closes the screen; a saved order shows no alert.
    ASSERT_TRUE(waitFor([&] { return navigation()->presentedViewController() == nullptr; }));
    advance(600);
    settle();
    EXPECT_TRUE(alertMessages().isEmpty());

    // After a failed fetch the list is empty: no field at all.
    backend().replace(groupsPath(), StubReply::dropConnection());
    const int before = backend().countTo(groupsPath());
    workspace->topItemsClicked_CoashManage(3);
    advance(600);
    ASSERT_TRUE(backend().waitForRequestsTo(groupsPath(), before + 1));
    settle();
    dismissAlerts();
    screen = qobject_cast<SectionsManageViewController*>(navigation()->presentedViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(list(screen)->numberOfRowsInSection(0), 0);
    // Done with no rows still posts the order, with an empty form.
    tapDone(screen);
    ASSERT_TRUE(backend().waitForRequestsTo(sortPath(), 2));
    EXPECT_TRUE(backend().requestsTo(sortPath()).last().form.isEmpty());
    ASSERT_TRUE(waitFor([&] { return navigation()->presentedViewController() == nullptr; }));
    advance(600);
    settle();
}

TEST_F(GroupsScreen, thePanelAskedForAgainWhileItFadesOutStaysWithItsDimming)
{
    SectionsManageViewController* screen = openGroups();
    ASSERT_NE(screen, nullptr);
    reopenThePanelWhileItFadesOut(screen->getMainView(), QStringLiteral("coach_groups_panel_reopened"));
    // Only cancel is pressed in the helper, so no add request goes out.
    EXPECT_TRUE(backend().requestsTo(addPath()).isEmpty());
}

TEST_F(GroupsScreen, everyOrderReplyClosesTheScreenAndARepeatAfterReLoginRunsFromTheClosedScreen)
{
    const QString failed = QStringLiteral("请求失败，请稍候再试！");
    struct Case {
        const char* name;
        QList<StubReply> sortReplies;
        int reLogins;
        QStringList alerts;
        // screenFetches counts the closed screen's own list fetches after a repeat; moveUndone
        // says the model is put back when the repeat got no answer.
        int screenFetches; // the closed screen's own fetches after a repeat
        bool moveUndone;
    };
    // Each status-3 answer makes the app log in again and repeat the post; the last reply ends in
    // a save, the server's message, a generic failure or the network alert.
    const QList<Case> cases = {
        {"saved", {StubReply::envelope(0)}, 0, {}, 0, false},
        {"re-login, saved", {StubReply::envelope(3), StubReply::envelope(0)}, 1, {}, 1, false},
        {"re-login twice", {StubReply::envelope(3), StubReply::envelope(3), StubReply::envelope(0)}, 2, {}, 1, false},
        {"re-login, refused",
         {StubReply::envelope(3), StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("排序失败"))},
         1, {QStringLiteral("排序失败")}, 1, false},
        {"re-login, unreadable", {StubReply::envelope(3), StubReply::raw(200, "text/html", "<html>ok</html>")}, 1, {failed}, 1, false},
        {"re-login, no answer", {StubReply::envelope(3), StubReply::dropConnection()}, 1, {kNetworkAlert}, 0, true},
        {"refused", {StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("服务器忙"))}, 0, {QStringLiteral("服务器忙")}, 0, false},
        {"no answer", {StubReply::dropConnection()}, 0, {kNetworkAlert}, 0, false},
        {"not JSON", {StubReply::raw(200, "text/html", "<html>ok</html>")}, 0, {failed}, 0, false},
        {"JSON without status", {StubReply::json({{QStringLiteral("data"), QStringLiteral("ok")}})}, 0, {failed}, 0, false},
        {"server error page", {StubReply::raw(500, "text/html", "<html>error</html>")}, 0, {failed}, 0, false},
    };
    // Dragging row 1 to row 2 swaps 减脂班 and 增肌班.
    const QStringList moved{QStringLiteral("默认分组"), QStringLiteral("增肌班"), QStringLiteral("减脂班"),
                            QStringLiteral("瑜伽班"), QStringLiteral("跑步团")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionsManageViewController* opened = openGroups();
        ASSERT_NE(opened, nullptr);
        drag(opened, 1, 2);
        ASSERT_EQ(held(opened), moved);
        // The test keeps the closed screen to look at its list.
        QPointer<SectionsManageViewController> screen(opened);
        std::shared_ptr<void> look = screen->keepAlive();
        // Scripts are cleared so queued replies from the previous case are gone, the sort replies
        // are queued in order, and requests are forgotten so counts cover this case alone.
        backend().clearScripts();
        backend().replace(loginPath(), StubReply::json(loginAnswer(QStringLiteral("tok-new"), kLoginId, QStringLiteral("张三"), 1)));
        for (const StubReply& reply : c.sortReplies)
            backend().on(sortPath(), reply);
        backend().replace(groupsPath(), StubReply::envelope(0, fiveGroups()));
        backend().clearRequests();

        tapDone(screen);
        // The workspace's own reload on return, and the closed screen's fetches.
        const int fetches = 1 + c.screenFetches;
        // Waits until the sort, login and group counts and the alerts all match together, printing
        // the counts if they never do.
        ASSERT_TRUE(waitFor([&] {
            return backend().countTo(sortPath()) == c.sortReplies.size() && backend().countTo(loginPath()) == c.reLogins
                && backend().countTo(groupsPath()) == fetches && alertMessages() == c.alerts;
        })) << backend().countTo(sortPath()) << " " << backend().countTo(groupsPath()) << " "
            << alertMessages().join(QLatin1Char('|')).toStdString();
        advance(600);
        settle();
        EXPECT_EQ(navigation()->presentedViewController(), nullptr);
        EXPECT_EQ(alertMessages(), c.alerts);
        EXPECT_EQ(backend().countTo(groupsPath()), fetches);
        // Each repeat sends the same list.
        for (const RecordedRequest& sent : backend().requestsTo(sortPath())) {
            // Ids after swapping rows 1 and 2: 1, 3, 2, 4, 5.
            EXPECT_EQ(sent.formValues(QStringLiteral("groupIds")),
                      (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("4"),
                                   QStringLiteral("5")}));
        }
        // The screen is closed but not freed while look holds it.
        ASSERT_FALSE(screen.isNull());
        // With no answer to the repeat the move is undone in the model; with no repeat fetch the
        // model keeps the moved order; after a repeat fetch the model holds what was fetched, so
        // it is not compared.
        if (c.moveUndone) {
            EXPECT_EQ(held(screen).value(1), QStringLiteral("减脂班"));
        } else if (c.screenFetches == 0) {
            EXPECT_EQ(held(screen), moved);
        }
        dismissAlerts();
        // Dropping the hold and flushing deferred deletions frees the screen, which the QPointer
        // then shows.
        look.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(screen.isNull());
    }
}

// A notice lies above everything on the window while it shows: its box reads
// the same, pixel for pixel, as over an empty window, whether list rows
// (the default group that does not move) or the new-group panel's buttons
// (a missing name) lie under it.
TEST_F(GroupsScreen, aNoticeStaysAboveTheRowsAndThePanelWhileItShows)
{
    SectionsManageViewController* screen = openGroups();
    ASSERT_NE(screen, nullptr);
    ProgressHud* hud = ProgressHud::shared();
    const auto expectAboveEverything = [&](const QString& text) {
        ASSERT_TRUE(hud->isShown());
        EXPECT_EQ(hud->text(), text);
        QWidget* box = child(hud, QStringLiteral("progressHudBox"));
        ASSERT_NE(box, nullptr);
        const QImage shown = window()->grab().toImage();
        QList<QWidget*> content;
        // The window's visible direct children other than the notice; hiding them leaves the
        // notice over an empty window.
        for (QWidget* view : window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (view != hud && view->isVisible())
                content.append(view);
        }
        for (QWidget* view : content)
            view->hide();
        const QImage alone = window()->grab().toImage();
        for (QWidget* view : content)
            view->show();
        // Device pixels per window unit, e.g. 2 on a 2x screen: window point (10, 20) reads pixel
        // (20, 40).
        const qreal scale = shown.width() / qreal(window()->width());
        const QRect frame(box->mapTo(window(), QPoint()), box->size());
        // Inside the box but for its rounded corners.
        const int corner = 10;
        int differing = 0;
        for (int y = frame.top(); y <= frame.bottom(); ++y) {
            for (int x = frame.left(); x <= frame.right(); ++x) {
                // A point is skipped only when it lies within 10 units of both a side edge and a
                // top or bottom edge, i.e. inside one of the four corner squares.
                const bool inCorner = (x - frame.left() < corner || frame.right() - x < corner)
                                   && (y - frame.top() < corner || frame.bottom() - y < corner);
                const QPoint at = QPoint(x, y) * scale;
                if (!inCorner && shown.pixel(at) != alone.pixel(at))
                    ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "of the box's pixels, some show what lies under the notice";
        // The spinner stays above its text.
        EXPECT_EQ(box->findChildren<ImageView*>().size(), 1);
    };

    // Dragging row 3 onto the default group's place raises the notice over the rows.
    drag(screen, 3, 0);
    {
        SCOPED_TRACE("over the rows");
        expectAboveEverything(QStringLiteral("默认分组不可移动！"));
    }
    saveScreenshot(QStringLiteral("coach_groups_notice_over_rows"));
    // After 1100 ms the notice has gone.
    advance(1100);
    EXPECT_FALSE(hud->isShown());

    SectionsManageMainView* view = screen->getMainView();
    QTest::mouseClick(view->topView, Qt::LeftButton);
    advance(400);
    // Confirming with no name raises the notice over the panel and its buttons.
    QTest::mouseClick(view->panelConfirmBtn, Qt::LeftButton);
    {
        SCOPED_TRACE("over the panel");
        expectAboveEverything(QStringLiteral("请输入分组名"));
    }
    saveScreenshot(QStringLiteral("coach_groups_notice_over_panel"));
    advance(1100);
}

TEST_F(GroupsScreen, namesUpToTenUnitsAreSentTheDefaultGroupIsFixedAndGroupsWithClientsAskBeforeDeleting)
{
    SectionsManageViewController* screen = openGroups();
    ASSERT_NE(screen, nullptr);
    const QString ten = QStringLiteral("一二三四五六七八九十");
    const QString eleven = ten + QStringLiteral("A");
    // Ten UTF-16 units, although only nine characters.
    const QString tenUnits = QStringLiteral("增肌😀一二三四五六");
    // 增肌 is two units, the emoji a surrogate pair of two, and six more make ten.
    ASSERT_EQ(tenUnits.size(), 10);

    // The panel wants a name and keeps open without one.
    SectionsManageMainView* view = screen->getMainView();
    QTest::mouseClick(view->topView, Qt::LeftButton);
    advance(400);
    QTest::mouseClick(view->panelConfirmBtn, Qt::LeftButton);
    EXPECT_EQ(ProgressHud::shared()->text(), QStringLiteral("请输入分组名"));
    EXPECT_TRUE(view->addNewSectionView->isVisible());
    QTest::mouseClick(view->panelCancelBtn, Qt::LeftButton);
    advance(400);
    // Called directly with an empty name, the controller refuses with an alert whose wording
    // differs from the panel's notice.
    screen->confirmAddNewSection_SectionsManage(QString());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("请输入分组名称！")});
    dismissAlerts();

    backend().replace(addPath(), StubReply::envelope(0));
    backend().replace(renamePath(), StubReply::envelope(0));
    // Eleven units are refused by both add and rename before anything is sent.
    addGroup(screen, eleven);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("分组名称不能大于10个字符！")});
    dismissAlerts();
    rename(screen, 2, eleven);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("分组名称不能大于10个字符！")});
    dismissAlerts();
    EXPECT_EQ(backend().countTo(addPath()) + backend().countTo(renamePath()), 0);

    // Ten characters are accepted and the name is sent exactly as typed.
    addGroup(screen, ten);
    ASSERT_TRUE(backend().waitForRequestsTo(addPath(), 1));
    settle();
    EXPECT_EQ(backend().requestsTo(addPath()).first().formValue(QStringLiteral("name")), ten);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("添加成功！")});
    dismissAlerts();
    // Row 2 is 增肌班, id 3: the list was fetched again from the same five groups after the add.
    rename(screen, 2, tenUnits);
    ASSERT_TRUE(backend().waitForRequestsTo(renamePath(), 1));
    settle();
    EXPECT_EQ(backend().requestsTo(renamePath()).first().formValue(QStringLiteral("groupid")), QStringLiteral("3"));
    EXPECT_EQ(backend().requestsTo(renamePath()).first().formValue(QStringLiteral("groupname")), tenUnits);

    // The default group: its name opens nothing, its delete is refused.
    QTest::mouseClick(nameLabel(screen, 0), Qt::LeftButton);
    advance(600);
    EXPECT_EQ(navigation()->presentedViewController(), screen);
    EXPECT_FALSE(screen->getRenameEditor()->isVisible());
    // The default group's delete is refused with a notice and all five rows stay.
    tapDelete(screen, 0);
    EXPECT_EQ(ProgressHud::shared()->text(), QStringLiteral("默认分组不可删除！"));
    EXPECT_EQ(list(screen)->numberOfRowsInSection(0), 5);

    // 减脂班 has clients: asked first; "取消" sends nothing.
    backend().replace(deletePath(), StubReply::envelope(0));
    // 减脂班 holds client 301, so its delete asks first with an action sheet.
    tapDelete(screen, 1);
    ActionSheet* sheet = ActionSheet::lastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("该分组下面已经有用户存在，删除该分组后用户将移动到默认分组"));
    EXPECT_EQ(sheet->buttonTitles(), (QStringList{QStringLiteral("删除"), QStringLiteral("取消")}));
    sheet->clickButtonAtIndex(sheet->cancelButtonIndex());
    advance(400);
    EXPECT_EQ(backend().countTo(deletePath()), 0);
    tapDelete(screen, 1);
    ActionSheet::lastSheet()->clickButtonAtIndex(ActionSheet::lastSheet()->destructiveButtonIndex());
    ASSERT_TRUE(backend().waitForRequestsTo(deletePath(), 1));
    settle();
    // The deleted row goes at once, so row 1 now shows 增肌班.
    EXPECT_EQ(backend().requestsTo(deletePath()).last().formValue(QStringLiteral("groupId")), QStringLiteral("2"));
    EXPECT_EQ(ProgressHud::shared()->text(), QStringLiteral("删除成功！"));
    EXPECT_EQ(shown(screen).value(1), QStringLiteral("增肌班"));
    // An empty group goes at once.
    tapDelete(screen, 3);
    ASSERT_TRUE(backend().waitForRequestsTo(deletePath(), 2));
    settle();
    EXPECT_EQ(backend().requestsTo(deletePath()).last().formValue(QStringLiteral("groupId")), QStringLiteral("5"));
    EXPECT_EQ(shown(screen), (QStringList{QStringLiteral("默认分组"), QStringLiteral("增肌班"), QStringLiteral("瑜伽班")}));
}

TEST_F(GroupsScreen, addRenameAndDeleteRepliesRefreshRemoveOrLeaveTheList)
{
    SectionsManageViewController* screen = openGroups();
    ASSERT_NE(screen, nullptr);
    enum class Op { Add, Rename, Delete };
    struct Reply {
        const char* name;
        QList<StubReply> replies;
        QStringList alerts;
        bool done;
    };
    const QList<Reply> replies = {
        {"saved", {StubReply::envelope(0)}, {}, true},
        {"re-login then saved", {StubReply::envelope(3), StubReply::envelope(0)}, {}, true},
        {"refused", {StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("不行"))}, {QStringLiteral("不行")}, false},
        {"no answer", {StubReply::dropConnection()}, {kNetworkAlert}, false},
    };
    // Every operation meets every reply: twelve runs on the same screen.
    for (Op op : {Op::Add, Op::Rename, Op::Delete}) {
        for (const Reply& reply : replies) {
            SCOPED_TRACE(std::string(reply.name) + " " + std::to_string(int(op)));
            // Refetches the five groups before each run, since an earlier delete may have dropped
            // a row.
            backend().replace(groupsPath(), StubReply::envelope(0, fiveGroups()));
            screen->getData_SectionsManage();
            settle();
            const QString opPath = op == Op::Add ? addPath() : op == Op::Rename ? renamePath() : deletePath();
            backend().clearScripts();
            backend().replace(loginPath(), StubReply::json(loginAnswer(QStringLiteral("tok-new"), kLoginId, QStringLiteral("张三"), 1)));
            backend().replace(groupsPath(), StubReply::envelope(0, fiveGroups()));
            for (const StubReply& r : reply.replies)
                backend().on(opPath, r);
            backend().clearRequests();
            if (op == Op::Add)
                addGroup(screen, QStringLiteral("新组"));
            else if (op == Op::Rename)
                rename(screen, 3, QStringLiteral("新名"));
            else
                tapDelete(screen, 4);
            // Waits until every queued reply is used: two requests for the re-login case, one
            // otherwise.
            ASSERT_TRUE(backend().waitForRequestsTo(opPath, int(reply.replies.size())));
            settle();
            QStringList expected = reply.alerts;
            // Only a saved add shows a success alert, ahead of any other.
            if (op == Op::Add && reply.done)
                expected.prepend(QStringLiteral("添加成功！"));
            EXPECT_EQ(alertMessages(), expected);
            dismissAlerts();
            // Add and rename fetch the list again; a delete drops its row itself.
            const bool fetched = reply.done && op != Op::Delete;
            EXPECT_EQ(backend().countTo(groupsPath()), fetched ? 1 : 0);
            // Five rows stay unless a delete succeeded, which leaves four.
            EXPECT_EQ(list(screen)->numberOfRowsInSection(0), reply.done && op == Op::Delete ? 4 : 5);
        }
    }
}

} // namespace

namespace {

class GroupsByFinger : public GroupsScreen {
protected:
    // Sends the tap through the window at the widget, as a finger would.
    static void fingerTap(QWidget* widget) { tapThroughWindow(widget); }
    // A tap at the middle of the widget as it lies in the window, on whatever lies on top there.
    void tapOver(QWidget* widget) { tapWindowPoint(window(), widget->mapTo(window(), widget->rect().center())); }
};

} // namespace

TEST_F(GroupsByFinger, theDefaultGroupsRedControlBringsDeleteWhichOnlyShowsTheNotice)
{
    // Real animations, so the delete button slides in as on a device.
    PlatformClock::instance().setAnimationsInstant(false);
    SectionsManageViewController* screen = openGroups();
    advance(1000);
    // Sorts so far, so the check at the end sees that this tap sent none.
    const int sortsBefore = backend().countTo(sortPath());
    // The default group's red control still brings the confirm button; only pressing it is
    // refused.
    fingerTap(list(screen)->cellForRowAtIndexPath({0, 0})->deleteControl());
    advance(400);
    QPushButton* confirm = list(screen)->deleteConfirmationButton();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(list(screen)->indexPathForDeleteConfirmation(), std::optional<IndexPath>(IndexPath{0, 0}));
    EXPECT_EQ(confirm->text(), QStringLiteral("删除"));
    saveScreenshot(QStringLiteral("coach_groups_default_group_delete"));
    fingerTap(confirm);
    EXPECT_EQ(ProgressHud::shared()->text(), QStringLiteral("默认分组不可删除！"));
    EXPECT_TRUE(ProgressHud::shared()->isShown());
    advance(400);
    saveScreenshot(QStringLiteral("coach_groups_default_group_notice"));
    // The refusal also puts the confirm button away; nothing is deleted or sent.
    EXPECT_EQ(list(screen)->deleteConfirmationButton(), nullptr);
    EXPECT_EQ(shown(screen).value(0), QStringLiteral("默认分组"));
    EXPECT_EQ(list(screen)->numberOfRowsInSection(0), 5);
    EXPECT_EQ(backend().countTo(deletePath()), 0);
    EXPECT_EQ(backend().countTo(sortPath()), sortsBefore);
}

TEST_F(GroupsByFinger, whileDeleteShowsTheFirstTapAnywhereInTheListOnlyPutsItAway)
{
    SectionsManageViewController* screen = openGroups();
    TableView* table = list(screen);
    backend().clearRequests();
    // Another row's name, the slid row's own name, another row's red control,
    // the slid row's handle: each first tap only puts 删除 away.
    const std::function<QWidget*()> targets[] = {
        [&] { return nameLabel(screen, 3); },
        [&] { return nameLabel(screen, 2); },
        [&] { return table->cellForRowAtIndexPath({0, 4})->deleteControl(); },
        [&] { return table->cellForRowAtIndexPath({0, 2})->reorderControl(); },
    };
    for (const auto& target : targets) {
        // Reveals row 2's confirm button before each target is tapped.
        fingerTap(table->cellForRowAtIndexPath({0, 2})->deleteControl());
        ASSERT_EQ(table->indexPathForDeleteConfirmation(), std::optional<IndexPath>(IndexPath{0, 2}));
        saveScreenshot(QStringLiteral("coach_groups_delete_revealed"));
        // The tap lands on whatever lies on top at the target's centre, which is what a finger
        // would hit.
        tapOver(target());
        advance(600);
        // The tap only puts the confirm button away: no editor opens and no row moves.
        EXPECT_EQ(table->deleteConfirmationButton(), nullptr);
        EXPECT_FALSE(screen->getRenameEditor() && screen->getRenameEditor()->isVisible());
    }
    EXPECT_EQ(shown(screen), held(screen));
    // None of the taps sent a rename, delete or order post.
    EXPECT_EQ(backend().countTo(renamePath()) + backend().countTo(deletePath()) + backend().countTo(sortPath()), 0);

    // With nothing revealed, the name opens the editor.
    fingerTap(nameLabel(screen, 3));
    advance(600);
    ASSERT_NE(screen->getRenameEditor(), nullptr);
    EXPECT_TRUE(screen->getRenameEditor()->isVisible());
}

TEST_F(GroupsByFinger, aDoublePressOnTheRenameConfirmOrTheAddPanelSendsOnce)
{
    SectionsManageViewController* screen = openGroups();
    backend().replace(renamePath(), StubReply::envelope(0));
    backend().replace(addPath(), StubReply::envelope(0));
    backend().clearRequests();
    // Real animations from here, so the editor is still sliding down when the second press comes.
    PlatformClock::instance().setAnimationsInstant(false);
    fingerTap(nameLabel(screen, 3));
    advance(600);
    ModifyRemarkViewController* editor = screen->getRenameEditor();
    ASSERT_NE(editor, nullptr);
    editor->getMainView()->nameTextField->setText(QStringLiteral("新名"));
    QPushButton* confirm = child<QPushButton>(editor, QStringLiteral("rightBtn"));
    // The second press comes once the answer is in, the editor still sliding down.
    fingerTap(confirm);
    ASSERT_TRUE(backend().waitForRequestsTo(renamePath(), 1));
    waitUntilAnswered();
    // The answer is in but the editor is still shown, so a second press can reach its confirm.
    ASSERT_TRUE(editor->isVisible());
    tapOver(confirm);
    waitUntilAnswered();
    advance(600);
    // One rename, one list refresh, and the editor closed.
    EXPECT_EQ(backend().countTo(renamePath()), 1);
    EXPECT_EQ(backend().countTo(groupsPath()), 1);
    EXPECT_FALSE(editor->isVisible());

    // The add panel's confirm pressed twice at once.
    SectionsManageMainView* view = screen->getMainView();
    fingerTap(view->topView);
    advance(400);
    typeInto(view->sectionNameTf, QStringLiteral("新组"));
    // Two taps in a row on the panel's confirm must still send one add.
    doubleTapThroughWindow(view->panelConfirmBtn);
    ASSERT_TRUE(backend().waitForRequestsTo(addPath(), 1));
    waitUntilAnswered();
    advance(600);
    EXPECT_EQ(backend().countTo(addPath()), 1);
}
