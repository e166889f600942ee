/*
 * Checks that a coach weighing a walk-in guest on the simulated scale writes guest records for
 * that coach and leaves the coach's own records as they were. SetUp logs the coach in and keeps
 * its id. openGuestScreen() stores the guest's details in CoreDataManager under the guest id, then
 * pushes GuestWeighController with the same height, gender and birth date. coachsLatest() is read
 * before the weighings and after each one, and the values must match.
 */
#include "AppStandinFixture.h"

#include "Coach/CoachMainScreenEntries.h"
#include "Coach/GuestWeighController.h"
#include "Measure/HomeMainPage.h"
#include "Measure/ScaleErrorAlertView.h"
#include "Measure/ScaleSuccessAlertView.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/ScaleFrame.h"
#include "PublicClasses/Bluetooth/SimulatedScale.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/Switch.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

const QString kCoachPhone = QStringLiteral("13800000002");
// The local id under which the guest's details and test data are kept.
const QString kGuest = QStringLiteral("0");

} // namespace

// The demo coach weighs a walk-in guest on the simulated scale against the
// stand-in in this process: the guest's records stay apart from the coach's.
class GuestWeighingAgainstStandin : public AppStandinFixture {
protected:
    void seed() override { ASSERT_TRUE(m_standin->seedCoachDemo(demoCoach(m_demoId))); }
    bool withSimulatedScale() const override { return true; }
    void SetUp() override
    {
        AppStandinFixture::SetUp();
        if (HasFatalFailure())
            return;
        logInAs(kCoachPhone);
        advance(HomeMainPage::kInitBlueToothDelayMs);
        dismissAlerts();
        // The session's logged-in id is the coach whose guest records and own latest record are
        // checked.
        m_coach = Session::instance()->currentLoginID().toLongLong();
    }

    // The guest as the data entry stores and hands it over: a woman of 30, 165 cm.
    GuestWeighController* openGuestScreen()
    {
        // The current year minus 30, so the guest turns 30 this year: in year Y the birth date is
        // (Y - 30)-01-01.
        const int birthYear = PlatformClock::instance().now().date().year() - 30;
        UserInfoDetailModel guest;
        guest.setUser_id(kGuest);
        guest.setUser_name(QStringLiteral("访客"));
        guest.setUser_gender(QStringLiteral("2"));
        guest.setUser_stature(QStringLiteral("165"));
        guest.setUser_birthDay(QStringLiteral("%1-01-01").arg(birthYear));
        CoreDataManager::manager()->addIntoDataSource(guest);
        auto* screen = new GuestWeighController;
        screen->setVistorHeight(165.0f);
        screen->setVistorGender(2);
        screen->setVistorBirthdate(QStringLiteral("%1-01-01").arg(birthYear));
        mainScreen()->navigationController()->pushViewController(screen, true);
        // Waits out the push slide plus 50 ms before the screen is used.
        advance(NavigationController::kSlideMs + 50);
        return screen;
    }
    std::optional<qint64> coachsLatest() const
    {
        const std::optional<StoredRecord> latest = m_standin->store().latestValidRecord(m_coach);
        // Empty when the coach has no valid record; equal values before and after show that no
        // guest weighing became the coach's latest.
        return latest ? std::optional<qint64>(latest->id) : std::nullopt;
    }

    qint64 m_coach = 0;
};

TEST_F(GuestWeighingAgainstStandin, theCoachWeighsAGuestAndKeepsAnAbnormalWeighingForTheGuestOnly)
{
    GuestWeighController* screen = openGuestScreen();
    const std::optional<qint64> coachsOwn = coachsLatest();
    SimulatedScaleConfig config;
    SimulatedScale* scale = shakeAndPickScale(config);

    auto* card = stepOnUntilTheCard<ScaleSuccessAlertView>(screen, scale);
    ASSERT_NE(card, nullptr);
    // The first frame the scale receives is the profile frame built from the guest's local details
    // and this year.
    EXPECT_EQ(scale->receivedFrames().first(),
              ScaleFrame::profileFrame(CoreDataManager::manager()->queryUserDetailModel(kGuest),
                                       PlatformClock::instance().now().date().year()));
    const QString id = CoachMainScreenEntries::ofTheMainScreen()->vistorMeasureID();
    const std::optional<StoredRecord> record = m_standin->store().guestRecord(m_coach, id.toLongLong());
    ASSERT_TRUE(record.has_value()) << id.toStdString();
    // The guest's local test data now names the same record as the main screen's measure id.
    EXPECT_EQ(CoreDataManager::manager()->queryUserTestDataModel(kGuest)->user_testid(), id);
    ASSERT_TRUE(scale->shownResult().has_value());
    EXPECT_NEAR(*scale->shownResult(), record->body.value(QStringLiteral("bodyfatrate")).toDouble() + 0.01, 0.001);
    EXPECT_EQ(coachsLatest(), coachsOwn);

    // A weight no person has: the abnormal card, kept with the period mark.
    config.weight = 260.0f;
    config.name = QStringLiteral("QEMV-SIM02");
    config.identifier = QStringLiteral("5A1E0000-0000-4000-8000-000000000002");
    scale->dropLinks();
    advance(50);
    SimulatedScale* heavy = shakeAndPickScale(config);
    auto* errorCard = stepOnUntilTheCard<ScaleErrorAlertView>(screen, heavy);
    ASSERT_NE(errorCard, nullptr);
    // The abnormal weighing is already stored but not valid. Saving it from the card with the
    // period switch on makes it valid and marked.
    const qint64 abnormal = screen->getSelectedTestID().toLongLong();
    ASSERT_TRUE(m_standin->store().guestRecord(m_coach, abnormal).has_value());
    EXPECT_FALSE(m_standin->store().guestRecord(m_coach, abnormal)->valid);
    QTest::mouseClick(errorCard->periodSwitch, Qt::LeftButton);
    pressAndWaitForTheAlert(errorCard, "saveDataBtn");
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("数据上传成功！")});
    EXPECT_TRUE(m_standin->store().guestRecord(m_coach, abnormal)->valid);
    EXPECT_TRUE(m_standin->store().guestRecord(m_coach, abnormal)->menstruation);
    // The guest's measure id and local period mark follow the saved abnormal record.
    EXPECT_EQ(CoachMainScreenEntries::ofTheMainScreen()->vistorMeasureID(), QString::number(abnormal));
    EXPECT_EQ(CoreDataManager::manager()->queryUserTestDataModel(kGuest)->user_ismenstruation(), QStringLiteral("1"));
    EXPECT_EQ(coachsLatest(), coachsOwn);
    dismissAlerts();
}
