#include "Social/GeTuiHelper.h"

#include "platform/LogCategories.h"
#include "platform/PushClient.h"
#include "platform/ServiceKeys.h"

GeTuiHelper& GeTuiHelper::helper()
{
    static GeTuiHelper helper;
    return helper;
}

void GeTuiHelper::initGETUI()
{
    PushClient& client = PushClient::shared();
    client.startSdk(ServiceKeys::pushAppId(), ServiceKeys::pushAppKey(), ServiceKeys::pushAppSecret());
    client.setRunBackgroundEnable(false);
    client.setLbsEnable(false);
}

void GeTuiHelper::bindClientIDToUserSuccess(std::function<void()> success, std::function<void()> fail)
{
    Q_UNUSED(success);
    Q_UNUSED(fail);
    qCInfo(lcKits) << "binding the push client id to the account comes with the push client";
}
