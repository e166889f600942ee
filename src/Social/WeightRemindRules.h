#pragma once

#include "platform/LocalNotifications.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

// The weekly weighing reminder's stored values, texts and schedule, shared
// by the settings tab and the reminder screen. A time value is "H:M" (hour
// and minute without leading zeros); a weekday value is the chosen indexes,
// 0 Monday … 6 Sunday, ascending, joined by ":" (empty: none).
namespace WeightRemind {

inline constexpr char kDefaultTime[] = "8:00";
inline constexpr char kDefaultWeekdays[] = "0:1:2:3:4:5:6";
inline constexpr char kAlertBody[] = "亲，一起悦衡吧";

using WeekFlags = std::array<int, 7>;

struct StoredValues {
    QString time;
    QString weekdays;
};

// The login's time and weekday values; a missing one is stored as its default.
StoredValues loadTheStoredValues(const QString& loginId);
// The login's switch: on unless absent or 0.
bool isSwitchOn(const QString& loginId);
void storeSwitch(const QString& loginId, bool on);
void storeTime(const QString& loginId, const QString& value);
void storeWeekdays(const QString& loginId, const QString& value);

int hourOf(const QString& timeValue);
int minuteOf(const QString& timeValue);
// "08:05" for "8:5".
QString timeText(int hour, int minute);
QString timeText(const QString& timeValue);

WeekFlags weekdayFlags(const QString& weekdayValue);
QString weekdayValue(const WeekFlags& flags);
// "周一、周三、周五"; "永不" for none, "每天" for all seven.
QString weekdayText(const WeekFlags& flags);

// The reminders to schedule at `now` for these values: one weekly reminder
// per weekday, or one one-off reminder within a day when no weekday is chosen.
QList<LocalNotification> remindersFor(const QString& timeValue, const QString& weekdayValue,
                                      const QString& loginId, const QDateTime& now);

} // namespace WeightRemind
