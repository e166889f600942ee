#include "platform/ShareKits.h"

#include "platform/LogCategories.h"

WeChatKit& WeChatKit::shared()
{
    static WeChatKit kit;
    return kit;
}

void WeChatKit::registerApp(const QString& appId, const QString& appDescription)
{
    m_appId = appId;
    m_description = appDescription;
    qCInfo(lcKits).noquote() << "WeChat kit registered:" << appDescription;
}

WeiboKit& WeiboKit::shared()
{
    static WeiboKit kit;
    return kit;
}

void WeiboKit::registerApp(const QString& appKey)
{
    m_appKey = appKey;
    qCInfo(lcKits) << "Weibo kit registered";
}
