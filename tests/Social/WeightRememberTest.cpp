/*
 * Drives the weight-reminder settings screen through its time and weekday panels and checks both
 * what it shows and what it writes to UserDefaults. Each test seeds a stored time of "8:5" and
 * weekdays "0:2:4" under keys prefixed with a fixed login ID. It pushes the screen over a root,
 * then taps rows, picks wheel rows and clicks buttons it finds by object name. Panel state is read
 * from offsets: an open panel reports 0, a closed time panel reports its height, and a closed week
 * panel reports minus its height. Saving writes the confirmed choice and pops back, while cancel,
 * a tap on the dimmed layer and a right swipe leave the store alone.
 */
#include "support/UiTestCase.h"

#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/Session.h"
#include "Social/WeightRememberMainView.h"
#include "Social/WeightRememberViewController.h"
#include "platform/NavigationController.h"
#include "platform/PickerView.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
namespace weight_remember_test {

// Prefix of every key the tests read and write; SetUp makes it the session's login so the screen
// uses the same keys.
const QString kLoginId = QStringLiteral("1024");

// Writes and reads go through the same login-prefixed key, so a value the screen saves under the
// session's login is what stored() returns.
void store(const char* key, const QString& value)
{
    UserDefaults::standard().setObject(value, kLoginId + QLatin1String(key));
}

QString stored(const char* key)
{
    return UserDefaults::standard().stringForKey(kLoginId + QLatin1String(key));
}

} // namespace weight_remember_test
} // namespace

using namespace weight_remember_test;

class WeightRemember : public UiTestCase {
protected:
    void SetUp() override
    {
        UiTestCase::SetUp();
        // Set before any screen is built, so the screen reads and writes the keys that store()
        // seeds.
        Session::instance()->setCurrentLoginID(kLoginId);
        // Seeded in the unpadded form "8:5"; the label shows it as "08:05", and saving without a
        // change must keep this form.
        store(USER_SET_NOTIFY_TIME_NAME, QStringLiteral("8:5"));
        // Weekday indexes 0, 2 and 4, shown as 周一、周三、周五 and as the checked state of weekday
        // buttons 0, 2 and 4.
        store(USER_SET_NOTIFY_REPEAT_WEEK_NAME, QStringLiteral("0:2:4"));
    }

    // The screen pushed over a root, as the settings row pushes it.
    void open()
    {
        showRoot(new ViewController);
        screen = new WeightRememberViewController;
        // Pushed without animation; advance(600) then lets pending layout and timers settle before
        // the main view is read.
        navigation()->pushViewController(screen, false);
        advance(600);
        view = screen->getMainView();
        ASSERT_NE(view, nullptr);
    }
    QWidget* row(qint64 tag) const { return ViewTags::viewWithTag(view, tag); }
    QPushButton* button(const char* name) const { return child<QPushButton>(screen, QLatin1String(name)); }
    QPushButton* weekday(int index) const { return button(QStringLiteral("weekBtn%1").arg(index).toLatin1().constData()); }
    // The dimmed state is read as the presence of a view tagged 102 under the controller's view,
    // not from bgView.
    bool isDimmed() const { return ViewTags::viewWithTag(screen->view(), 102) != nullptr; }

    // QPointer, so the pointer reads null once the controller is deleted after being popped.
    QPointer<WeightRememberViewController> screen;
    WeightRememberMainView* view = nullptr;
};

