/*
 * Tests the weight-goal editor, a SettingWeightObjectViewController pushed onto the main screen's
 * navigation stack, with its recommended-range request answered by the stub backend. The fixture's
 * helpers open the editor, read its labels by object name, tap rows by tag to open the picker
 * panel, pick rows and confirm, and leave through the back button or a right swipe. The cases
 * cover how the plan and tile openers fetch the profile first, what the form shows and how picker
 * rows map to values, how stored weeks are read, the save request with its refusals and silent
 * re-login, the question asked on leaving, failing range requests, and the layout on the short
 * screen.
 */
#include "PlanOnMainScreen.h"

#include "Measure/SettingWeightObjectMainView.h"
#include "Measure/SettingWeightObjectViewController.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/State/Session.h"
#include "platform/AnalyticsClient.h"
#include "platform/DeviceScreen.h"
#include "platform/NotificationCenter.h"
#include "platform/PickerView.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

class WeightGoalEditor : public PlanOnMainScreen {
protected:
    // The editor pushed as the share gate does it, its range request answered.
    SettingWeightObjectViewController* openEditor(const StubReply& ranges = plan(1200, 300))
    {
        // Earlier scripts are cleared so the range request gets this reply and not one queued by
        // an earlier case.
        backend().clearScripts();
        backend().on(planPath(), ranges);
        auto* editor = new SettingWeightObjectViewController;
        mainScreen()->navigationController()->pushViewController(editor, false);
        // Waiting for the request and then for its answer means each test starts with the range
        // reply already handled.
        EXPECT_TRUE(backend().waitForRequestsTo(planPath(), backend().countTo(planPath()) + 1));
        // A dropped connection is tried again before it fails: wait for the answer, not a while.
        waitUntilAnswered();
        return editor;
    }
    static SettingWeightObjectMainView* form(SettingWeightObjectViewController* editor) { return editor->getMainView(); }
    // Reads a label by object name. The tests compare the shown text with its unit, such as
    // 66.4kg.
    static QString field(SettingWeightObjectViewController* editor, const char* name)
    {
        return child<QLabel>(editor, QLatin1String(name))->text();
    }
    void tapRow(SettingWeightObjectViewController* editor, qint64 tag)
    {
        // Events are processed after the tap so that the picker panel it opens is in place before
        // the next check.
        tap(ViewTags::viewWithTag(form(editor), tag));
        QCoreApplication::processEvents();
    }
    static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center()); }
    static void swipeRight(QWidget* widget)
    {
        // Presses at x = 20 halfway down, moves 60 px right and releases 150 px right, drifting
        // only a few pixels down. This makes a mostly horizontal rightward drag.
        const QPoint start(20, widget->height() / 2);
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(widget, start + QPoint(60, 2));
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, start + QPoint(150, 5));
    }
    static PickerView* picker(SettingWeightObjectViewController* editor) { return form(editor)->inWeightPickerV; }
    static void pick(SettingWeightObjectViewController* editor, int row, int component)
    {
        // The same inWeightPickerV serves every row. Weights use three components (kilograms,
        // tenths, unit) and weeks use one.
        picker(editor)->pickRow(row, component);
    }
    static void confirm(SettingWeightObjectViewController* editor)
    {
        QTest::mouseClick(form(editor)->confirmBtn, Qt::LeftButton);
    }
    static void tapBack(SettingWeightObjectViewController* editor)
    {
        // The nav bar is found by MyCustomNavBar::kTag. Events are processed after the click so
        // that the resulting pop or alert has happened.
        auto* bar = qobject_cast<MyCustomNavBar*>(ViewTags::viewWithTag(editor, MyCustomNavBar::kTag));
        QTest::mouseClick(bar->leftBtn, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    static void storeMeasurement(const QString& weight)
    {
        // Stored for user 1024. The form rounds the weight to one decimal, so 66.44 shows as
        // 66.4kg.
        UserBodyTestInfoModel measured;
        measured.setUser_id(QStringLiteral("1024"));
        measured.setUser_weight(weight);
        CoreDataManager::manager()->addTestDataIntoDataSourve(measured);
    }
};

TEST_F(WeightGoalEditor, theOpenersFetchTheProfileFirstAndHandleEachAnswer)
{
    launchMain();
    enum class Opened { Editor, NoEditor };
    const struct {
        const char* what;
        QList<StubReply> answers;
        Opened opened;
        const char* alert;
        const char* storedGoal;
    } cases[] = {
        {"account gone", {StubReply::json({{QStringLiteral("status"), 1}, {QStringLiteral("error"), 1002}})},
         Opened::NoEditor, "账户：李四 已经注销！", "0"},
        {"profile", {StubReply::envelope(0, QJsonObject{{QStringLiteral("id"), 77}, {QStringLiteral("weightgoal"), 61.5}})},
         Opened::Editor, nullptr, "61.5"},
        {"expired", {StubReply::envelope(3), StubReply::envelope(0, QJsonObject{{QStringLiteral("id"), 77}, {QStringLiteral("weightgoal"), 62}})},
         Opened::Editor, nullptr, "62"},
        {"other status", {StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("忙"))}, Opened::Editor, nullptr,
         "0"},
        {"not json", {StubReply::html("<html>busy</html>")}, Opened::NoEditor, "网络请求失败，请检查您的网络设置！", "0"},
    };
    for (const bool fromTile : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (fromTile ? " (tile)" : " (plan)"));
            // Each round starts with user 77 stored with goal "0" and made the current user, and
            // with the home refresh flag at 0.
            UserInfoDetailModel other;
            other.setUser_id(QStringLiteral("77"));
            other.setUser_name(QStringLiteral("李四"));
            other.setUser_weightObject(QStringLiteral("0"));
            CoreDataManager::manager()->addIntoDataSource(other);
            Session::instance()->setCurrentID(QStringLiteral("77"));
            mainScreenParts()->home()->setNeedRefreshTheHomeView(0);
            backend().clearScripts();
            backend().clearRequests();
            // Replies are queued in order. The expired case queues two: status 3 leads to the
            // re-login, and the second reply is then used, so two profile requests are expected.
            for (const StubReply& answer : c.answers)
                backend().on(profilePath(), answer);
            backend().on(loginPath(), StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
            backend().on(planPath(), plan(1200, 300));
            // Back on the main screen after the tile's editor, the assessment refreshes.
            backend().on(QStringLiteral("/MeasureRecord/GetLastByUserId"), StubReply::envelope(0));
            if (fromTile)
                mainScreenParts()->measure()->setFinalWeightNew();
            else
                mainScreenParts()->measure()->setWeightReduceObjcet();
            // A case ends either with a pushed screen or with an alert, so the wait accepts either
            // before waiting for the answer itself.
            ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() != mainScreen() || !alertMessages().isEmpty(); }, 10000));
            waitForAnswer();
            const auto asked = backend().requestsTo(profilePath());
            ASSERT_EQ(asked.size(), c.answers.size());
            EXPECT_EQ(asked[0].queryValue(QStringLiteral("Id")), QStringLiteral("77"));
            EXPECT_EQ(topScreen() != mainScreen(), c.opened == Opened::Editor);
            // When no alert is expected, the filter text "\x01" matches no message, so the count
            // must be 0. Otherwise exactly one message must contain the expected text.
            EXPECT_EQ(alertMessages().filter(c.alert ? QString::fromUtf8(c.alert) : QStringLiteral("\x01")).size(),
                      c.alert ? 1 : 0);
            // The stored goal takes the weightgoal of a profile answer. In every other case it
            // stays "0".
            EXPECT_EQ(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("77"))->user_weightObject(),
                      QLatin1String(c.storedGoal));
            // Only the tile opener sets the home refresh flag, and only when the editor opened.
            EXPECT_EQ(mainScreenParts()->home()->getNeedRefreshTheHomeView(), fromTile && c.opened == Opened::Editor ? 1 : 0);
            dismissAlerts();
            // The round returns to the root so that the next round starts on the main screen.
            if (topScreen() != mainScreen())
                mainScreen()->navigationController()->popToRootViewControllerAnimated(false);
            QCoreApplication::processEvents();
        }
    }
}

