#include "platform/PushClient.h"

#include "platform/LogCategories.h"

PushClient& PushClient::shared()
{
    static PushClient client;
    return client;
}

void PushClient::startSdk(const QString& appId, const QString& appKey, const QString& appSecret)
{
    Q_UNUSED(appKey);
    Q_UNUSED(appSecret);
    m_appId = appId;
    m_running = true;
    ++m_starts;
    qCInfo(lcKits) << "push client started";
}

void PushClient::enterBackground()
{
    m_running = false;
    ++m_backgrounds;
    qCInfo(lcKits) << "push client in the background";
}

QString PushClient::clientId() const
{
    return m_appId.isEmpty() ? QString() : QStringLiteral("localclient0000000000000000000000");
}