TEST_F(WeightRemember, opensOnTheStoredTimeAndWeekdaysWithBothPanelsClosed)
{
    open();
    EXPECT_EQ(view->timeLabel->text(), QStringLiteral("08:05"));
    EXPECT_EQ(view->weekLabel->text(), QStringLiteral("周一、周三、周五"));
    // The hour wheel of 500 rows starts at 240 + 8 = 248 and the minute wheel of 1200 rows at 600
    // + 5 = 605, near the middle of each repeating wheel.
    EXPECT_EQ(view->inWeightPickerV->selectedRowInComponent(0), 248);
    EXPECT_EQ(view->inWeightPickerV->selectedRowInComponent(1), 605);
    EXPECT_EQ(view->inWeightPickerV->numberOfRowsInComponent(0), 500);
    EXPECT_EQ(view->inWeightPickerV->numberOfRowsInComponent(1), 1200);
    EXPECT_EQ(view->timePanelOffset(), WeightRememberMainView::kTimePanelHeight);
    EXPECT_EQ(view->weekPanelOffset(), -WeightRememberMainView::kWeekPanelHeight);
    EXPECT_TRUE(view->bgView->isHidden());
    EXPECT_NE(ViewTags::viewWithTag(view, WeightRememberMainView::kContentTag), nullptr);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(weekday(i)->isChecked(), i == 0 || i == 2 || i == 4) << i;

    // The wheels repeat 00…23 and 00…59 with two digits.
    const struct {
        int row;
        int component;
        const char* title;
    } titles[] = {{0, 0, "00"}, {9, 0, "09"}, {23, 0, "23"}, {24, 0, "00"}, {499, 0, "19"},
                  {5, 1, "05"}, {59, 1, "59"}, {60, 1, "00"}, {1199, 1, "59"}, {0, 2, ""}};
    // Titles are the row modulo 24 or 60, padded to two digits: row 499 gives 499 − 480 = 19 and
    // row 1199 gives 59; a component past the two wheels gets an empty title.
    for (const auto& t : titles)
        EXPECT_EQ(view->titleForRow(view->inWeightPickerV, t.row, t.component), QString::fromLatin1(t.title))
            << t.row << "/" << t.component;
}

TEST_F(WeightRemember, eachPanelOpensDimmedAndItsCancelClosesItAndKeepsTheText)
{
    open();
    tap(row(WeightRememberMainView::kTimeRowTag));
    EXPECT_EQ(view->timePanelOffset(), 0);
    EXPECT_FALSE(view->bgView->isHidden());
    EXPECT_TRUE(isDimmed());
    saveScreenshot(QStringLiteral("reminder_time_panel"));
    // Rows 261 and 630 stand for 21:30 in the wheels' middle block; cancel must drop them.
    view->inWeightPickerV->pickRow(240 + 21, 0);
    view->inWeightPickerV->pickRow(600 + 30, 1);
    QTest::mouseClick(button("canclePickerViewBtn"), Qt::LeftButton);
    EXPECT_EQ(view->timePanelOffset(), WeightRememberMainView::kTimePanelHeight);
    EXPECT_TRUE(view->bgView->isHidden());
    EXPECT_FALSE(isDimmed());
    EXPECT_EQ(view->timeLabel->text(), QStringLiteral("08:05"));
    // timeStr keeps the stored unpadded form even though the label is padded.
    EXPECT_EQ(view->timeStr(), QStringLiteral("8:5"));

    // Reopened, the wheels show the time of the text again.
    tap(row(WeightRememberMainView::kTimeRowTag));
    EXPECT_EQ(view->inWeightPickerV->selectedRowInComponent(0), 248);
    // Opening the other panel closes this one.
    tap(row(WeightRememberMainView::kRepeatRowTag));
    EXPECT_EQ(view->timePanelOffset(), WeightRememberMainView::kTimePanelHeight);
    EXPECT_EQ(view->weekPanelOffset(), 0);
    saveScreenshot(QStringLiteral("reminder_week_panel"));
    // Unchecks weekday 0; cancel then closes the panel without changing the label or repeatStr.
    QTest::mouseClick(weekday(0), Qt::LeftButton);
    QTest::mouseClick(button("cancleRepeatBtn"), Qt::LeftButton);
    EXPECT_EQ(view->weekPanelOffset(), -WeightRememberMainView::kWeekPanelHeight);
    EXPECT_FALSE(isDimmed());
    EXPECT_EQ(view->weekLabel->text(), QStringLiteral("周一、周三、周五"));
    EXPECT_EQ(view->repeatStr(), QStringLiteral("0:2:4"));

    // The toggle is kept until the next confirm takes it.
    tap(row(WeightRememberMainView::kRepeatRowTag));
    EXPECT_FALSE(weekday(0)->isChecked());
    QTest::mouseClick(button("confirmRepeatBtn"), Qt::LeftButton);
    EXPECT_EQ(view->weekLabel->text(), QStringLiteral("周三、周五"));
    // Confirm rebuilds both the label and the stored form from the button states, so the toggle
    // made before the cancel now counts.
    EXPECT_EQ(view->repeatStr(), QStringLiteral("2:4"));

    // A tap on the dimmed layer slides the panels out and leaves the rest.
    tap(row(WeightRememberMainView::kTimeRowTag));
    tap(view->bgView);
    EXPECT_EQ(view->timePanelOffset(), WeightRememberMainView::kTimePanelHeight);
    EXPECT_EQ(view->weekPanelOffset(), -WeightRememberMainView::kWeekPanelHeight);
}