TEST_F(WeightGoalEditor, theFormShowsTheStoredGoalAndTheRecommendedRange)
{
    launchMain();
    storeMeasurement(QStringLiteral("66.44"));
    SettingWeightObjectViewController* editor = openEditor();
    EXPECT_EQ(field(editor, "currentWeightLabel"), QStringLiteral("66.4kg"));
    EXPECT_EQ(field(editor, "initialWeightLabel"), QStringLiteral("70.0kg"));
    EXPECT_EQ(field(editor, "objectWeightLabel"), QStringLiteral("58.0kg"));
    EXPECT_EQ(field(editor, "completeTimeLabel"), QStringLiteral("12"));
    // The hint shows only once the range answer is handled, so the test waits for it instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form(editor)->tintLabel->isVisible(); }, 10000));
    EXPECT_EQ(form(editor)->tintLabel->text(), QStringLiteral("*目标体重推荐值：41.6kg~44.6kg"));
    const auto sent = backend().requestsTo(planPath());
    EXPECT_EQ(sent.last().queryValue(QStringLiteral("userid")), QStringLiteral("1024"));
    EXPECT_EQ(AnalyticsClient::shared().events().last(), QStringLiteral("begin:SettingWeightObjectViewController"));
    EXPECT_EQ(child<QPushButton>(editor, QStringLiteral("saveBtn"))->text(), QStringLiteral("保存"));
    saveScreenshot(QStringLiteral("goal_editor"));

    // The target picker opens on the stored 58.0 and writes what is picked.
    tapRow(editor, SettingWeightObjectMainView::kObjectRowTag);
    // isWhoSelected is 1 while the target picker is open and goes back to 0 once the panel closes.
    EXPECT_EQ(form(editor)->isWhoSelected(), 1);
    EXPECT_EQ(form(editor)->pickerTitleLabel->text(), QStringLiteral("目标体重"));
    EXPECT_EQ(picker(editor)->numberOfComponents(), 3);
    // The kilogram row is the value minus one, so 58 is row 57. Tenths row n shows ".n", so 58.0
    // uses row 0. Picking rows 64 and 3 therefore gives 65.3.
    EXPECT_EQ(picker(editor)->selectedRowInComponent(0), 57);
    EXPECT_EQ(picker(editor)->selectedRowInComponent(1), 0);
    EXPECT_EQ(picker(editor)->wheel(0)->item(57)->text(), QStringLiteral("58"));
    EXPECT_EQ(picker(editor)->wheel(1)->item(3)->text(), QStringLiteral(".3"));
    EXPECT_EQ(picker(editor)->wheel(2)->item(0)->text(), QStringLiteral("kg"));
    EXPECT_EQ(picker(editor)->rowHeight(0), 34);
    // While open, the panel sits at kPanelShown with bgView visible and a shade tagged kShadeTag.
    // After confirming, the panel is at kPanelHidden and no child named pickerShade is left.
    EXPECT_EQ(form(editor)->panelBottom(), SettingWeightObjectMainView::kPanelShown);
    EXPECT_TRUE(form(editor)->bgView->isVisible());
    EXPECT_NE(ViewTags::viewWithTag(editor, SettingWeightObjectViewController::kShadeTag), nullptr);
    saveScreenshot(QStringLiteral("goal_editor_weight_picker"));
    pick(editor, 64, 0);
    pick(editor, 3, 1);
    confirm(editor);
    EXPECT_EQ(field(editor, "objectWeightLabel"), QStringLiteral("65.3kg"));
    EXPECT_EQ(form(editor)->panelBottom(), SettingWeightObjectMainView::kPanelHidden);
    EXPECT_FALSE(form(editor)->bgView->isVisible());
    EXPECT_EQ(editor->findChild<QWidget*>(QStringLiteral("pickerShade")), nullptr);
    EXPECT_EQ(form(editor)->isWhoSelected(), 0);

    // The weeks picker opens on 12 weeks; cancelling changes nothing.
    tapRow(editor, SettingWeightObjectMainView::kTimeRowTag);
    EXPECT_EQ(form(editor)->pickerTitleLabel->text(), QStringLiteral("完成时间"));
    EXPECT_EQ(picker(editor)->numberOfComponents(), 1);
    // The weeks wheel has 200 rows, and row n shows n + 1 weeks: 12 weeks is row 11.
    EXPECT_EQ(picker(editor)->numberOfRowsInComponent(0), 200);
    EXPECT_EQ(picker(editor)->selectedRowInComponent(0), 11);
    EXPECT_EQ(picker(editor)->wheel(0)->item(11)->text(), QStringLiteral("12 周"));
    saveScreenshot(QStringLiteral("goal_editor_weeks_picker"));
    pick(editor, 30, 0);
    // Tapping the backdrop cancels the picker, so row 30 is dropped and the label still reads 12.
    tap(form(editor)->bgView);
    EXPECT_EQ(field(editor, "completeTimeLabel"), QStringLiteral("12"));
    EXPECT_EQ(form(editor)->isWhoSelected(), 0);
    EXPECT_FALSE(form(editor)->bgView->isVisible());
}

