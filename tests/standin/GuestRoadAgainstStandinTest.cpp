/*
 * Runs the coach's guest flow through the app's own widgets against the in-process backend: data
 * entry, weighing on the simulated scale, assessment, written estimate, registration and the
 * guest's first log-in. The fixture sets the device screen height before the base set-up. It taps
 * and types with synthesized events and calls advance() between screens, and top() is checked
 * after each step. GuestRoadOnScreen reruns the workspace road on both screen heights through
 * screenHeight(). The client-list test instead writes the weighing into the store and pushes the
 * registration form itself.
 */
#include "AppStandinFixture.h"

#include "BodyComposition.h"
#include "Coach/BodyAssessmentViewController.h"
#include "Coach/BodyInfoViewController.h"
#include "Coach/CoachMainScreenEntries.h"
#include "Coach/CoashManageMainView.h"
#include "Coach/CoashManageViewController.h"
#include "Coach/GuestWeighController.h"
#include "Coach/NextStepView.h"
#include "Coach/SaveTestDataController.h"
#include "Coach/UserAccountManageMainView.h"
#include "Coach/UserAccountManageViewController.h"
#include "Coach/VistorInfoViewController.h"
#include "History/UserTestHistoryViewController.h"
#include "History/UserWeightHistoryMianView.h"
#include "Measure/HomeMainPage.h"
#include "Measure/ScaleSuccessAlertView.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/SimulatedScale.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/AlertView.h"
#include "platform/DeviceScreen.h"
#include "platform/NavigationController.h"
#include "platform/PickerView.h"
#include "platform/PlatformClock.h"
#include "platform/ScrollView.h"
#include "platform/TextValue.h"
#include "platform/ViewTags.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

constexpr char kCoachPhone[] = "13800000002";
// The local user id under which the guest's details are kept in CoreDataManager; the client-list
// test reads and updates that entry.
const QString kGuest = QStringLiteral("0");
const QString kGuestPassword = QStringLiteral("guest123");

// The demo coach walks a guest through the whole road on the app's widgets,
// against the stand-in in this process and the simulated scale.
class GuestRoadAgainstStandin : public AppStandinFixture {
protected:
    // Virtual so the parameterized subclass can run the same fixture at another height.
    virtual int screenHeight() const { return DeviceScreen::kTallHeight; }
    void SetUp() override
    {
        // The height is set before the base SetUp runs, so it is in place from the first screen
        // on.
        ASSERT_TRUE(DeviceScreen::setHeight(screenHeight()));
        AppStandinFixture::SetUp();
        // A fatal failure in the base set-up leaves nothing to log into, so the log-in is skipped.
        if (HasFatalFailure())
            return;
        logInAs(QString::fromLatin1(kCoachPhone));
        // Before any test begins, the clock moves past the home page's Bluetooth start-up delay
        // and any alert raised meanwhile is closed.
        advance(HomeMainPage::kInitBlueToothDelayMs);
        dismissAlerts();
    }
    void seed() override
    {
        ASSERT_TRUE(m_standin->seedCoachDemo(demoCoach(m_demoId)));
        m_coachId = m_standin->store().accountByPhone(QString::fromLatin1(kCoachPhone))->id;
    }
    bool withSimulatedScale() const override { return true; }
    void TearDown() override
    {
        AppStandinFixture::TearDown();
        // Restored after the base TearDown, so a short-screen run hands the tall default to the
        // next test.
        DeviceScreen::setHeight(DeviceScreen::kTallHeight);
    }
    QString shot(const char* name) const
    {
        // The height is part of the name, so the two parameterized runs write separate files, such
        // as guest_road_entry_ followed by the height.
        return saveScreenshot(QStringLiteral("guest_road_%1_%2").arg(QLatin1String(name)).arg(screenHeight()));
    }

