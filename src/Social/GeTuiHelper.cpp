#include "Social/GeTuiHelper.h"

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
