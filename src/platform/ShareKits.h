#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QUrlQuery;

// Stand-ins of the WeChat and Weibo client kits. Nothing leaves the machine:
// each request the app sends is written as JSON (with its thumbnail, never
// the token) into Shares/ under the data root and shown in a small window of
// that app beside the phone window. Its buttons "发送", "取消" and "失败"
// answer the way the real app does, by opening this app with an answer URL
// in the kit's scheme (PhoneApplication::openURL), which the app routes back
// to the kit's handleOpenURL.

// A web page as both kits send it.
struct ShareWebPage {
    QString objectID;
    QString title;
    QString description;
    QByteArray thumbnailData;
    QString webpageUrl;
    QString mediaTagName; // WeChat only
};

// What each stand-in app keeps: whether it is installed, the requests this
// app sent it that wait for an answer, and its window.
class ShareAppStandIn {
public:
    // The answer URL of a request id and the code chosen.
    using AnswerURL = std::function<QString(const QString& requestId, int code)>;

    explicit ShareAppStandIn(const char* installedVariable)
        : m_installedVariable(installedVariable)
    {
    }
    // Yes unless the environment variable is "0" or a test says otherwise.
    bool isInstalled() const;
    void setInstalled(bool installed) { m_installed = installed ? 1 : 0; }

    // Writes the request into Shares/ and shows it in the app's window,
    // whose buttons open this app with the answer URL; the request's id.
    QString send(const QString& app, QJsonObject record, const QString& windowTitle, const ShareWebPage& page,
                 const QString& note, const AnswerURL& answerURL, int cancelCode, int failCode,
                 const char* sourceApplication);
    // The id and code of an answer URL of the scheme to a request still
    // waiting, which it no longer does; false for anything else.
    bool take(const QUrl& url, const QString& scheme, QString* requestId, int* code, QUrlQuery* query);

    QSet<QString> pendingRequestIds() const { return m_pending; }
    const QList<QJsonObject>& sentRecords() const { return m_sent; }
    QWidget* appWindow() const { return m_window; }
    void reset();

private:
    const char* m_installedVariable;
    int m_installed = -1; // -1: the environment decides
    QSet<QString> m_pending;
    QList<QJsonObject> m_sent;
    QPointer<QWidget> m_window;
};

// --- WeChat -------------------------------------------------------------------------

struct WeChatSendRequest {
    enum Scene { Session = 0, Timeline = 1 };
    ShareWebPage message;
    bool bText = false;
    int scene = Session;
};

struct WeChatAnswer {
    // 0 sent, -2 cancelled by the user, anything else a failure.
    int errCode = 0;
    QString requestId;
    bool isSendMessage = true;
};

class WeChatKitDelegate {
public:
    virtual ~WeChatKitDelegate() = default;
    virtual void weChatDidAnswer(const WeChatAnswer& answer) = 0;
    virtual void weChatDidRequest(const QUrl& url) = 0;
};

class WeChatKit {
public:
    static constexpr int kCancelled = -2;
    static constexpr int kFailed = -1;
    static constexpr const char* kInstalledVariable = "BODYSCALE_WECHAT_INSTALLED";
    static constexpr const char* kSourceApplication = "com.tencent.xin";

    static WeChatKit& shared();
    void registerApp(const QString& appId, const QString& appDescription);
    bool isRegistered() const { return !m_appId.isEmpty(); }
    QString appId() const { return m_appId; }
    QString appDescription() const { return m_description; }

    // Yes unless BODYSCALE_WECHAT_INSTALLED is "0" or a test says otherwise.
    bool isWXAppInstalled() const { return m_app.isInstalled(); }
    void setInstalled(bool installed) { m_app.setInstalled(installed); }

    // The request's id; empty when it could not be sent (not installed, not registered).
    QString sendReq(const WeChatSendRequest& request);
    // An answer URL of this kit's scheme carrying the id of a request sent
    // and not yet answered goes to the delegate once; anything else is refused.
    bool handleOpenURL(const QUrl& url, WeChatKitDelegate* delegate);

    QSet<QString> pendingRequestIds() const { return m_app.pendingRequestIds(); }
    // Every request sent, as it was written into Shares/.
    const QList<QJsonObject>& sentRecords() const { return m_app.sentRecords(); }
    // The app's window of the last request; null once answered or closed.
    QWidget* appWindow() const { return m_app.appWindow(); }

    // Back to a fresh process (tests): nothing pending, windows closed.
    void reset();

private:
    QString m_appId;
    QString m_description;
    ShareAppStandIn m_app{kInstalledVariable};
};

// --- Weibo --------------------------------------------------------------------------

struct WeiboMessage {
    QString text;
    ShareWebPage mediaObject;
};

struct WeiboAuthorizeRequest {
    QString redirectURI;
    QString scope;
};

struct WeiboSendRequest {
    WeiboMessage message;
    WeiboAuthorizeRequest authRequest;
    QString access_token;
};

struct WeiboAnswer {
    // 0 sent, -1 cancelled by the user, anything else a failure.
    int statusCode = 0;
    QString requestId;
    // Present only when the answer carries them.
    QString accessToken;
    QString userID;
    bool isSendMessage = true;
};

class WeiboKitDelegate {
public:
    virtual ~WeiboKitDelegate() = default;
    virtual void weiboDidAnswer(const WeiboAnswer& answer) = 0;
    virtual void weiboDidRequest(const QUrl& url) = 0;
};

class WeiboKit {
public:
    static constexpr int kCancelled = -1;
    static constexpr int kFailed = -2;
    static constexpr const char* kInstalledVariable = "BODYSCALE_WEIBO_INSTALLED";
    static constexpr const char* kSourceApplication = "com.sina.weibo";

    static WeiboKit& shared();
    void enableDebugMode(bool enabled) { m_debugMode = enabled; }
    bool isDebugMode() const { return m_debugMode; }
    void registerApp(const QString& appKey);
    bool isRegistered() const { return !m_appKey.isEmpty(); }
    QString appKey() const { return m_appKey; }
    // "wb" and the app key.
    QString callbackScheme() const { return QStringLiteral("wb") + m_appKey; }

    // Yes unless BODYSCALE_WEIBO_INSTALLED is "0" or a test says otherwise.
    bool isWeiboAppInstalled() const { return m_app.isInstalled(); }
    void setInstalled(bool installed) { m_app.setInstalled(installed); }

    // The request's id (sent to the app, or to the kit's own page when the
    // app is missing); empty when the kit is not registered.
    QString sendRequest(const WeiboSendRequest& request);
    bool handleOpenURL(const QUrl& url, WeiboKitDelegate* delegate);

    QSet<QString> pendingRequestIds() const { return m_app.pendingRequestIds(); }
    const QList<QJsonObject>& sentRecords() const { return m_app.sentRecords(); }
    QWidget* appWindow() const { return m_app.appWindow(); }
    void reset();

private:
    bool m_debugMode = false;
    QString m_appKey;
    ShareAppStandIn m_app{kInstalledVariable};
};