    NavigationController* navigation() const { return mainScreen()->navigationController(); }
    static void tap(QWidget* widget)
    {
        // An ASSERT in a void helper returns only from tap itself; the caller carries on.
        ASSERT_NE(widget, nullptr);
        // Press and release land at (5, 5) inside the widget, then pending events are processed so
        // the tap takes effect before the next step.
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
    }
    // Key by key, as text events (the name is Chinese).
    static void type(QLineEdit* field, const QString& text)
    {
        // The field is cleared and focused first, so no earlier text stays in front of the new.
        field->clear();
        field->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &release);
        }
    }
    // A row of the form: tapped, its wheel turned to the row, confirmed.
    static void choose(VistorInfoViewController* entry, const char* row, int wheelRow)
    {
        VistorInfoMainView* form = entry->getMainView();
        tap(form->findChild<QWidget*>(QLatin1String(row)));
        advance(300);
        // The wheel is set straight to the row in column 0 and the sheet's confirm button is
        // clicked; any alert the choice raised is closed.
        form->myShowPickerView->myPickerView()->pickRow(wheelRow, 0);
        QTest::mouseClick(form->myShowPickerView->findChild<QPushButton*>(QStringLiteral("confirmBtn")), Qt::LeftButton);
        advance(300);
        dismissAlerts();
    }
    // The guest of every road here: 访客乙, a woman of 30, 165 cm.
    static void fillTheEntry(VistorInfoViewController* entry)
    {
        type(entry->getMainView()->nameTextField, QStringLiteral("访客乙"));
        // Wheel rows are offset from the values: age 30 is row 30 - 6 = 24 and 165 cm is row 165 -
        // 50 = 115, which the label checks below expect to read 30 and 165 cm.
        choose(entry, "birthdayRow", 30 - 6);
        choose(entry, "sexRow", 1);
        choose(entry, "statureRow", 165 - 50);
        EXPECT_EQ(entry->getMainView()->birthdayLabel->text(), QStringLiteral("30"));
        EXPECT_EQ(entry->getMainView()->sexLabel->text(), QStringLiteral("女"));
        EXPECT_EQ(entry->getMainView()->statureLabel->text(), QStringLiteral("165 cm"));
    }
    // Code, password twice, the offered birthday, then 注册并保存; true once
    // the success alert shows.
    bool registerTheGuest(SaveTestDataController* form, const QString& phone)
    {
        // If the code-sent alert never appears, the alerts shown are reported and false is
        // returned; otherwise the six-digit code is read back from the console.
        type(form->telField, phone);
        QTest::mouseClick(form->captchaBtn, Qt::LeftButton);
        if (!waitFor([] { return alertMessages().contains(QStringLiteral("验证码已成功发送到您的手机！请查收！")); })) {
            ADD_FAILURE() << alertMessages().join(u'|').toStdString();
            return false;
        }
        dismissAlerts();
        const QString code = lastCodeOnConsole(m_console);
        EXPECT_EQ(code.size(), 6);
        type(form->captureCodeField, code);
        type(form->passwordField, kGuestPassword);
        type(form->alsoPasswordField, kGuestPassword);
        // A press and release on the birthday row open the date picker, which is confirmed
        // unchanged so the offered date is taken; the field must then hold some date.
        QTest::mousePress(form->birthDayRow, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(form->birthDayRow, Qt::LeftButton, {}, QPoint(5, 5));
        advance(300);
        shot("registration_birthday");
        QTest::mouseClick(form->myDatePickerView->confirmButton, Qt::LeftButton);
        advance(300);
        dismissAlerts();
        EXPECT_FALSE(form->birthDayField->text().isEmpty());
        QTest::mouseClick(form->registerBtn, Qt::LeftButton);
        const bool done = waitFor([] { return alertMessages().contains(QStringLiteral("访客注册并提交成功！")); });
        EXPECT_TRUE(done) << alertMessages().join(u'|').toStdString();
        // The clock moves on 1000 ms after the success alert, and callers then check which screen
        // is on top.
        advance(1000);
        return done;
    }

    // The coach's account id, read in seed() and used to look up guest records and the registered
    // account's coach.
    qint64 m_coachId = 0;
};

// The whole road on both screen heights.
class GuestRoadOnScreen : public GuestRoadAgainstStandin, public ::testing::WithParamInterface<int> {
protected:
    // Each run takes its height from the parameter; the instantiation below supplies the tall one
    // and the short one.
    int screenHeight() const override { return GetParam(); }
};

