#pragma once

#include "PublicClasses/Records/UserInfoDetailModel.h"

#include <QJsonValue>
#include <QList>
#include <QString>

// One of the coach's groups as the workspace keeps it: the id and name as
// the backend sent them, and the group's clients in order.
struct CoachGroup {
    QJsonValue groupid;
    QString groupname;
    QList<UserInfoDetailModel> users;

    // The id as the requests send it.
    QString groupIdText() const
    {
        return groupid.isString() ? groupid.toString() : QString::number(groupid.toInteger());
    }
};

// The maximum of clients picked for the home pager.
inline constexpr int kCoachHomePickLimit = 10;
