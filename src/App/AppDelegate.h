#pragma once

#include "PublicClasses/State/ReminderTexts.h"
#include "PublicClasses/State/ShareDraft.h"
#include "platform/NotificationCenter.h"
#include "platform/PhoneApplication.h"
#include "platform/ShareKits.h"
#include "platform/ViewController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class AllControlViewController;
class AppNavigator;
class RedDotScreen;
class BluetoothManager;
class PhoneWindow;
class QApplication;
class ViewController;

// The app-wide state, one holder for the life of the process: the session,
// the logged-in account and the user being viewed, the coach and
// family-manager flags, the main screen, the scale link, the reminder texts
// and the share being prepared. Everything runs on the main thread. The
// launch and the window's roots belong to the composition root (the
// navigator), which this state only forwards to.
class AppDelegate : public QObject,
                    public ApplicationLifeCycleDelegate,
                    public WeChatKitDelegate,
                    public WeiboKitDelegate {
    Q_OBJECT
public:
    // The process's delegate is the one made last (main makes it);
    // getInstance() makes one when the process has none yet.
    AppDelegate();
    ~AppDelegate() override;

    static AppDelegate* getInstance();
    static AppDelegate* getAppDelegate() { return getInstance(); }

    // The home selection kept for an account (the file
    // USER_SELECT_LOW_USERS_PATH + login id, the list under the login id);
    // empty when the file, the entry or its list is missing or malformed.
    static QStringList storedHomeSelection(const QString& loginId);
    // Writes the whole file: {login id: the list}.
    static void storeHomeSelection(const QString& loginId, const QStringList& userIds);
    // The family file: USER_FAMILY_USERS_PATH + the login id stored in user
    // defaults (APP_LOGIN_USER_CURRENT_LOGIN_ID), holding {currentLoginID:
    // the family members chosen for the home pager}. Written whole, even
    // with an empty list.
    void storeFamilySelection(const QStringList& userIds) const;
    // Its list; empty when the file, the entry or its list is missing or malformed.
    QStringList storedFamilySelection() const;

    // The launch (analytics, the wipe after an update, notification and
    // share-kit registration, the window and its root, the guide on the first
    // launch), done by the navigator; false without one.
    bool application(QApplication* application, const QVariantMap& didFinishLaunchingWithOptions);
    // The composition root that launches the app and picks the window's root.
    void setNavigator(AppNavigator* navigator);
    AppNavigator* navigator() const { return m_navigator; }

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

    // Asks the backend whether unread messages wait and lights or clears the
    // main screen's red dot; a transport failure changes nothing.
    void checkServerNotificationCenter();

    // New roots of the window, each in a new navigation with a hidden bar.
    void showLoginScreen();
    // A new main screen, kept in allControlViewController().
    void showMainScreen();

    PhoneWindow* window() const;
    // The delegate owns the key window from then on.
    void setWindow(PhoneWindow* window);

    bool isHaveAdminister() const { return m_isHaveAdminister; }
    void setIsHaveAdminister(bool value) { m_isHaveAdminister = value; }

    bool isFamilyManager() const { return m_isFamilyManager; }
    void setIsFamilyManager(bool value) { m_isFamilyManager = value; }

    const QString& token() const { return m_token; }
    void setToken(const QString& value) { m_token = value; }

    // Null until the main screen has made the scale link.
    BluetoothManager* blueManager() const;
    void setBlueManager(BluetoothManager* manager);

    // Counts the ends of sessions; requests keep the one they were sent in.
    quint64 sessionGeneration() const { return m_sessionGeneration; }
    void raiseSessionGeneration() { ++m_sessionGeneration; }

    const QString& currentID() const { return m_currentID; }
    void setCurrentID(const QString& value) { m_currentID = value; }

    const QString& currentLoginID() const { return m_currentLoginID; }
    void setCurrentLoginID(const QString& value) { m_currentLoginID = value; }

    // The main screen; null when there is none. A template, so that this
    // layer needs only the main screen's name: callers above it see its class.
    template <typename MainScreen = AllControlViewController>
    MainScreen* allControlViewController() const
    {
        return qobject_cast<MainScreen*>(m_allControlViewController.data());
    }
    void setAllControlViewController(ViewController* controller);
    // The main screen's red dot while that screen is in the window's
    // navigation (not one of an ended session); null otherwise.
    RedDotScreen* redDotScreen() const;

    // Mutable arrays, changed in place by their writers.
    QStringList& selectedUserIdArr() { return m_selectedUserIdArr; }
    void setSelectedUserIdArr(const QStringList& value) { m_selectedUserIdArr = value; }

    QStringList& familyUserIdArr() { return m_familyUserIdArr; }
    void setFamilyUserIdArr(const QStringList& value) { m_familyUserIdArr = value; }

    ReminderTexts& reminderTexts() { return m_reminder; }
    ShareDraft& shareDraft() { return m_share; }

    const QString& notifyTimeStr() const { return m_reminder.notifyTimeStr; }
    void setNotifyTimeStr(const QString& value) { m_reminder.notifyTimeStr = value; }

    const QString& notifyRepeatWeekDay() const { return m_reminder.notifyRepeatWeekDay; }
    void setNotifyRepeatWeekDay(const QString& value) { m_reminder.notifyRepeatWeekDay = value; }

    const QString& wbCurrentUserID() const { return m_share.wbCurrentUserID; }
    void setWbCurrentUserID(const QString& value) { m_share.wbCurrentUserID = value; }

    const QString& wbtoken() const { return m_share.wbtoken; }
    void setWbtoken(const QString& value) { m_share.wbtoken = value; }

    const QString& sharedURLStr() const { return m_share.sharedURLStr; }
    void setSharedURLStr(const QString& value) { m_share.sharedURLStr = value; }

    qint32 sharedTitle() const { return m_share.sharedTitle; }
    void setSharedTitle(qint32 value) { m_share.sharedTitle = value; }

    float weightShared() const { return m_share.weightShared; }
    void setWeightShared(float value) { m_share.weightShared = value; }

    float bodyFatRateShared() const { return m_share.bodyFatRateShared; }
    void setBodyFatRateShared(float value) { m_share.bodyFatRateShared = value; }

    float bodyAgeShared() const { return m_share.bodyAgeShared; }
    void setBodyAgeShared(float value) { m_share.bodyAgeShared = value; }

private:
    // The main screen while it is in the window's navigation.
    ViewController* shownMainScreen() const;

    AppNavigator* m_navigator = nullptr;
    QPointer<PhoneWindow> m_window;
    bool m_isHaveAdminister = false;
    bool m_isFamilyManager = false;
    QString m_token;
    quint64 m_sessionGeneration = 0;
    QPointer<BluetoothManager> m_blueManager;
    QString m_currentID;
    QString m_currentLoginID;
    QPointer<ViewController> m_allControlViewController;
    QStringList m_selectedUserIdArr;
    QStringList m_familyUserIdArr;
    ReminderTexts m_reminder;
    ShareDraft m_share;
};
