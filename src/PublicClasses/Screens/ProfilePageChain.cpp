#include "PublicClasses/Screens/ProfilePageChain.h"

#include "platform/LogCategories.h"

void ProfilePageChain::run(ViewController*, ProfileChainOptions options)
{
    qCInfo(lcUi) << "profile page of" << options.userID << "not yet opened";
    if (options.finished)
        options.finished(false);
}
