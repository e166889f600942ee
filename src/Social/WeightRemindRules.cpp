/*
 * Turns a login's weighing-reminder settings into stored text values, readable texts and
 * local-notification schedules. Each stored key is the login id followed by a fixed name, so every
 * login keeps its own switch, time and weekdays. Values travel as text: the time as "H:M", the
 * weekdays as indexes joined by ":". The helpers convert between that text, flag arrays and
 * display strings. remindersFor parses both values into notification records, each stamped with
 * its login.
 */
#include "Social/WeightRemindRules.h"

#include "PublicClasses/Constants/PublicConstants.h"
#include "platform/LogCategories.h"
#include "platform/TextValue.h"
#include "platform/UserDefaults.h"

#include <QStringList>

namespace {
namespace weight_remind_rules {

const char* const kWeekdayNames[7] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
constexpr qint64 kDay = 86400;

QString keyOf(const QString& loginId, const char* name)
{
    // Plain concatenation with no separator: the login id comes first, then the fixed name.
    return loginId + QLatin1String(name);
}

// A key counts as present when its stored object is valid, so a stored empty string is returned as
// it is. A missing key is written with the fallback, so later reads find it.
QString loadOrStore(const QString& key, const char* fallback)
{
    UserDefaults& defaults = UserDefaults::standard();
    if (defaults.objectForKey(key).isValid())
        return defaults.stringForKey(key);
    const QString value = QString::fromLatin1(fallback);
    defaults.setObject(value, key);
    return value;
}

// The device calendar's weekday (1 Sunday … 7 Saturday) of an index (0 Monday … 6 Sunday).
int calendarWeekdayOf(int index)
{
    // Index 0 (Monday) gives 2, index 5 (Saturday) gives 7, index 6 (Sunday) wraps to 1.
    return index == 6 ? 1 : index + 2;
}

int calendarWeekdayOf(const QDate& date)
{
    // Qt counts 1 for Monday through 7 for Sunday. "% 7 + 1" maps Sunday 7 to 1, Monday 1 to 2 and
    // Saturday 6 to 7, matching the index overload.
    return date.dayOfWeek() % 7 + 1;
}

LocalNotification reminderAt(const QDateTime& fireDate, bool weekly, const QString& loginId)
{
    LocalNotification reminder;
    reminder.fireDate = fireDate;
    reminder.repeatsWeekly = weekly;
    reminder.alertBody = QString::fromUtf8(WeightRemind::kAlertBody);
    reminder.soundName = LocalNotification::kDefaultSoundName;
    // The user info carries the marker followed by the login id, which ties each reminder to its
    // login.
    reminder.userInfo = {{QString::fromLatin1(WEIGHT_REMIND_USER_INFO_KEY), QLatin1String(WEIGHT_REMIND_MARKER) + loginId}};
    return reminder;
}

} // namespace weight_remind_rules
} // namespace

