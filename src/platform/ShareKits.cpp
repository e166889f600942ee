#include "platform/ShareKits.h"

#include <QDebug>

WeChatKit& WeChatKit::shared()
{
    static WeChatKit kit;
    return kit;
}

void WeChatKit::registerApp(const QString& appId, const QString& appDescription)
{
    m_appId = appId;
    m_description = appDescription;
    qInfo().noquote() << "WeChat kit registered:" << appDescription;
}

WeiboKit& WeiboKit::shared()
{
    static WeiboKit kit;
    return kit;
}

void WeiboKit::registerApp(const QString& appKey)
{
    m_appKey = appKey;
    qInfo() << "Weibo kit registered";
}
