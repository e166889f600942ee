#pragma once

#include "PublicClasses/Screens/ProfilePageChain.h"
#include "PublicClasses/Screens/UserRemoval.h"

#include <QPointer>

// A client's page opened from a coach's list: the re-login repeats the whole
// chain; a client whose account is gone is forgotten by the main screen and
// the list closes.
template <typename ClientList>
ProfileChainOptions clientPageOptions(ClientList* list, const QString& userId)
{
    ProfileChainOptions options;
    options.userID = userId;
    options.overlayOn = list;
    QPointer<ClientList> self(list);
    options.restart = [self, userId] {
        if (self)
            self->getTwoItemsUserTestData(userId);
    };
    options.cancelledAccount = [self, userId] {
        UserRemoval::cleanTheCancelAccount(userId);
        if (self)
            self->leftBtnClicked(nullptr);
    };
    return options;
}
