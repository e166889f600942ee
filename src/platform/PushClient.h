#pragma once

#include <QString>

// Stand-in of the push-service client kit: started with the app's id, key
// and secret whenever the app becomes active, told when it goes to the
// background. It hands out a fixed client id and receives nothing.
class PushClient {
public:
    static PushClient& shared();

    void startSdk(const QString& appId, const QString& appKey, const QString& appSecret);
    void setRunBackgroundEnable(bool enabled) { m_runBackground = enabled; }
    void setLbsEnable(bool enabled) { m_lbs = enabled; }
    void enterBackground();

    bool isRunning() const { return m_running; }
    bool runBackgroundEnabled() const { return m_runBackground; }
    bool lbsEnabled() const { return m_lbs; }
    QString appId() const { return m_appId; }
    QString clientId() const;
    int startCount() const { return m_starts; }
    int backgroundCount() const { return m_backgrounds; }
    void resetCounts() { m_starts = m_backgrounds = 0; }

private:
    bool m_running = false;
    bool m_runBackground = false;
    bool m_lbs = false;
    QString m_appId;
    int m_starts = 0;
    int m_backgrounds = 0;
};
