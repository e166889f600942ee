/*
 * Drives the guest entry form reached from the workspace's first tool, using simulated taps, the
 * form's shared bottom-sheet picker and its next button. advance() moves the test clock past each
 * slide or push before the next check. guest() reads the profile stored under kGuest, and the
 * tests check what the form clears, writes and refuses there. The tests cover the reset on
 * opening, the one sheet serving four rows, the order of checks, the stored profile, double
 * presses, coming back from weighing, the next-step bar's shading and the layout on two screen
 * heights.
 */
#include "CoachFixture.h"

#include "Coach/GuestWeighController.h"
#include "Coach/NextStepView.h"
#include "Coach/VistorInfoViewController.h"
#include "PublicClasses/Widgets/BottomSheet.h"
#include "platform/DeviceScreen.h"
#include "platform/PickerView.h"
#include "platform/PlatformClock.h"

#include <QListWidget>

#include <iostream>

namespace {

// Every profile and result query in these tests uses this one id, so a stored guest always
// replaces the previous one.
const QString kGuest = QStringLiteral("0");

class GuestEntry : public CoachLaunch {
protected:
    void SetUp() override
    {
        CoachLaunch::SetUp();
        launchAs(true);
    }

    // 访客模式, the workspace's first tool.
    VistorInfoViewController* openFromTheWorkspace()
    {
        // Opening the workspace and tapping the widget named tool0 pushes the entry; the 600 ms
        // advance lets the push finish before top() is read.
        CoashManageViewController* workspace = openWorkspace();
        tap(child<QWidget>(workspace->getMainView(), QStringLiteral("tool0")));
        advance(600);
        // Yields null when the top controller is of another class, which is why callers assert on
        // the result first.
        return qobject_cast<VistorInfoViewController*>(top());
    }
    // Another entry over whatever is open, as a second visit of the tool makes.
    VistorInfoViewController* openAgain()
    {
        // Pushes without animation straight over the current top, so a loop can start each case on
        // a new form without going through the workspace.
        auto* entry = new VistorInfoViewController;
        navigation()->pushViewController(entry, false);
        advance(600);
        return entry;
    }

