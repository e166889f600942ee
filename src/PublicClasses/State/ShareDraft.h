#pragma once

#include <QString>

// The share being prepared (what the share screens fill in before sending).
struct ShareDraft {
    QString wbtoken;
    QString wbCurrentUserID;
    QString sharedURLStr;
    qint32 sharedTitle = 0;
    float weightShared = 0;
    float bodyFatRateShared = 0;
    float bodyAgeShared = 0;
};