TEST_P(GuestRoadOnScreen, fromTheWorkspaceAGuestIsWeighedAssessedRegisteredAndLogsInToTheWeighing)
{
    // 设置 → 客户管理 → 访客模式.
    QTest::mouseClick(mainScreen()->getTabBar()->itemButton(3), Qt::LeftButton);
    // Tab 3 leads to the settings page, whose manage-users button pushes the workspace; its tools
    // are used only once no loading view is tagged on top.
    QTest::mouseClick(mainScreen()->getSetingMainView()->manageUsersBtn, Qt::LeftButton);
    advance(1000);
    auto* workspace = qobject_cast<CoashManageViewController*>(top());
    ASSERT_NE(workspace, nullptr);
    ASSERT_TRUE(waitFor([this] { return ViewTags::viewWithTag(top(), LoadingView::kTag) == nullptr; }));
    tap(workspace->getMainView()->findChild<QWidget*>(QStringLiteral("tool0")));
    advance(1000);
    auto* entry = qobject_cast<VistorInfoViewController*>(top());
    ASSERT_NE(entry, nullptr);
    fillTheEntry(entry);
    shot("entry");
    // The stature sheet is opened again only for a screenshot, then closed with its cancel button.
    tap(entry->getMainView()->findChild<QWidget*>(QStringLiteral("statureRow")));
    advance(300);
    shot("entry_sheet");
    QTest::mouseClick(entry->getMainView()->myShowPickerView->findChild<QPushButton*>(QStringLiteral("cancleBtn")), Qt::LeftButton);
    advance(300);
    QTest::mouseClick(entry->getMainView()->nextBtn, Qt::LeftButton);
    advance(1000);
    auto* weighing = qobject_cast<GuestWeighController*>(top());
    ASSERT_NE(weighing, nullptr) << alertMessages().join(u'|').toStdString();
    ASSERT_NE(weighing->nextStepView(), nullptr);
    // The button is disabled before the weighing and must be enabled once the card is confirmed.
    EXPECT_FALSE(weighing->nextStepView()->button()->isEnabled());

    // The scale found by a shake, picked, stepped on.
    SimulatedScaleConfig config;
    // The simulated scale reports 58.4 kg; the stored record must match it within 0.05, and the
    // estimate text must quote it.
    config.weight = 58.4f;
    SimulatedScale* scale = shakeAndPickScale(config);
    shot("weighing");
    auto* card = stepOnUntilTheCard<ScaleSuccessAlertView>(weighing, scale);
    ASSERT_NE(card, nullptr);
    // The main screen's entries hold the id of the weighing, which must name a guest record kept
    // for the coach.
    const QString recordId = CoachMainScreenEntries::ofTheMainScreen()->vistorMeasureID();
    ASSERT_FALSE(recordId.isEmpty());
    const std::optional<StoredRecord> guestRecord = m_standin->store().guestRecord(m_coachId, recordId.toLongLong());
    ASSERT_TRUE(guestRecord.has_value());
    shot("card");
    EXPECT_NEAR(guestRecord->body.value(QStringLiteral("weight")).toDouble(), 58.4, 0.05);
    QTest::mouseClick(card->confirmButton, Qt::LeftButton);
    advance(1000);
    // Widgets removed through deferred deletion go only when DeferredDelete events are delivered,
    // so each poll sends them before looking for the card.
    EXPECT_TRUE(waitFor([weighing] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return weighing->findChildren<ScaleSuccessAlertView*>().isEmpty();
    }));
    waitForAnswer(weighing);
    dismissAlerts();
    ASSERT_TRUE(weighing->nextStepView()->button()->isEnabled());
    shot("weighed");

    // The assessment, then the stand-in's written estimate.
    QTest::mouseClick(weighing->nextStepView()->button(), Qt::LeftButton);
    advance(1000);
    auto* assessment = qobject_cast<BodyAssessmentViewController*>(top());
    ASSERT_NE(assessment, nullptr);
    shot("assessment");
    QTest::mouseClick(assessment->nextBtn, Qt::LeftButton);
    advance(1000);
    auto* estimate = qobject_cast<BodyInfoViewController*>(top());
    ASSERT_NE(estimate, nullptr);
    // The estimate is usable only once its description data is filled; if it never is, the alerts
    // shown are printed.
    ASSERT_TRUE(waitFor([estimate] { return !estimate->descriptDataDict().isEmpty(); }))
        << alertMessages().join(u'|').toStdString();
    auto* text = qobject_cast<QLabel*>(ViewTags::viewWithTag(estimate->descriptionScrollView, BodyInfoViewController::kDescriptionTag));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains(QStringLiteral("您的体重为58.4kg"))) << text->text().toStdString();
    // The tab at kTabTagBase + 2 switches the description to the body fat rate text, which takes
    // the label's place under the same tag.
    auto* fatRateTab = qobject_cast<QPushButton*>(
        ViewTags::viewWithTag(estimate->belowScrollView, BodyInfoViewController::kTabTagBase + 2));
    ASSERT_NE(fatRateTab, nullptr);
    QTest::mouseClick(fatRateTab, Qt::LeftButton);
    advance(300);
    text = qobject_cast<QLabel*>(ViewTags::viewWithTag(estimate->descriptionScrollView, BodyInfoViewController::kDescriptionTag));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains(QStringLiteral("您的体脂率为"))) << text->text().toStdString();
    // No alert may have appeared during the assessment and estimate steps.
    EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'|').toStdString();
    shot("estimate");

    // The registration, back on the workspace.
    QTest::mouseClick(estimate->nextBtn, Qt::LeftButton);
    advance(1000);
    auto* form = qobject_cast<SaveTestDataController*>(top());
    ASSERT_NE(form, nullptr);
    shot("registration");
    const QString guestPhone = QStringLiteral("13900000124");
    ASSERT_TRUE(registerTheGuest(form, guestPhone));
    // After registering, the workspace the road began on must be on top again.
    EXPECT_EQ(top(), workspace);
    shot("registered");
    const std::optional<Account> account = m_standin->store().accountByPhone(guestPhone);
    ASSERT_TRUE(account.has_value());
    // The new account is under this coach, and its latest valid record is the weighing made above.
    EXPECT_EQ(m_standin->store().coachOf(account->id), m_coachId);
    const std::optional<StoredRecord> latest = m_standin->store().latestValidRecord(account->id);
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->id, recordId.toLongLong());
    dismissAlerts();

    // Out, and in as the guest: the weighing is its one record.
    workspace->leftBtnClicked(nullptr);
    // The workspace is left through its left button before logging out, then the guest logs in
    // with the password it registered.
    advance(1000);
    dismissAlerts();
    logOut();
    logInAs(guestPhone, kGuestPassword);
    UserWeightHistoryMianView* list = openTheRecordList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([list] { return !list->userDataArr().isEmpty(); }));
    advance(300);
    // The one record's id is read through TextValue::describe, so it compares as text with the
    // stored measure id.
    ASSERT_EQ(list->userDataArr().size(), 1);
    EXPECT_EQ(TextValue::describe(list->userDataArr()[0].toObject(), QStringLiteral("id")), recordId);
}

