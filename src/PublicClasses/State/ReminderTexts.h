#pragma once

#include <QString>

// The weekly reminder's texts as the settings page shows them.
struct ReminderTexts {
    QString notifyTimeStr;
    QString notifyRepeatWeekDay;
};
