/*
 * Drives the screen that moves a client between coach groups, and the one-line text editor,
 * through simulated taps and key presses against a stub backend. MoveScreen launches the app and
 * opens the move screen over a three-group list, then reads the tick image on each row to see
 * which group is marked. Each test scripts the replies for the list, add-group and change-group
 * paths before the press that sends them. It then checks the requests the backend recorded, the
 * alerts and hud text shown, and which screen is on top. Recorder stands in for the editor's
 * delegate and counts its callbacks.
 */
#include "CoachFixture.h"

#include "Coach/ModifyRemarkViewController.h"
#include "Coach/MoveSectionViewController.h"
#include "platform/ImageView.h"
#include "platform/PlatformClock.h"
#include "platform/ProgressHud.h"
#include "platform/ViewStyle.h"

namespace {

// Every test here starts from launchAs(true) and reaches the move screen only through openMove.
class MoveScreen : public CoachLaunch {
protected:
    // Path of the request that moves a client into a group.
    static QString movePath() { return path(BackendPath::CoachGroup_ChangeCoachGroup); }
    // Path of the request that creates a new group.
    static QString addPath() { return path(BackendPath::CoachGroup_Add); }

    void SetUp() override
    {
        CoachLaunch::SetUp();
        launchAs(true);
    }
    // The list reply is scripted before the controller exists, so its first load already receives
    // the three groups. The index is set to -1 and then to highLight, so the tick the tests read
    // comes from the later call. The 600 ms advance lets the push run before the test waits for
    // the list request and settles.
    MoveSectionViewController* openMove(int highLight)
    {
        backend().replace(groupsPath(), StubReply::envelope(0, threeGroups()));
        auto* move = new MoveSectionViewController;
        move->setUserId(QStringLiteral("201"));
        move->setHighLightIndex(-1);
        move->setHighLightIndex(highLight);
        navigation()->pushViewController(move, true);
        advance(600);
        EXPECT_TRUE(backend().waitForRequestsTo(groupsPath(), 1));
        settle();
        return move;
    }
    static TableView* groupsTable(MoveSectionViewController* move) { return child<TableView>(move, QStringLiteral("sectionsTableView")); }
    // A row counts as ticked only when its cell exists and that cell's "tick" image is
    // highlighted. A row with no cell reads as unticked rather than failing.
    static bool ticked(MoveSectionViewController* move, int r)
    {
        TableViewCell* cell = groupsTable(move)->cellForRowAtIndexPath({0, r});
        auto* tick = cell ? child<ImageView>(cell, QStringLiteral("tick")) : nullptr;
        return tick && tick->isHighlighted();
    }
    // The press lands at (60, 25) inside the cell and goes through the window, so hit testing
    // decides which widget receives it.
    static void tapRow(MoveSectionViewController* move, int r)
    {
        TableViewCell* cell = groupsTable(move)->cellForRowAtIndexPath({0, r});
        ASSERT_NE(cell, nullptr);
        tapThroughWindow(cell, QPoint(60, 25));
    }
};

TEST_F(MoveScreen, tappingAGroupMovesTheClientThereEvenItsOwnAndGoesBack)
{
    MoveSectionViewController* move = openMove(1);
    EXPECT_EQ(titleOf(move), QStringLiteral("移动分组"));
    ASSERT_EQ(groupsTable(move)->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(ticked(move, 0));
    EXPECT_TRUE(ticked(move, 1));
    saveScreenshot(QStringLiteral("coach_move"));

    // A reply with status 1 and a message. The test expects that message as the only alert, the
    // screen to stay, and the tick to remain on row 1.
    backend().replace(movePath(), StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("该分组不存在！")));
    tapRow(move, 2);
    settle();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("该分组不存在！")});
    EXPECT_EQ(top(), move);
    EXPECT_TRUE(ticked(move, 1));
    dismissAlerts();

    // Tapping row 1, the group already ticked, still sends a move. The test expects the id 201
    // given to setUserId and group id 2 for that row, and then a return to the main screen.
    backend().replace(movePath(), StubReply::envelope(0));
    tapRow(move, 1);
    settle();
    const RecordedRequest sent = backend().requestsTo(movePath()).last();
    EXPECT_EQ(sent.formValue(QStringLiteral("customerId")), QStringLiteral("201"));
    EXPECT_EQ(sent.formValue(QStringLiteral("coachGroupId")), QStringLiteral("2"));
    EXPECT_EQ(top(), mainScreen());
}

