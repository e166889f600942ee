#pragma once

#include <QString>

// Stand-ins of the WeChat and Weibo client kits: so far only the app
// registration that the start-up makes. Nothing leaves the machine.
class WeChatKit {
public:
    static WeChatKit& shared();
    void registerApp(const QString& appId, const QString& appDescription);
    bool isRegistered() const { return !m_appId.isEmpty(); }
    QString appId() const { return m_appId; }
    QString appDescription() const { return m_description; }

private:
    QString m_appId;
    QString m_description;
};

class WeiboKit {
public:
    static WeiboKit& shared();
    void enableDebugMode(bool enabled) { m_debugMode = enabled; }
    bool isDebugMode() const { return m_debugMode; }
    void registerApp(const QString& appKey);
    bool isRegistered() const { return !m_appKey.isEmpty(); }
    QString appKey() const { return m_appKey; }

private:
    bool m_debugMode = false;
    QString m_appKey;
};