TEST_F(WeightRemember, saveStoresTheConfirmedChoiceTurnsTheReminderOnAndGoesBack)
{
    open();
    tap(row(WeightRememberMainView::kTimeRowTag));
    view->inWeightPickerV->pickRow(240 + 21, 0);
    view->inWeightPickerV->pickRow(600 + 30, 1);
    QTest::mouseClick(button("confirmPickerViewBtn"), Qt::LeftButton);
    EXPECT_EQ(view->timeLabel->text(), QStringLiteral("21:30"));
    tap(row(WeightRememberMainView::kRepeatRowTag));
    // Unchecking all three seeded days leaves none, which the label shows as 永不.
    for (int i : {0, 2, 4})
        QTest::mouseClick(weekday(i), Qt::LeftButton);
    QTest::mouseClick(button("confirmRepeatBtn"), Qt::LeftButton);
    EXPECT_EQ(view->weekLabel->text(), QStringLiteral("永不"));
    // Toggled after the confirm: not saved.
    tap(row(WeightRememberMainView::kRepeatRowTag));
    QTest::mouseClick(weekday(6), Qt::LeftButton);
    QTest::mouseClick(button("cancleRepeatBtn"), Qt::LeftButton);

    QTest::mouseClick(button("saveBtn"), Qt::LeftButton);
    // Save is followed by a pop; advancing lets the pop finish before the stack is counted.
    advance(600);
    // The on/off key, never written in SetUp, is set to "1" by saving.
    EXPECT_EQ(stored(USER_SET_NOTIFY_ON_OFF), QStringLiteral("1"));
    EXPECT_EQ(stored(USER_SET_NOTIFY_TIME_NAME), QStringLiteral("21:30"));
    EXPECT_EQ(stored(USER_SET_NOTIFY_REPEAT_WEEK_NAME), QString());
    // No weekdays are saved as an empty string rather than a missing key, so isNull is false.
    EXPECT_FALSE(stored(USER_SET_NOTIFY_REPEAT_WEEK_NAME).isNull());
    // Save also updates the session's copies of the time and the weekdays.
    EXPECT_EQ(Session::instance()->notifyTimeStr(), QStringLiteral("21:30"));
    EXPECT_EQ(Session::instance()->notifyRepeatWeekDay(), QString());
    EXPECT_EQ(navigation()->viewControllers().size(), 1);
}

TEST_F(WeightRemember, confirmingUntouchedKeepsTheStoredForm)
{
    open();
    tap(row(WeightRememberMainView::kTimeRowTag));
    QTest::mouseClick(button("confirmPickerViewBtn"), Qt::LeftButton);
    QTest::mouseClick(button("saveBtn"), Qt::LeftButton);
    // Confirming with the wheels where they opened stores "8:5" as seeded, not a padded "08:05".
    EXPECT_EQ(stored(USER_SET_NOTIFY_TIME_NAME), QStringLiteral("8:5"));
    EXPECT_EQ(stored(USER_SET_NOTIFY_REPEAT_WEEK_NAME), QStringLiteral("0:2:4"));
    EXPECT_EQ(stored(USER_SET_NOTIFY_ON_OFF), QStringLiteral("1"));
}

TEST_F(WeightRemember, aRightSwipeGoesBackWithoutSaving)
{
    open();
    tap(row(WeightRememberMainView::kTimeRowTag));
    view->inWeightPickerV->pickRow(240 + 21, 0);
    QTest::mouseClick(button("confirmPickerViewBtn"), Qt::LeftButton);
    // The swipe pops the screen but writes nothing: the confirmed 21 stays unsaved and the on/off
    // key stays absent.
    swipeRight(screen->view());
    advance(600);
    EXPECT_EQ(navigation()->viewControllers().size(), 1);
    EXPECT_EQ(stored(USER_SET_NOTIFY_TIME_NAME), QStringLiteral("8:5"));
    EXPECT_TRUE(stored(USER_SET_NOTIFY_ON_OFF).isNull());
}