namespace WeightRemind {

StoredValues loadTheStoredValues(const QString& loginId)
{
    using namespace weight_remind_rules;
    StoredValues values;
    values.time = loadOrStore(keyOf(loginId, USER_SET_NOTIFY_TIME_NAME), kDefaultTime);
    values.weekdays = loadOrStore(keyOf(loginId, USER_SET_NOTIFY_REPEAT_WEEK_NAME), kDefaultWeekdays);
    return values;
}

bool isSwitchOn(const QString& loginId)
{
    const QString key = weight_remind_rules::keyOf(loginId, USER_SET_NOTIFY_ON_OFF);
    // Any text whose integer value is nonzero counts as on. storeSwitch only ever writes "1" or
    // "0".
    return TextValue::intValue(UserDefaults::standard().stringForKey(key)) != 0;
}

void storeSwitch(const QString& loginId, bool on)
{
    UserDefaults::standard().setObject(on ? QStringLiteral("1") : QStringLiteral("0"),
                                       weight_remind_rules::keyOf(loginId, USER_SET_NOTIFY_ON_OFF));
}

void storeTime(const QString& loginId, const QString& value)
{
    UserDefaults::standard().setObject(value, weight_remind_rules::keyOf(loginId, USER_SET_NOTIFY_TIME_NAME));
}

void storeWeekdays(const QString& loginId, const QString& value)
{
    // No weekday is the empty text, not a missing value: kept as text, it
    // does not read back as absent (and turn into every day).
    const QString text = value.isNull() ? QStringLiteral("") : value;
    UserDefaults::standard().setObject(text, weight_remind_rules::keyOf(loginId, USER_SET_NOTIFY_REPEAT_WEEK_NAME));
}

int hourOf(const QString& timeValue)
{
    // A value without ":" splits into a single piece, so hourOf and minuteOf both read that whole
    // text.
    return TextValue::intValue(timeValue.split(QLatin1Char(':')).first());
}

int minuteOf(const QString& timeValue)
{
    return TextValue::intValue(timeValue.split(QLatin1Char(':')).last());
}

QString timeText(int hour, int minute)
{
    // Each field is zero-padded to two digits: 8 and 5 give "08:05".
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString timeText(const QString& timeValue)
{
    // Normalises a stored "8:0" into the display text "08:00".
    return timeText(hourOf(timeValue), minuteOf(timeValue));
}

WeekFlags weekdayFlags(const QString& weekdayValue)
{
    WeekFlags flags{};
    // The empty value means no weekday. In other values, out-of-range indexes are dropped and a
    // repeated index just sets the same flag again.
    if (weekdayValue.isEmpty())
        return flags;
    for (const QString& piece : weekdayValue.split(QLatin1Char(':'))) {
        const int index = TextValue::intValue(piece);
        if (index >= 0 && index < 7)
            flags[index] = 1;
    }
    return flags;
}

QString weekdayValue(const WeekFlags& flags)
{
    QStringList pieces;
    for (int i = 0; i < 7; ++i) {
        if (flags[i])
            pieces << QString::number(i);
    }
    // Looping 0 to 6 keeps the indexes ascending. No flags yields the empty text, which is the
    // stored form of "none".
    return pieces.join(QLatin1Char(':'));
}

QString weekdayText(const WeekFlags& flags)
{
    QStringList names;
    for (int i = 0; i < 7; ++i) {
        if (flags[i])
            names << QString::fromUtf8(weight_remind_rules::kWeekdayNames[i]);
    }
    if (names.isEmpty())
        return QStringLiteral("永不");
    if (names.size() == 7)
        return QStringLiteral("每天");
    return names.join(QStringLiteral("、"));
}

QList<LocalNotification> remindersFor(const QString& timeValue, const QString& weekdayValue,
                                      const QString& loginId, const QDateTime& nowIn)
{
    using namespace weight_remind_rules;
    // The comparison runs in local time, and rebuilding the time drops milliseconds so the
    // second-level arithmetic below lands on whole seconds.
    QDateTime now = nowIn.toLocalTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const int hour = hourOf(timeValue);
    const int minute = minuteOf(timeValue);
    // An out-of-range time schedules nothing; the caller gets an empty list.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        qCWarning(lcUi).noquote() << QStringLiteral("the reminder time %1 is no time of day; no reminder is scheduled")
                                         .arg(timeValue);
        return {};
    }
    const QStringList pieces = weekdayValue.split(QLatin1Char(':'));
    QList<LocalNotification> reminders;
    // Splitting the empty text yields one empty piece, so an empty first piece is how "no weekday"
    // is detected.
    if (pieces.first().isEmpty()) {
        const QTime clock = now.time();
        // The seconds until the set time, wrapped into the next day. With the time 8:00 and now
        // 9:30:15: 28800 − 34215 = −5415, plus 86400 is 80985, which fires at 8:00:00 tomorrow.
        qint64 d = (hour * 3600 + minute * 60) - (clock.hour() * 3600 + clock.minute() * 60 + clock.second());
        if (d < 0)
            d += kDay;
        // The set time is this very second: nothing.
        if (d > 0)
            reminders << reminderAt(now.addSecs(d), false, loginId);
        return reminders;
    }
    const int today = calendarWeekdayOf(now.date());
    const QDateTime base(now.date(), QTime(hour, minute, 0));
    for (const QString& piece : pieces) {
        const int index = TextValue::intValue(piece);
        if (index < 0 || index > 6) {
            qCWarning(lcUi).noquote() << QStringLiteral("the reminder weekday %1 is no weekday; skipped").arg(piece);
            continue;
        }
        // Days ahead to the chosen weekday. Today Wednesday is 4 and Monday is 2: −2 becomes 5, so
        // the first fire is the coming Monday.
        int diff = calendarWeekdayOf(index) - today;
        if (diff < 0)
            diff += 7;
        QDateTime first = base.addSecs(diff * kDay);
        // A chosen day equal to today whose time has passed starts next week. A time equal to now
        // is kept, unlike the one-off branch, which drops it.
        if (first < now)
            first = first.addSecs(7 * kDay);
        reminders << reminderAt(first, true, loginId);
    }
    return reminders;
}

} // namespace WeightRemind