    // Presses near the widget's top-left corner, then processes events so click handlers have run
    // before the caller checks anything. A null widget fails the test and skips the press.
    static void tap(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
    }
    // Dimming views over the whole screen (the bar included).
    static int screenDims(VistorInfoViewController* entry)
    {
        // Only direct children of the controller are counted, so a dim laid inside the form's
        // content is not counted here; a test expects 1 while a sheet is up and 0 after it closes.
        int dims = 0;
        for (QWidget* view : entry->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            dims += ViewTags::tag(view) == 102 ? 1 : 0;
        return dims;
    }
    static VistorInfoMainView* form(VistorInfoViewController* entry) { return entry->getMainView(); }
    // The same picker object serves every row, and its components are rebuilt for whichever row
    // opened the sheet.
    static PickerView* wheels(VistorInfoViewController* entry) { return form(entry)->myShowPickerView->myPickerView(); }
    // Gives one entry per component, for example {64, 5, 0} for the three weight wheels.
    static QList<int> selectedRows(VistorInfoViewController* entry)
    {
        QList<int> rows;
        for (int c = 0; c < wheels(entry)->numberOfComponents(); ++c)
            rows.append(wheels(entry)->selectedRowInComponent(c));
        return rows;
    }
    static void press(VistorInfoViewController* entry, const char* button)
    {
        // Clicks a named button on the sheet, then waits 300 ms for the sheet to slide.
        QTest::mouseClick(child<QPushButton>(form(entry)->myShowPickerView, QLatin1String(button)), Qt::LeftButton);
        advance(300);
    }
    // Taps the row, turns the wheels to the rows and confirms; alerts closed.
    static void choose(VistorInfoViewController* entry, const char* row, const QList<int>& rows)
    {
        tap(child<QWidget>(form(entry), QLatin1String(row)));
        advance(300);
        for (int c = 0; c < rows.size(); ++c)
            wheels(entry)->pickRow(rows.at(c), c);
        press(entry, "confirmBtn");
        dismissAlerts();
    }
    // An empty name or a negative row leaves that field untouched, so a validation case can omit
    // exactly one input. Fields are filled in form order: name, age, sex, height.
    static void fill(VistorInfoViewController* entry, const QString& name, int ageRow, int sexRow, int statureRow)
    {
        if (!name.isEmpty())
            typeInto(form(entry)->nameTextField, name);
        if (ageRow >= 0)
            choose(entry, "birthdayRow", {ageRow});
        if (sexRow >= 0)
            choose(entry, "sexRow", {sexRow});
        if (statureRow >= 0)
            choose(entry, "statureRow", {statureRow});
    }
    static void next(VistorInfoViewController* entry)
    {
        // The 600 ms wait lets a push to the weighing screen finish before top() is compared.
        QTest::mouseClick(form(entry)->nextBtn, Qt::LeftButton);
        advance(600);
    }
    static std::optional<UserInfoDetailModel> guest() { return CoreDataManager::manager()->queryUserDetailModel(kGuest); }
    // The year comes from the test clock's local time, so expected birthdates follow the same
    // clock the form uses.
    static int thisYear() { return PlatformClock::instance().now().toLocalTime().date().year(); }
    // Stands in for a finished weighing: result id 9001 with weight 63.5 under the guest id; later
    // tests look for that id to see the result survive.
    static void storeAGuestResult()
    {
        UserBodyTestInfoModel result;
        result.setUser_id(kGuest);
        result.setUser_weight(QStringLiteral("63.5"));
        result.setUser_testid(QStringLiteral("9001"));
        CoreDataManager::manager()->addTestDataIntoDataSourve(result);
    }
};

TEST_F(GuestEntry, theFirstToolForgetsTheLastGuestAndOpensAnEmptyForm)
{
    // A previous guest and a result are stored first, so finding both gone after opening shows
    // that the first tool clears them.
    UserInfoDetailModel last;
    last.setUser_id(kGuest);
    last.setUser_name(QStringLiteral("上一位"));
    CoreDataManager::manager()->addIntoDataSource(last);
    storeAGuestResult();

    VistorInfoViewController* entry = openFromTheWorkspace();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(titleOf(entry), QStringLiteral("访客"));
    EXPECT_FALSE(guest().has_value());
    EXPECT_FALSE(CoreDataManager::manager()->queryUserTestDataModel(kGuest).has_value());
    EXPECT_NE(ViewTags::viewWithTag(form(entry), VistorInfoMainView::kContentTag), nullptr);
    EXPECT_TRUE(form(entry)->nameTextField->text().isEmpty());
    for (QLabel* value : {form(entry)->birthdayLabel, form(entry)->sexLabel, form(entry)->statureLabel,
                          form(entry)->weightInitLabel})
        EXPECT_TRUE(value->text().isEmpty()) << value->objectName().toStdString();
    // The rows from the top: name, age, sex, height, initial weight.
    int lastTop = -1;
    for (const char* row : {"nameRow", "birthdayRow", "sexRow", "statureRow", "weightInitRow"}) {
        auto* line = child<QWidget>(form(entry), QLatin1String(row));
        ASSERT_NE(line, nullptr) << row;
        EXPECT_GT(line->y(), lastTop) << row;
        lastTop = line->y();
    }

    // Fires every right-swipe recognizer on the entry, which should pop back to the workspace.
    for (GestureRecognizer* recognizer : GestureRecognizer::recognizersOf(entry)) {
        if (recognizer->kind() == GestureRecognizer::Kind::RightSwipe)
            recognizer->trigger();
    }
    advance(600);
    EXPECT_STREQ(top()->metaObject()->className(), "CoashManageViewController");
}

// One sheet serves the four choice rows.
TEST_F(GuestEntry, theSheetOpensOnTheDefaultOrTheShownValueAndWritesTheChoice)
{
    VistorInfoViewController* entry = openFromTheWorkspace();
    ASSERT_NE(entry, nullptr);
    // rowCounts and firstTitles describe each wheel, defaults is the row expected on first
    // opening, and label is a pointer to member so one loop can read the right label on the view.
    struct Case {
        const char* row;
        QString title;
        QList<int> rowCounts;
        QStringList firstTitles;
        QList<int> defaults; // -1: whatever the wheel showed last
        QList<int> picked;
        QLabel* VistorInfoMainView::*label;
        QString shown;
    };
    // Shown values are first title plus row: height row 115 over 50 gives 165 cm, weight rows 64
    // and 5 over 1 and .0 give 65.5kg, age row 39 over 6 gives 45.
    const QList<Case> cases = {
        {"sexRow", QStringLiteral("性别"), {2}, {QStringLiteral("男")}, {0}, {1}, &VistorInfoMainView::sexLabel,
         QStringLiteral("女")},
        {"statureRow", QStringLiteral("身高"), {151, 1}, {QStringLiteral("50"), QStringLiteral("cm")}, {120, 0}, {115, 0},
         &VistorInfoMainView::statureLabel, QStringLiteral("165 cm")},
        {"weightInitRow", QStringLiteral("初始体重"), {200, 10, 1},
         {QStringLiteral("1"), QStringLiteral(".0"), QStringLiteral("kg")}, {50, -1, 0}, {64, 5, 0},
         &VistorInfoMainView::weightInitLabel, QStringLiteral("65.5kg")},
        {"birthdayRow", QStringLiteral("年龄"), {95}, {QStringLiteral("6")}, {24}, {39}, &VistorInfoMainView::birthdayLabel,
         QStringLiteral("45")},
    };
    VistorInfoMainView* view = form(entry);
    QWidget* content = ViewTags::viewWithTag(view, VistorInfoMainView::kContentTag);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        tap(child<QWidget>(view, QLatin1String(c.row)));
        advance(300);
        // Offset 0 means the sheet is fully up; BottomSheet::kHeight means it has slid fully out.
        EXPECT_EQ(BottomSheet::bottomOffset(view->myShowPickerView), 0);
        EXPECT_EQ(view->myShowPickerView->titleLabel->text(), c.title);
        ASSERT_EQ(wheels(entry)->numberOfComponents(), c.rowCounts.size());
        for (int k = 0; k < c.rowCounts.size(); ++k) {
            EXPECT_EQ(wheels(entry)->numberOfRowsInComponent(k), c.rowCounts.at(k));
            EXPECT_EQ(wheels(entry)->wheel(k)->item(0)->text(), c.firstTitles.at(k));
            EXPECT_EQ(wheels(entry)->rowHeight(k), 32);
            if (c.defaults.at(k) >= 0) {
                EXPECT_EQ(wheels(entry)->selectedRowInComponent(k), c.defaults.at(k)) << k;
            }
        }
        // The form below the sheet and the bar above it are dimmed.
        EXPECT_NE(ViewTags::viewWithTag(content, 102), nullptr);
        // The dim over the bar is a direct child of the controller, separate from the one inside
        // content.
        EXPECT_EQ(screenDims(entry), 1);
        for (int k = 0; k < c.picked.size(); ++k)
            wheels(entry)->pickRow(c.picked.at(k), k);
        press(entry, "confirmBtn");
        EXPECT_EQ(BottomSheet::bottomOffset(view->myShowPickerView), BottomSheet::kHeight);
        // The dims are removed by deferred deletion, so pending deletes are flushed before
        // checking that they are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ViewTags::viewWithTag(content, 102), nullptr);
        EXPECT_EQ(screenDims(entry), 0);
        EXPECT_EQ((view->*c.label)->text(), c.shown);
        dismissAlerts();

        // Opened again, the wheels stand on the value shown, not on the default.
        wheels(entry)->pickRow(0, 0);
        tap(child<QWidget>(view, QLatin1String(c.row)));
        advance(300);
        EXPECT_EQ(selectedRows(entry), c.picked);
        press(entry, "cancleBtn");
        // Cancel leaves the label as the earlier confirm wrote it.
        EXPECT_EQ((view->*c.label)->text(), c.shown);
    }
    // Any alert raised on a confirm was dismissed in the loop, and cancelling raises none.
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(GuestEntry, choosingASexWarnsThatItStaysAndCancellingKeepsTheLabel)
{
    VistorInfoViewController* entry = openFromTheWorkspace();
    ASSERT_NE(entry, nullptr);
    // Row 0 is chosen first; choose() closes any alert this raises.
    choose(entry, "sexRow", {0});
    tap(child<QWidget>(form(entry), QStringLiteral("sexRow")));
    advance(300);
    // Switching to row 1 gives the single-button warning below, with confirm as its only button.
    wheels(entry)->pickRow(1, 0);
    press(entry, "confirmBtn");
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* alert = AlertView::visibleAlerts().constFirst();
    EXPECT_EQ(alert->title(), QStringLiteral("提示"));
    EXPECT_EQ(alert->message(), QStringLiteral("您当前选择的性别为女，注册后，资料中的性别将不能修改！"));
    EXPECT_EQ(alert->buttonTitles(), QStringList{QStringLiteral("确认")});
    dismissAlerts();
    EXPECT_EQ(form(entry)->sexLabel->text(), QStringLiteral("女"));

    tap(child<QWidget>(form(entry), QStringLiteral("sexRow")));
    advance(300);
    // With the sheet cancelled, the wheel's row 0 is discarded and the label keeps the second
    // choice.
    wheels(entry)->pickRow(0, 0);
    press(entry, "cancleBtn");
    EXPECT_TRUE(alertMessages().isEmpty());
    EXPECT_EQ(form(entry)->sexLabel->text(), QStringLiteral("女"));
}

TEST_F(GuestEntry, theChecksStopAtTheFirstFaultAndNothingIsStored)
{
    struct Case {
        QString name;
        int ageRow, sexRow, statureRow;
        QString alert;
    };
    // Each case omits or breaks exactly one input. The expected alert shows the order of checks:
    // empty name, name format, age, sex, height.
    const QList<Case> cases = {
        {QString(), 24, 0, 120, QStringLiteral("请输入您的名字！")},
        // A blank in the name is refused before anything else is looked at.
        {QStringLiteral("张 三"), -1, -1, -1, QStringLiteral("姓名格式错误，请输入中英文、数字或下划线！")},
        {QStringLiteral("abcdefghij0123456789x"), 24, 0, 120, QStringLiteral("姓名格式错误，请输入中英文、数字或下划线！")},
        {QStringLiteral("张三"), -1, 0, 120, QStringLiteral("请输入您的生日！")},
        {QStringLiteral("张三"), 24, -1, 120, QStringLiteral("请输入您的性别！")},
        {QStringLiteral("张三"), 24, 0, -1, QStringLiteral("请输入您的身高！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert.toStdString() + " " + c.name.toStdString());
        VistorInfoViewController* entry = openAgain();
        fill(entry, c.name, c.ageRow, c.sexRow, c.statureRow);
        next(entry);
        // Exactly one alert appears, so checking stops at the first fault.
        EXPECT_EQ(alertMessages(), QStringList{c.alert});
        dismissAlerts();
        EXPECT_FALSE(guest().has_value());
        // A refused next keeps the entry on top; nothing is pushed.
        EXPECT_EQ(top(), entry);
    }
}

TEST_F(GuestEntry, goingOnStoresTheGuestAsUserZeroWithoutTheInitialWeight)
{
    struct Case {
        int ageRow;
        int age;
        int sexRow;
        QString gender;
        QList<int> weightRows; // empty: never chosen
    };
    // The two cases test both ends of the age wheel: row 0 gives age 6 and row 94 gives 100. Sex
    // row 0 stores gender "1" and row 1 stores "2".
    const QList<Case> cases = {
        {0, 6, 0, QStringLiteral("1"), {}},
        {94, 100, 1, QStringLiteral("2"), {64, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        VistorInfoViewController* entry = openAgain();
        // The second pass needs the newly opened entry to have cleared the guest that the first
        // pass stored.
        ASSERT_FALSE(guest().has_value());
        // Height row 100 over the first title 50 gives 150 cm.
        fill(entry, QStringLiteral("李四_2"), c.ageRow, c.sexRow, 100);
        EXPECT_EQ(form(entry)->statureLabel->text(), QStringLiteral("150 cm"));
        if (!c.weightRows.isEmpty())
            choose(entry, "weightInitRow", c.weightRows);
        next(entry);
        EXPECT_TRUE(alertMessages().isEmpty());
        // Age maps to the first of January of (current year minus age); age 6 gives a year six
        // before the test clock's year.
        const QString birthdate = QStringLiteral("%1-01-01").arg(thisYear() - c.age);
        const std::optional<UserInfoDetailModel> stored = guest();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->user_id(), kGuest);
        EXPECT_EQ(stored->user_name(), QStringLiteral("李四_2"));
        EXPECT_EQ(stored->user_birthDay(), birthdate);
        EXPECT_EQ(stored->user_stature(), QStringLiteral("150"));
        EXPECT_EQ(stored->user_gender(), c.gender);
        // The stored initial weight stays "0.0" even when 65.5kg was chosen on the sheet.
        EXPECT_EQ(stored->user_weightInit(), QStringLiteral("0.0"));
        // The weighing screen gets the same birthdate, height as a float and gender as an int
        // parsed from the stored text.
        auto* weighing = qobject_cast<GuestWeighController*>(top());
        ASSERT_NE(weighing, nullptr);
        EXPECT_EQ(weighing->vistorBirthdate(), birthdate);
        EXPECT_EQ(weighing->vistorHeight(), 150.0f);
        EXPECT_EQ(weighing->vistorGender(), c.gender.toInt());
    }
}

// With the form complete, a double press on a sheet's 确定 chooses and
// closes; the second press, while the sheet slides away or once it has
// gone, does not press 下一步 beneath it.
TEST_F(GuestEntry, aDoublePressOnASheetsConfirmDoesNotGoOnToTheWeighing)
{
    VistorInfoViewController* entry = openAgain();
    fill(entry, QStringLiteral("李四"), 0, 0, 100);
    // With real animations the sheet takes time to slide out, which is when a second press could
    // land on the button beneath.
    PlatformClock::instance().setAnimationsInstant(false);
    QPushButton* confirm = child<QPushButton>(form(entry)->myShowPickerView, QStringLiteral("confirmBtn"));
    // Gaps of 0, 100 and 300 ms put the second press at once, mid-slide and after the slide.
    for (qint64 gap : {0, 100, 300}) {
        SCOPED_TRACE(gap);
        tapThroughWindow(child<QWidget>(form(entry), QStringLiteral("statureRow")));
        advance(BottomSheet::kSlideMs);
        // Row 101 gives 151 cm, so the first press did confirm.
        wheels(entry)->pickRow(101, 0);
        // The point is taken before the sheet moves. The next button is then found under it, so
        // the second press really fell on that button.
        const QPoint at = confirm->mapTo(window(), confirm->rect().center());
        doubleTapThroughWindow(confirm, gap);
        advance(600);
        EXPECT_EQ(form(entry)->statureLabel->text(), QStringLiteral("151 cm"));
        QWidget* under = window()->childAt(at);
        EXPECT_TRUE(under == form(entry)->nextBtn || form(entry)->nextBtn->isAncestorOf(under));
        EXPECT_TRUE(alertMessages().isEmpty());
        EXPECT_EQ(top(), entry);
        EXPECT_FALSE(guest().has_value());
    }
    // Its own press goes on.
    tapThroughWindow(form(entry)->nextBtn);
    advance(600);
    EXPECT_NE(qobject_cast<GuestWeighController*>(top()), nullptr);
}

TEST_F(GuestEntry, comingBackFromTheWeighingKeepsTheFormAndTheGuestsResult)
{
    VistorInfoViewController* entry = openFromTheWorkspace();
    ASSERT_NE(entry, nullptr);
    // Age row 24 gives 30, sex row 0 gives 男 and height row 120 gives 170 cm; weight rows 70 and 3
    // give 71.3kg.
    fill(entry, QStringLiteral("王五"), 24, 0, 120);
    choose(entry, "weightInitRow", {70, 3, 0});
    next(entry);
    ASSERT_TRUE(guest().has_value());

    // The weighing over the form stores a result and copies its weight into the profile.
    ASSERT_NE(qobject_cast<GuestWeighController*>(top()), nullptr);
    // Acts as the weighing would: it stores the result and writes the measured weight into the
    // guest profile.
    storeAGuestResult();
    UserInfoDetailModel weighed = *guest();
    weighed.setUser_weight(QStringLiteral("63.5"));
    CoreDataManager::manager()->addIntoDataSource(weighed);
    // Coming back by pop must not clear the form or the guest, unlike opening from the tool.
    navigation()->popToViewController(entry, false);
    advance(600);
    ASSERT_EQ(top(), entry);
    EXPECT_EQ(form(entry)->nameTextField->text(), QStringLiteral("王五"));
    EXPECT_EQ(form(entry)->birthdayLabel->text(), QStringLiteral("30"));
    EXPECT_EQ(form(entry)->sexLabel->text(), QStringLiteral("男"));
    EXPECT_EQ(form(entry)->statureLabel->text(), QStringLiteral("170 cm"));
    EXPECT_EQ(form(entry)->weightInitLabel->text(), QStringLiteral("71.3kg"));

    // Height row 130 gives 180. A second next rewrites the profile but keeps its weight and the
    // stored result with id 9001.
    choose(entry, "statureRow", {130});
    next(entry);
    const std::optional<UserInfoDetailModel> stored = guest();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->user_stature(), QStringLiteral("180"));
    EXPECT_EQ(stored->user_weight(), QStringLiteral("63.5"));
    const std::optional<UserBodyTestInfoModel> result = CoreDataManager::manager()->queryUserTestDataModel(kGuest);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->user_testid(), QStringLiteral("9001"));
}

// The next-step bar of the guest screens.
TEST_F(GuestEntry, theNextStepBarIsPaleAndDisabledUntilTheGuestHasAResult)
{
    auto* host = new ViewController;
    navigation()->pushViewController(host, false);
    advance(600);
    // The bar is laid across the host's full width along its bottom 44 pixels.
    NextStepView* bar = NextStepView::addTo(host);
    EXPECT_EQ(bar->geometry(), QRect(0, host->height() - 44, host->width(), 44));
    ASSERT_NE(bar->button(), nullptr);
    int taps = 0;
    QObject::connect(bar->button(), &QPushButton::clicked, [&taps] { ++taps; });
    // Events are processed so the bar has repainted before the pixel at (4, 4) is sampled from a
    // grab.
    const auto shade = [bar] {
        QCoreApplication::processEvents();
        return bar->grab().toImage().pixelColor(4, 4);
    };

    // With the guest's results deleted, the refresh gives a disabled button whose clicks never
    // reach the counter.
    CoreDataManager::manager()->deleteUserBodyTestAccording(kGuest);
    bar->refreshTheButtonState();
    const QColor pale = shade();
    std::cout << saveScreenshot(QStringLiteral("guest_next_step_bar_pale")).toStdString() << '\n';
    EXPECT_FALSE(bar->button()->isEnabled());
    QTest::mouseClick(bar->button(), Qt::LeftButton);
    EXPECT_EQ(taps, 0);

    // A stored guest result is what enables the button.
    storeAGuestResult();
    bar->refreshTheButtonState();
    const QColor green = shade();
    std::cout << saveScreenshot(QStringLiteral("guest_next_step_bar_enabled")).toStdString() << '\n';
    EXPECT_TRUE(bar->button()->isEnabled());
    QTest::mouseClick(bar->button(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // Half white over the main colour, then the main colour itself.
    const QColor main = Unity::getMainStyleColor();
    EXPECT_NEAR(green.red(), main.red(), 2);
    EXPECT_NEAR(green.green(), main.green(), 2);
    EXPECT_NEAR(green.blue(), main.blue(), 2);
    // Pale must be halfway between the main colour and white: a main red of 100 gives about 177,
    // within 3.
    EXPECT_NEAR(pale.red(), (main.red() + 255) / 2, 3);
    EXPECT_NEAR(pale.blue(), (main.blue() + 255) / 2, 3);
}

// The form and its sheet on both screen heights.
class GuestEntryScreens : public GuestEntry, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The height is set before the base SetUp so the launch lays out at that height; an
        // unsupported height fails here.
        ASSERT_TRUE(DeviceScreen::setHeight(GetParam()));
        GuestEntry::SetUp();
    }
    void TearDown() override
    {
        GuestEntry::TearDown();
        // Restores the tall height so later tests do not inherit the short one.
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
};

TEST_P(GuestEntryScreens, theFormAndTheSheetFitTheScreen)
{
    VistorInfoViewController* entry = openFromTheWorkspace();
    ASSERT_NE(entry, nullptr);
    fill(entry, QStringLiteral("赵六"), 24, 1, 115);
    choose(entry, "weightInitRow", {64, 5, 0});
    // The bottom edge of the next button, in window coordinates, must lie within the screen height
    // with every field filled.
    EXPECT_LE(form(entry)->nextBtn->mapTo(window(), QPoint(0, form(entry)->nextBtn->height())).y(), GetParam());
    std::cout << saveScreenshot(QStringLiteral("guest_entry_form_%1").arg(GetParam())).toStdString() << '\n';
    tap(child<QWidget>(form(entry), QStringLiteral("weightInitRow")));
    advance(300);
    // The open sheet's bottom edge sits exactly on the window's bottom edge.
    EXPECT_EQ(form(entry)->myShowPickerView->mapTo(window(), QPoint(0, BottomSheet::kHeight)).y(), GetParam());
    std::cout << saveScreenshot(QStringLiteral("guest_entry_sheet_%1").arg(GetParam())).toStdString() << '\n';
}

// Runs the suite at the short and the tall height, naming each run h followed by its height.
INSTANTIATE_TEST_SUITE_P(BothHeights, GuestEntryScreens,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });

} // namespace
