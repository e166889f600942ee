/*
 * Runs the app's screens in the same process as the backend through AppStandinFixture. seed adds
 * the demo coach and one guest weighing, computed by BodyComposition and filed under the coach.
 * The test then fills the guest registration form, SaveTestDataController, with QTest key and
 * mouse events, waiting on alert messages between steps. It checks in the store that the guest
 * account exists and is linked to the coach. Finally it logs out, logs in as the guest, and
 * expects the seeded record in the history list, so the registration must have handed the record
 * over.
 */
#include "AppStandinFixture.h"

#include "BodyComposition.h"
#include "Coach/CoachMainScreenEntries.h"
#include "Coach/CoashManageViewController.h"
#include "Coach/SaveTestDataController.h"
#include "History/UserTestHistoryViewController.h"
#include "History/UserWeightHistoryMianView.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"
#include "platform/ViewTags.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The phone under which seedCoachDemo creates the coach; seed looks the coach up by it.
constexpr char kCoachPhone[] = "13800000002";
const QString kGuestPhone = QStringLiteral("13900000123");
const QString kGuestPassword = QStringLiteral("guest123");

// The demo coach registers a weighed guest on the form against the stand-in
// in this process; the guest's new account then logs in and finds the
// weighing in its history.
class GuestRegistrationAgainstStandin : public AppStandinFixture {
protected:
    void seed() override
    {
        ASSERT_TRUE(m_standin->seedCoachDemo(demoCoach(m_demoId)));
        // The coach's id is read back from the store by phone, because the guest record must be
        // filed under that coach.
        m_coachId = m_standin->store().accountByPhone(QString::fromLatin1(kCoachPhone))->id;
        // The guest's weighing, as the guest upload keeps it.
        BodyComposition::Input input;
        input.weightKg = 55.5;
        input.impedances = {520, 510, 500, 490, 480, 530, 520, 510, 500, 490};
        input.heightCm = 165;
        input.male = false;
        input.age = 36;
        // Gender 2 and height 165 are added to the record so that they agree with the guest
        // model's user_gender and user_stature set in the test.
        QJsonObject body = BodyComposition::toRecord(BodyComposition::compute(input), input);
        body.insert(QStringLiteral("gender"), 2);
        body.insert(QStringLiteral("height"), 165);
        // The record is timed by PlatformClock, the clock the app and advance() use.
        m_record = m_standin->store().addGuestRecord(m_coachId, PlatformClock::instance().now(), true, body);
        ASSERT_GT(m_record, 0);
    }
    // Clears the field first, then types character by character so that the field sees real key
    // events.
    static void type(QLineEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }

    qint64 m_coachId = 0;
    qint64 m_record = 0;
};

TEST_F(GuestRegistrationAgainstStandin, theCoachRegistersTheGuestWhoFindsTheWeighingInItsHistory)
{
    logInAs(QString::fromLatin1(kCoachPhone), QString::fromLatin1(kDemoPassword));
    // Where the guest chain leaves things: the guest "0" stored and its record id.
    UserInfoDetailModel guest;
    guest.setUser_id(QStringLiteral("0"));
    guest.setUser_name(QStringLiteral("访客甲"));
    guest.setUser_gender(QStringLiteral("2"));
    guest.setUser_stature(QStringLiteral("165"));
    guest.setUser_weight(QStringLiteral("55.5"));
    CoreDataManager::manager()->addIntoDataSource(guest);
    CoachMainScreenEntries::ofTheMainScreen()->setVistorMeasureID(QString::number(m_record));
    NavigationController* navigation = mainScreen()->navigationController();
    // The workspace goes on the stack under the form, which is where the form returns after
    // registering (checked below).
    auto* workspace = new CoashManageViewController;
    navigation->pushViewController(workspace, true);
    // Each advance moves the clock a second so that the pushed screen is in place before the next
    // step.
    advance(1000);
    auto* form = new SaveTestDataController;
    navigation->pushViewController(form, true);
    advance(1000);
    dismissAlerts();

    type(form->telField, kGuestPhone);
    QTest::mouseClick(form->captchaBtn, Qt::LeftButton);
    // On timeout, all alert texts are printed, joined by '|'.
    ASSERT_TRUE(waitFor([] { return alertMessages().contains(QStringLiteral("验证码已成功发送到您的手机！请查收！")); }))
        << alertMessages().join(u'|').toStdString();
    dismissAlerts();
    // The verification code is read from the console log, where it must appear as six characters.
    const QString code = lastCodeOnConsole(m_console);
    ASSERT_EQ(code.size(), 6);
    type(form->captureCodeField, code);
    type(form->passwordField, kGuestPassword);
    type(form->alsoPasswordField, kGuestPassword);
    // A press and release inside the birthday row opens the date picker; confirming without a
    // change gives 1990-1-20.
    QTest::mousePress(form->birthDayRow, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(form->birthDayRow, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(form->myDatePickerView->confirmButton, Qt::LeftButton);
    advance(300);
    EXPECT_EQ(form->birthDayField->text(), QStringLiteral("1990-1-20"));
    QTest::mouseClick(form->registerBtn, Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return alertMessages().contains(QStringLiteral("访客注册并提交成功！")); }))
        << alertMessages().join(u'|').toStdString();
    advance(1000);
    EXPECT_EQ(top(), workspace);
    const std::optional<Account> account = m_standin->store().accountByPhone(kGuestPhone);
    ASSERT_TRUE(account.has_value());
    // The new account is linked to the coach that registered it.
    EXPECT_EQ(m_standin->store().coachOf(account->id), m_coachId);
    // No console line may contain the guest's password.
    for (const QString& line : m_console)
        EXPECT_FALSE(line.contains(kGuestPassword)) << line.toStdString();
    dismissAlerts();

    // Back to the main screen, out, and in as the guest.
    workspace->leftBtnClicked(nullptr);
    advance(1000);
    dismissAlerts();
    logOut();
    logInAs(kGuestPhone, kGuestPassword);
    UserWeightHistoryMianView* list = openTheRecordList();
    ASSERT_NE(list, nullptr);
    // The history list must come to hold exactly one record, whose id is the seeded guest record.
    ASSERT_TRUE(waitFor([list] { return list->userDataArr().size() == 1; }));
    EXPECT_EQ(TextValue::describe(list->userDataArr()[0].toObject(), QStringLiteral("id")), QString::number(m_record));
}

} // namespace
