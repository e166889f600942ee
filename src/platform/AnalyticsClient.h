#pragma once

#include <QString>
#include <QStringList>

// The usage-analytics client: page begin and end under a page name. Kept in
// memory (tests read it) and written to the console; nothing leaves the machine.
class AnalyticsClient {
public:
    static AnalyticsClient& shared();

    // Posted (no object, user info of the configuration) when the online
    // configuration has been fetched.
    static constexpr const char* kOnlineConfigDidFinishNotification = "AnalyticsOnlineConfigDidFinish";

    // reportPolicy 0 sends at each start; an empty channel is the default one.
    void start(const QString& appKey, const QString& appVersion, int reportPolicy = 0,
               const QString& channelId = QString());
    int reportPolicy() const { return m_reportPolicy; }
    // Fetches the online configuration; nothing to fetch here, so the
    // notification comes on the next turn of the event loop, empty.
    void updateOnlineConfig();
    bool isStarted() const { return m_started; }
    QString appVersion() const { return m_appVersion; }

    void beginLogPageView(const QString& pageName);
    void endLogPageView(const QString& pageName);

    // "begin:<page>" and "end:<page>" in the order they were logged.
    QStringList events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

private:
    bool m_started = false;
    QString m_appVersion;
    int m_reportPolicy = 0;
    QStringList m_events;
};