TEST_F(WeightGoalEditor, anUnsetInitialWeightKeepsTheWholeKilogramsAndStoredWeeksAreRead)
{
    const struct {
        const char* stored;
        const char* shown;
        int row;
    } cases[] = {{"12", "12", 11},  {"(null)", "0", 0}, {"", "0", 0},      {"0", "0", 0},
                 {"abc", "0", 0},  {"-3", "0", 0},     {"250", "250", 199}, {"200", "200", 199}};
    launchMain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto stored = CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("1024"));
        UserInfoDetailModel changed = *stored;
        // Each case writes its own cycle and an initial weight of "0" to user 1024 before opening
        // a fresh editor.
        changed.setUser_cycle(QString::fromUtf8(c.stored));
        changed.setUser_weightInit(QStringLiteral("0"));
        CoreDataManager::manager()->update(stored, changed);
        SettingWeightObjectViewController* editor = openEditor();
        // The initial weight reads 0.0kg: the kilograms stay where they were
        // (48 the first time), the tenths go to .0.
        tapRow(editor, SettingWeightObjectMainView::kInitialRowTag);
        EXPECT_EQ(form(editor)->pickerTitleLabel->text(), QStringLiteral("初始体重"));
        EXPECT_EQ(picker(editor)->selectedRowInComponent(0), 47);
        EXPECT_EQ(picker(editor)->selectedRowInComponent(1), 0);
        // The form's cancel handler is called directly so the weeks label is read untouched.
        form(editor)->canclePickerViewBtnClicked(nullptr);
        EXPECT_EQ(field(editor, "completeTimeLabel"), QLatin1String(c.shown));
        tapRow(editor, SettingWeightObjectMainView::kTimeRowTag);
        EXPECT_EQ(picker(editor)->selectedRowInComponent(0), c.row);
        confirm(editor);
        // Confirming writes the row plus one. A stored "0" thus becomes 1, and a stored "250"
        // becomes 200.
        EXPECT_EQ(field(editor, "completeTimeLabel"), QString::number(c.row + 1));
        // Popping straight through the navigation controller and dismissing alerts leaves the main
        // screen ready for the next case.
        mainScreen()->navigationController()->popToRootViewControllerAnimated(false);
        dismissAlerts();
    }
}