TEST_F(MoveScreen, aNewGroupIsMadeAsTypedAndTheClientMovesIntoItWithoutLeaving)
{
    MoveSectionViewController* move = openMove(0);
    MoveSectionMainView* view = move->getMainView();
    // Both tagged parts of the add panel are expected to have a corner radius of 3.
    for (qint64 tag : {MoveSectionMainView::kPanelTitleTag, MoveSectionMainView::kPanelButtonsTag})
        EXPECT_EQ(ViewStyle::cornerRadius(ViewTags::viewWithTag(view->addNewSectionView, tag)), 3);
    EXPECT_FALSE(view->addNewSectionView->isVisible());
    // The panel starts hidden; a tap on topView opens it, and the 400 ms advance lets it appear.
    tapThroughWindow(view->topView);
    advance(400);
    ASSERT_TRUE(view->addNewSectionView->isVisible());
    ASSERT_NE(view->dimmingLayer(), nullptr);
    saveScreenshot(QStringLiteral("coach_move_panel"));

    // Confirming with an empty name only shows the hud prompt and leaves the panel open.
    tapThroughWindow(view->panelConfirmBtn);
    EXPECT_EQ(ProgressHud::shared()->text(), QStringLiteral("请输入分组名"));
    EXPECT_TRUE(view->addNewSectionView->isVisible());

    // Longer than the group screen allows: sent as typed.
    const QString name = QStringLiteral("二零一六年春季减脂训练营");
    view->sectionNameTf->setText(name);
    // The list that follows the add appends group 9 as a fourth row. After the move the test
    // therefore expects coachGroupId 9 and the highlight and tick on index 3.
    QJsonArray withNew = threeGroups();
    withNew.append(group(9, name, {}));
    backend().replace(groupsPath(), StubReply::envelope(0, withNew));
    backend().replace(addPath(), StubReply::envelope(0));
    backend().replace(movePath(), StubReply::envelope(0));
    // Pressed twice at once: one group made, one move.
    doubleTapThroughWindow(view->panelConfirmBtn);
    advance(400);
    EXPECT_FALSE(view->addNewSectionView->isVisible());
    ASSERT_TRUE(backend().waitForRequestsTo(movePath(), 1));
    settle();
    // One add and one move are expected despite the double press.
    EXPECT_EQ(backend().countTo(addPath()), 1);
    EXPECT_EQ(backend().countTo(movePath()), 1);
    EXPECT_EQ(backend().requestsTo(addPath()).first().formValue(QStringLiteral("name")), name);
    EXPECT_EQ(backend().requestsTo(movePath()).first().formValue(QStringLiteral("coachGroupId")), QStringLiteral("9"));
    EXPECT_EQ(move->getHighLightIndex(), 3);
    EXPECT_TRUE(ticked(move, 3));
    EXPECT_EQ(top(), move);
    // The panel keeps its text for the next time.
    EXPECT_EQ(view->sectionNameTf->text(), name);
}

