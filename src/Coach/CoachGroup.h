#pragma once

#include "PublicClasses/Records/UserInfoDetailModel.h"

#include <QJsonValue>
#include <QList>
#include <QString>

// A group id as the requests send it: a text as it is, a number whole.
inline QString coachGroupIdText(const QJsonValue& groupid)
{
    return groupid.isString() ? groupid.toString() : QString::number(groupid.toInteger());
}

// One of the coach's groups as the workspace keeps it: the id and name as
// the backend sent them, and the group's clients in order.
struct CoachGroup {
    QJsonValue groupid;
    QString groupname;
    QList<UserInfoDetailModel> users;

    QString groupIdText() const { return coachGroupIdText(groupid); }
};

// The maximum of clients picked for the home pager.
inline constexpr int kCoachHomePickLimit = 10;
