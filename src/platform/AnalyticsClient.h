#pragma once

#include <QString>
#include <QStringList>

// The usage-analytics client: page begin and end under a page name. Kept in
// memory (tests read it) and written to the console; nothing leaves the machine.
class AnalyticsClient {
public:
    static AnalyticsClient& shared();

    void start(const QString& appKey, const QString& appVersion);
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
    QStringList m_events;
};