// After 确定 the panel fades out over the list. A second press where 确定
// was, while the panel fades (the quick backend has answered the whole add,
// list and move by then) or once it has gone (the add still out), adds and
// moves nothing more; as the second press of a double click neither, nor
// does it move the client into the group whose row lies beneath 确定.
TEST_F(MoveScreen, aSecondPressWhereTheFadingPanelsConfirmWasAddsAndMovesNothingMore)
{
    MoveSectionViewController* move = openMove(0);
    MoveSectionMainView* view = move->getMainView();
    const QString name = QStringLiteral("新组");
    QJsonArray withNew = threeGroups();
    withNew.append(group(9, name, {}));
    // Real animation timing is turned on so the fade takes time and a second press can arrive
    // while the panel is still on screen.
    PlatformClock::instance().setAnimationsInstant(false);
    // answerMs delays every reply; secondPressMs is the gap before the second press; doubleClick
    // sends that press as the second half of a double click.
    struct Case {
        const char* name;
        int answerMs;
        qint64 secondPressMs;
        bool doubleClick = false;
    };
    const Case cases[] = {
        {"answered at once, pressed again 100 ms later", 0, 100},
        {"answered after 0.5 s, pressed again 100 ms later", 500, 100},
        {"answered after 0.5 s, pressed again 300 ms later", 500, 300},
        {"answered at once, a double click 300 ms apart", 0, 300, true},
        {"answered after 0.5 s, a double click 300 ms apart", 500, 300, true},
    };
    // The same move screen serves every case; clearRequests resets the counts, so each case
    // expects exactly one add and one move of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().replace(groupsPath(), StubReply::envelope(0, withNew).after(c.answerMs));
        backend().replace(addPath(), StubReply::envelope(0).after(c.answerMs));
        backend().replace(movePath(), StubReply::envelope(0).after(c.answerMs));
        backend().clearRequests();
        tapThroughWindow(view->topView);
        // Waits out the panel's appear animation before the name is typed.
        advance(MoveSectionMainView::kPanelInMs);
        view->sectionNameTf->setText(name);
        QPushButton* confirm = view->panelConfirmBtn;
        // The point is taken while the button is still in place, so a later press hits whatever
        // lies there by then.
        const QPoint where = confirm->mapTo(window(), confirm->rect().center());

        // With instant replies, the second press is held back until the move request is recorded
        // and answered. The whole add, list and move chain is then finished before that press.
        // With delayed replies nothing is awaited.
        const auto meanwhile = [&] {
            if (c.answerMs == 0) {
                ASSERT_TRUE(backend().waitForRequestsTo(movePath(), 1));
                waitForAnswer(window());
            }
        };
        if (c.doubleClick) {
            doubleTapThroughWindow(confirm, c.secondPressMs, meanwhile);
        } else {
            tapThroughWindow(confirm);
            meanwhile();
            advance(c.secondPressMs);
            // Only a gap shorter than the fade-out is expected to find the button still visible.
            if (c.secondPressMs < MoveSectionMainView::kPanelOutMs) {
                EXPECT_TRUE(confirm->isVisible());
            }
            tapWindowPoint(window(), where);
        }
        // Every request sent has been answered once no loading view is left.
        ASSERT_TRUE(backend().waitForRequestsTo(movePath(), 1));
        waitForAnswer(window());
        // The extra second, followed by a second wait, lets 500 ms replies and the fade complete
        // before the counts are read.
        advance(1000);
        waitForAnswer(window());
        if (c.doubleClick) {
            // For a double click, the point under 确定 now belongs to the groups table, so a row was
            // beneath the second press and still no extra move was sent.
            EXPECT_TRUE(groupsTable(move)->isAncestorOf(window()->childAt(where)));
        }
        EXPECT_FALSE(view->addNewSectionView->isVisible());
        EXPECT_EQ(backend().countTo(addPath()), 1);
        EXPECT_EQ(backend().countTo(movePath()), 1);
        EXPECT_EQ(top(), move);
    }
}

TEST_F(MoveScreen, thePanelAskedForAgainWhileItFadesOutStaysWithItsDimming)
{
    MoveSectionViewController* move = openMove(0);
    // The panel is reopened mid-fade and the screenshot is taken by this fixture helper; the test
    // itself checks only that the move screen stays on top.
    reopenThePanelWhileItFadesOut(move->getMainView(), QStringLiteral("coach_move_panel_reopened"));
    EXPECT_EQ(top(), move);
}