TEST_F(WeightGoalEditor, savingSendsTheFieldsThenUpdatesTheProfileReloadsAndLeaves)
{
    launchMain();
    int homeReloads = 0;
    QObject listener;
    // Counts the home reload notifications so the test can tell whether a save triggered one.
    NotificationCenter::defaultCenter().addObserver(&listener, QString::fromLatin1(REFRESH_HOME_SCROLLVIEW),
                                                    [&](const Notification&) { ++homeReloads; });
    SettingWeightObjectViewController* editor = openEditor();
    tapRow(editor, SettingWeightObjectMainView::kObjectRowTag);
    pick(editor, 64, 0);
    pick(editor, 3, 1);
    confirm(editor);

    // Refused: the server's text, the editor stays; no answer: the network alert.
    const struct {
        StubReply reply;
        const char* alert;
    } refusals[] = {{StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("保存失败")), "保存失败"},
                    {StubReply::envelope(7), "请求失败，请稍候再试！"},
                    {StubReply::dropConnection(), "网络请求失败，请检查您的网络设置！"}};
    // Status 1 shows the server's own text, another status (7) shows a fixed text, and a dropped
    // connection shows the network text. In each case the editor stays open, the stored goal stays
    // 58.0 and the home does not reload.
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.alert);
        backend().clearScripts();
        backend().on(savePath(), r.reply);
        tapThroughWindow(child<QPushButton>(editor, QStringLiteral("saveBtn")));
        waitForAnswer(editor);
        EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8(r.alert)});
        EXPECT_EQ(topScreen(), editor);
        dismissAlerts();
    }
    EXPECT_EQ(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("1024"))->user_weightObject(),
              QStringLiteral("58.0"));
    EXPECT_EQ(homeReloads, 0);

    // Expired, then accepted after the silent re-login.
    backend().clearRequests();
    backend().clearScripts();
    // The first save gets status 3, the re-login returns tok-new, and the repeated save is
    // accepted. A double tap must therefore yield exactly two save requests.
    backend().on(savePath(), StubReply::envelope(3));
    backend().on(savePath(), StubReply::envelope(0, QStringLiteral("修改成功")));
    backend().on(loginPath(), StubReply::json(loginAnswer(QStringLiteral("tok-new"))));
    backend().on(planPath(), plan(1500, 200));
    // Pressed twice at once: one save (and its one repeat after the re-login).
    doubleTapThroughWindow(child<QPushButton>(editor, QStringLiteral("saveBtn")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == mainScreen(); }, 10000));
    const auto saves = backend().requestsTo(savePath());
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(saves[1].method, QStringLiteral("POST"));
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("userid"), QStringLiteral("1024")}, {QStringLiteral("weightinitial"), QStringLiteral("70.0")},
        {QStringLiteral("weightgoal"), QStringLiteral("65.3")},   {QStringLiteral("weight"), QStringLiteral("0.0")},
        {QStringLiteral("cycle"), QStringLiteral("12")},          {QStringLiteral("ut"), QStringLiteral("tok-new")}};
    // The repeated save POSTs the picked goal, the stored initial weight and weeks, and the new
    // token as ut.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(saves[1].formValue(key), value) << key.toStdString();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("修改成功！")});
    const auto stored = CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("1024"));
    EXPECT_EQ(stored->user_weightInit(), QStringLiteral("70.0"));
    EXPECT_EQ(stored->user_weightObject(), QStringLiteral("65.3"));
    EXPECT_EQ(stored->user_cycle(), QStringLiteral("12"));
    // Success updates the stored profile, sends exactly one home reload notification, and is
    // followed by a new plan request.
    EXPECT_EQ(homeReloads, 1);
    ASSERT_TRUE(backend().waitForRequestsTo(planPath(), 1));
}

