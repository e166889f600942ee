// The main screen's weekly weighing reminder: the settings row's texts and
// switch, and the schedule of the reminders.
#include "Social/SocialMainScreenEntries.h"

#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/State/Session.h"
#include "Social/WeightRemindRules.h"
#include "platform/LocalNotifications.h"
#include "platform/LogCategories.h"
#include "platform/PlatformClock.h"

#include <QLabel>
#include <QPushButton>

// Sources are compiled in batches: the helpers keep to a namespace of their own.
namespace {
namespace weight_remind_core {

// Scheduling reads the working copies: they are loaded from the store first,
// so that they never hold an empty value or another login's.
void loadTheWorkingCopies()
{
    Session* app = Session::instance();
    // The values are keyed by the current login id, so after an account change that account's time
    // and weekdays are loaded.
    const WeightRemind::StoredValues values = WeightRemind::loadTheStoredValues(app->currentLoginID());
    app->setNotifyTimeStr(values.time);
    app->setNotifyRepeatWeekDay(values.weekdays);
}

void scheduleFromTheWorkingCopies()
{
    Session* app = Session::instance();
    // remindersFor turns the time text, the weekday set, the login and the current time into
    // notifications; each one is logged with its first fire date and whether it repeats weekly,
    // then scheduled.
    const QList<LocalNotification> reminders = WeightRemind::remindersFor(
        app->notifyTimeStr(), app->notifyRepeatWeekDay(), app->currentLoginID(), PlatformClock::instance().now());
    for (const LocalNotification& reminder : reminders) {
        qCInfo(lcUi).noquote() << "weighing reminder from" << reminder.fireDate.toString(Qt::ISODate)
                               << (reminder.repeatsWeekly ? "weekly" : "once");
        LocalNotifications::scheduleLocalNotification(reminder);
    }
}

} // namespace weight_remind_core
} // namespace

SocialMainScreenEntries::SocialMainScreenEntries(MainScreenHost* host, MainScreenParts& parts)
    : m_host(host)
    , m_parts(parts)
{
}

void SocialMainScreenEntries::refreshTheSettingView()
{
    Session* app = Session::instance();
    const WeightRemind::StoredValues values = WeightRemind::loadTheStoredValues(app->currentLoginID());
    app->setNotifyTimeStr(values.time);
    // The flags only build the weekday label's text; the working copies are refreshed in the same
    // pass as the labels.
    const WeightRemind::WeekFlags flags = WeightRemind::weekdayFlags(values.weekdays);
    app->setNotifyRepeatWeekDay(values.weekdays);
    // Without a host, a settings view or either label, the working copies are still updated and
    // only the label texts are skipped.
    SetingMainView* setingMainV = m_host ? m_host->getSetingMainView() : nullptr;
    if (setingMainV && setingMainV->timeLabel)
        setingMainV->timeLabel->setText(WeightRemind::timeText(values.time));
    if (setingMainV && setingMainV->weekLabel)
        setingMainV->weekLabel->setText(WeightRemind::weekdayText(flags));
}

void SocialMainScreenEntries::newRefreshRemindSettingView()
{
    const bool on = WeightRemind::isSwitchOn(Session::instance()->currentLoginID());
    SetingMainView* setingMainV = m_host ? m_host->getSetingMainView() : nullptr;
    if (setingMainV)
        setingMainV->showRemindSwitchOn(on);
    // Every pending notification is cancelled first, so a reload never leaves reminders from an
    // older schedule or another login.
    LocalNotifications::cancelAllLocalNotifications();
    if (!on)
        return;
    weight_remind_core::loadTheWorkingCopies();
    weight_remind_core::scheduleFromTheWorkingCopies();
}

void SocialMainScreenEntries::weightRemindSwitchBtnClicked(bool on)
{
    SetingMainView* setingMainV = m_host ? m_host->getSetingMainView() : nullptr;
    if (setingMainV)
        setingMainV->showRemindSwitchOn(on);
    // Same order as newRefreshRemindSettingView, but the switch state comes from the tap and is
    // stored afterwards.
    LocalNotifications::cancelAllLocalNotifications();
    if (on) {
        weight_remind_core::loadTheWorkingCopies();
        weight_remind_core::scheduleFromTheWorkingCopies();
    }
    // The switch is stored after scheduling, and it is stored even when scheduling produced no
    // reminders.
    WeightRemind::storeSwitch(Session::instance()->currentLoginID(), on);
}