INSTANTIATE_TEST_SUITE_P(Heights, GuestRoadOnScreen, ::testing::Values(DeviceScreen::kTallHeight, DeviceScreen::kShortHeight));

TEST_F(GuestRoadAgainstStandin, theClientListsGuestButtonOpensTheEntryAndTheRegistrationComesBackToTheList)
{
    auto* clients = new UserAccountManageViewController;
    navigation()->pushViewController(clients, true);
    advance(1000);
    ASSERT_TRUE(waitFor([this] { return ViewTags::viewWithTag(top(), LoadingView::kTag) == nullptr; }));
    dismissAlerts();
    QTest::mouseClick(clients->getMainView()->rightBtn, Qt::LeftButton);
    advance(1000);
    auto* entry = qobject_cast<VistorInfoViewController*>(top());
    ASSERT_NE(entry, nullptr);
    fillTheEntry(entry);

    // The weighing as the stand-in keeps it (the workspace road weighs for
    // real); the registration opened over the entry's chain.
    QTest::mouseClick(entry->getMainView()->nextBtn, Qt::LeftButton);
    advance(1000);
    ASSERT_NE(qobject_cast<GuestWeighController*>(top()), nullptr);
    // The body is computed for the entry's guest (58.4 kg, 165 cm, a woman of 30) with every
    // impedance set to 500, and gender 2 and height 165 are added to the record.
    BodyComposition::Input input;
    input.weightKg = 58.4;
    input.impedances.fill(500);
    input.heightCm = 165;
    input.male = false;
    input.age = 30;
    QJsonObject body = BodyComposition::toRecord(BodyComposition::compute(input), input);
    body.insert(QStringLiteral("gender"), 2);
    body.insert(QStringLiteral("height"), 165);
    const qint64 record = m_standin->store().addGuestRecord(m_coachId, PlatformClock::instance().now(), true, body);
    ASSERT_GT(record, 0);
    // With no scale in this road, the record id and the guest's local weight of 58.4 are set by
    // hand before the form is pushed straight onto the navigation stack.
    CoachMainScreenEntries::ofTheMainScreen()->setVistorMeasureID(QString::number(record));
    std::optional<UserInfoDetailModel> guest = CoreDataManager::manager()->queryUserDetailModel(kGuest);
    ASSERT_TRUE(guest.has_value());
    guest->setUser_weight(QStringLiteral("58.4"));
    CoreDataManager::manager()->update(guest, *guest);
    auto* form = new SaveTestDataController;
    navigation()->pushViewController(form, true);
    advance(1000);
    dismissAlerts();
    ASSERT_TRUE(registerTheGuest(form, QStringLiteral("13900000125")));
    // Begun from the client list, the registration must return to it.
    EXPECT_EQ(top(), clients);
    EXPECT_TRUE(m_standin->store().accountByPhone(QStringLiteral("13900000125")).has_value());
    dismissAlerts();
}

} // namespace