TEST_F(WeightGoalEditor, leavingAsksOnlyWhenAGoalValueChanged)
{
    launchMain();
    SettingWeightObjectViewController* editor = openEditor();
    // The same values picked again: no question.
    tapRow(editor, SettingWeightObjectMainView::kObjectRowTag);
    // Confirming the unchanged target counts as no change, so going back leaves without any
    // question.
    confirm(editor);
    tapBack(editor);
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_EQ(topScreen(), mainScreen());

    editor = openEditor();
    QPointer<SettingWeightObjectViewController> alive(editor);
    tapRow(editor, SettingWeightObjectMainView::kTimeRowTag);
    // Row 7 sets 8 weeks. Because this differs from the stored 12, leaving by swipe or back must
    // ask first.
    pick(editor, 7, 0);
    confirm(editor);
    EXPECT_EQ(field(editor, "completeTimeLabel"), QStringLiteral("8"));
    swipeRight(form(editor)->currentWeightLabel);
    QCoreApplication::processEvents();
    ASSERT_EQ(alertMessages(), QStringList{QStringLiteral("是否放弃本次修改？")});
    EXPECT_EQ(AlertView::lastAlert()->title(), QStringLiteral("提示"));
    EXPECT_EQ(AlertView::lastAlert()->buttonTitles(), (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
    // Button 1 keeps the editor open. Button 0 later leaves without sending any save, and the
    // stored cycle stays 12.
    AlertView::lastAlert()->clickButtonAtIndex(1);
    EXPECT_EQ(topScreen(), editor);
    tapBack(editor);
    AlertView::lastAlert()->clickButtonAtIndex(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(topScreen(), mainScreen());
    EXPECT_EQ(backend().countTo(savePath()), 0);
    EXPECT_EQ(CoreDataManager::manager()->queryUserDetailModel(QStringLiteral("1024"))->user_cycle(), QStringLiteral("12"));
}

TEST_F(WeightGoalEditor, aRangeRequestThatFailsLeavesTheHintHiddenAndEditingWorks)
{
    launchMain();
    const struct {
        const char* what;
        StubReply reply;
        const char* alert;
    } cases[] = {
        {"two entries", StubReply::envelope(0, QJsonObject{{QStringLiteral("shapingweight"),
                                                            QJsonObject{{QStringLiteral("ranges"),
                                                                         QJsonArray{QJsonObject{{QStringLiteral("value"), 40}},
                                                                                    QJsonObject{{QStringLiteral("value"), 80}}}}}}}),
         nullptr},
        {"no data", StubReply::envelope(0), nullptr},
        {"server error", StubReply::envelope(1, QJsonValue::Undefined, QStringLiteral("请先完善个人资料！")),
         "请先完善个人资料！"},
        {"no answer", StubReply::dropConnection(), "网络请求失败，请检查您的网络设置！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingWeightObjectViewController* editor = openEditor(c.reply);
        EXPECT_FALSE(form(editor)->tintLabel->isVisible());
        EXPECT_EQ(alertMessages(), c.alert ? QStringList{QString::fromUtf8(c.alert)} : QStringList());
        dismissAlerts();
        tapRow(editor, SettingWeightObjectMainView::kObjectRowTag);
        // Editing must still work without ranges: kilogram row 49 with tenths row 0 gives 50.0kg.
        pick(editor, 49, 0);
        confirm(editor);
        EXPECT_EQ(field(editor, "objectWeightLabel"), QStringLiteral("50.0kg"));
        mainScreen()->navigationController()->popToRootViewControllerAnimated(false);
    }
}

// The editor on the 3.5-inch screen, picker open.
class WeightGoalEditorShort : public WeightGoalEditor {
protected:
    void SetUp() override
    {
        // The height is set before the base SetUp so the screens are built short. TearDown
        // restores kTallHeight after the base teardown so later tests see the tall screen.
        ASSERT_TRUE(DeviceScreen::setHeight(DeviceScreen::kShortHeight));
        WeightGoalEditor::SetUp();
    }
    void TearDown() override
    {
        WeightGoalEditor::TearDown();
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
};

TEST_F(WeightGoalEditorShort, theFormAndThePlanFitTheShortScreen)
{
    launchMain();
    backend().on(planPath(), plan(1200, 300));
    // Index 2 opens the plan tab, whose plan request must be answered before the screenshot is
    // saved.
    clickTab(2);
    waitForAnswer();
    saveScreenshot(QStringLiteral("plan_tab_480"));
    SettingWeightObjectViewController* editor = openEditor();
    tapRow(editor, SettingWeightObjectMainView::kInitialRowTag);
    saveScreenshot(QStringLiteral("goal_editor_picker_480"));
    QWidget* panel = form(editor)->pickerPanel;
    // The picker panel's bottom edge, mapped into editor coordinates, must land exactly on the
    // editor's bottom edge, so the panel ends flush with the short screen.
    EXPECT_EQ(panel->mapTo(editor, QPoint(0, panel->height())).y(), editor->height());
}
