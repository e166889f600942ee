#pragma once

#include "PublicClasses/State/LastMade.h"
#include "platform/PhoneApplication.h"
#include "platform/ShareKits.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class AppNavigator;
class AppScreens;
class QApplication;
class Session;

// The app object, one for the life of the process: it answers the phone's
// life cycle, the push and local notifications, the share kits' answers and
// the URLs that open the app, and it makes the session and the window's
// holder (State's Session and AppScreens), which the layers below read.
// The launch and the window's roots belong to the composition root (the
// navigator), which this object only forwards to. Main thread only.
class AppDelegate : public QObject,
                    public LastMade<AppDelegate>,
                    public ApplicationLifeCycleDelegate,
                    public WeChatKitDelegate,
                    public WeiboKitDelegate {
    Q_OBJECT
public:
    // The process's delegate is the one made last (main makes it);
    // getInstance() makes one when the process has none yet.
    AppDelegate();
    ~AppDelegate() override;

    static AppDelegate* getInstance() { return instance(); }
    static AppDelegate* getAppDelegate() { return instance(); }

    // The launch (analytics, the wipe after an update, notification and
    // share-kit registration, the window and its root, the guide on the first
    // launch), done by the navigator; false without one.
    bool application(QApplication* application, const QVariantMap& didFinishLaunchingWithOptions);
    // The composition root that launches the app and picks the window's root.
    void setNavigator(AppNavigator* navigator);
    AppNavigator* navigator() const;

    // Life cycle: the background drops the scale link and tells the push
    // client; becoming active clears the badge and lets the navigator start
    // the push client and bring the home view's scale hint up to date.
    void applicationWillResignActive() override {}
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override {}
    void applicationDidBecomeActive() override;
    void applicationWillTerminate() {}
    // application:didReceiveLocalNotification: (named on, as `application`
    // alone would clash with the launch). A weighing reminder reached the
    // running app: with a main screen, the vibration and the reminder's
    // alert; nothing otherwise.
    void applicationDidReceiveLocalNotification(const LocalNotification& notification) override;
    // The remote-notification callbacks. The user's settings lead to the
    // remote registration; its device token (as hexadecimal text, two digits
    // a byte) goes to the push helper and the push client, a failure gives
    // the push client an empty one; a remote notification lights the main
    // screen's red dot, its content unread. No token is ever logged.
    void applicationDidRegisterUserNotificationSettings(int types) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) override;
    void applicationDidFailToRegisterForRemoteNotificationsWithError(const QString& error) override;
    void applicationDidReceiveRemoteNotification(const QVariantMap& userInfo) override;
    // The token's bytes as the push service takes them.
    static QString deviceTokenText(const QByteArray& deviceToken);

    // The share notifications: the share being prepared goes to WeChat at
    // once, to a friend or to the Moments ("抱歉，您尚未安装微信！" without WeChat).
    void sendContentToFriend();
    void sendContentToFriendCircle();

    // Another app opens this one by URL. Only an answer of the WeChat or
    // Weibo app to a request this app sent is taken (YES); no URL, any other
    // scheme, an unknown or already answered request: NO, nothing shown.
    bool handleOpenURL(const QString& url);
    bool openURL(const QString& url, const QString& sourceApplication);
    bool applicationOpenURL(const QString& url, const QString& sourceApplication) override;
    // The apps' answers: the share-result alert; a Weibo post that went out
    // keeps its new token and user id (in memory only).
    void weChatDidAnswer(const WeChatAnswer& answer) override;
    void weChatDidRequest(const QUrl& url) override;
    void weiboDidAnswer(const WeiboAnswer& answer) override;
    void weiboDidRequest(const QUrl& url) override;

private:
    // Made before and deleted after everything the object answers.
    std::unique_ptr<Session> m_session;
    std::unique_ptr<AppScreens> m_screens;
};