TEST_F(MoveScreen, aRefreshedListWithoutGroupsMovesNothing)
{
    MoveSectionViewController* move = openMove(0);
    // The refresh after the add returns no groups. The test expects no move request, and the table
    // to show no rows.
    backend().replace(groupsPath(), StubReply::envelope(0, QJsonArray()));
    backend().replace(addPath(), StubReply::envelope(0));
    move->getMainView()->sectionNameTf->setText(QStringLiteral("新组"));
    // The confirm handler is called directly with nullptr as its sender, without the panel.
    move->confirmAddNewSection_MoveSection(nullptr);
    settle();
    EXPECT_EQ(backend().countTo(movePath()), 0);
    EXPECT_EQ(groupsTable(move)->numberOfRowsInSection(0), 0);

    // Called directly with an empty field, the check reports through an alert, not through the hud
    // text that the panel's button showed.
    move->getMainView()->sectionNameTf->clear();
    move->confirmAddNewSection_MoveSection(nullptr);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("请输入分组名称！")});
}

// The one-line editor --------------------------------------------------------------

class Recorder : public ModifyRemarkViewControllerDelegate {
public:
    // Counts each delegate callback; the sender argument is ignored.
    void back_ModifyRemark(QObject*) override { ++calls; }
    int calls = 0;
};

TEST_F(MoveScreen, theEditorRefusesEmptyTextKeepsItsTitleAndCallsBackForUnchangedText)
{
    Recorder recorder;
    auto* editor = new ModifyRemarkViewController(mainScreen());
    editor->setDelegate(&recorder);
    // The section-name flag is set before presenting, and it chooses the group-name title that the
    // test then reads.
    editor->setIsModifySectionName(true);
    editor->setRemarkName(QStringLiteral("减脂班"));
    mainScreen()->presentViewController(editor, true);
    advance(600);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(titleOf(editor), QStringLiteral("修改分组名称"));
    // The left button must be either absent or hidden.
    EXPECT_FALSE(child<QWidget>(editor, QStringLiteral("leftBtn")) && child<QWidget>(editor, QStringLiteral("leftBtn"))->isVisible());
    QLineEdit* field = editor->getMainView()->nameTextField;
    QPushButton* clear = editor->getMainView()->deleteBtn;
    EXPECT_EQ(field->text(), QStringLiteral("减脂班"));

    // The clear button empties the field and then hides itself.
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(clear->isVisible());
    // Confirming empty text shows an alert and never reaches the delegate.
    QTest::mouseClick(child<QPushButton>(editor, QStringLiteral("rightBtn")), Qt::LeftButton);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("请输入内容！")});
    EXPECT_EQ(recorder.calls, 0);
    dismissAlerts();

    // The clear button follows the field's contents: one typed character shows it, and deleting it
    // hides it again.
    typeInto(field, QStringLiteral("减"));
    EXPECT_TRUE(clear->isVisible());
    QTest::keyClick(field, Qt::Key_Backspace); // the first character deleted
    EXPECT_FALSE(clear->isVisible());

    // setRemarkName also refills the field. Confirming text equal to the starting name still calls
    // back once and dismisses the editor.
    editor->setRemarkName(QStringLiteral("减脂班"));
    EXPECT_EQ(field->text(), QStringLiteral("减脂班"));
    QTest::mouseClick(child<QPushButton>(editor, QStringLiteral("rightBtn")), Qt::LeftButton);
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(editor->remarkName(), QStringLiteral("减脂班"));
    advance(600);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(top(), mainScreen());

    // Reused: the title it was loaded with stays.
    editor->setIsModifySectionName(false);
    // Presented again without animation, the editor keeps the title from its first load, even
    // though the flag is now false.
    mainScreen()->presentViewController(editor, false);
    EXPECT_EQ(titleOf(editor), QStringLiteral("修改分组名称"));
    editor->dismissViewControllerAnimated(false);
}

} // namespace
