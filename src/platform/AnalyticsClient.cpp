/*
 * A process-wide usage client. start() stores the version and report policy and logs them. Page
 * views are appended to an in-memory event list and logged. updateOnlineConfig() posts its finish
 * notification later through the platform clock.
 */
#include "platform/AnalyticsClient.h"

#include "platform/LogCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformClock.h"

AnalyticsClient& AnalyticsClient::shared()
{
    // Built on first use and shared by every caller.
    static AnalyticsClient client;
    return client;
}

void AnalyticsClient::start(const QString& appKey, const QString& appVersion, int reportPolicy,
                            const QString& channelId)
{
    Q_UNUSED(channelId);
    m_started = true;
    m_reportPolicy = reportPolicy;
    m_appVersion = appVersion;
    // The app key identifies the app to the service; it is not shown.
    qCInfo(lcKits).noquote() << "analytics started, version" << appVersion << (appKey.isEmpty() ? "(no app key)" : "");
}

void AnalyticsClient::beginLogPageView(const QString& pageName)
{
    m_events << QStringLiteral("begin:") + pageName;
    qCInfo(lcKits).noquote() << "analytics page begin:" << pageName;
}

void AnalyticsClient::endLogPageView(const QString& pageName)
{
    m_events << QStringLiteral("end:") + pageName;
    qCInfo(lcKits).noquote() << "analytics page end:" << pageName;
}

void AnalyticsClient::updateOnlineConfig()
{
    // The zero delay goes through the platform clock, so the notification is posted after this
    // call returns, on a later turn of the event loop.
    PlatformClock::instance().callAfter(0, nullptr, [] {
        NotificationCenter::defaultCenter().postNotificationName(
            QString::fromLatin1(kOnlineConfigDidFinishNotification));
    });
}
