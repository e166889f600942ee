#pragma once

#include "platform/NotificationCenter.h"
#include "platform/PhoneApplication.h"
#include "platform/ScrollView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class AllControlViewController;
class BluetoothManager;
class NavigationController;
class PhoneWindow;
class QApplication;
class ViewController;

// The app-wide state, one holder for the life of the process: the session,
// the logged-in account and the user being viewed, the coach and
// family-manager flags, the main screen, the scale link, the reminder texts
// and the share being prepared. Everything runs on the main thread.
class AppDelegate : public QObject, public ApplicationLifeCycleDelegate, public ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kGuideTag = 2675;
    static constexpr qint64 kFirstGuideDotTag = 200;
    static constexpr int kGuidePages = 4;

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

    // The launch: analytics, the wipe after an update, notification and
    // share-kit registration, the window and its root (the main screen for a
    // remembered login, else the login screen), the guide on the first launch.
    bool application(QApplication* application, const QVariantMap& didFinishLaunchingWithOptions);
    void umengTrack();
    void onlineConfigCallBack(const Notification& note);
    // While no login is recorded under the running version: forgets the
    // markers of every version and empties Documents.
    void checkFirstUsingApp();
    // The guide's page dots follow the page it settled on.
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    // The start button of the last guide page.
    void firstLoginGotoStart();
    ScrollView* guideScrollView() const { return m_guideScrollView.data(); }

    // Life cycle: the background drops the scale link and tells the push
    // client; becoming active clears the badge, starts the push client and
    // brings the home view's scale hint up to date.
    void applicationWillResignActive() override {}
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override {}
    void applicationDidBecomeActive() override;
    void applicationWillTerminate() {}

    // The share notifications; sending to WeChat comes with sharing.
    void sendContentToFriend();
    void sendContentToFriendCircle();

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

    const QString& currentID() const { return m_currentID; }
    void setCurrentID(const QString& value) { m_currentID = value; }

    const QString& currentLoginID() const { return m_currentLoginID; }
    void setCurrentLoginID(const QString& value) { m_currentLoginID = value; }

    AllControlViewController* allControlViewController() const;
    void setAllControlViewController(AllControlViewController* controller);

    // Mutable arrays, changed in place by their writers.
    QStringList& selectedUserIdArr() { return m_selectedUserIdArr; }
    void setSelectedUserIdArr(const QStringList& value) { m_selectedUserIdArr = value; }

    QStringList& familyUserIdArr() { return m_familyUserIdArr; }
    void setFamilyUserIdArr(const QStringList& value) { m_familyUserIdArr = value; }

    const QString& notifyTimeStr() const { return m_notifyTimeStr; }
    void setNotifyTimeStr(const QString& value) { m_notifyTimeStr = value; }

    const QString& notifyRepeatWeekDay() const { return m_notifyRepeatWeekDay; }
    void setNotifyRepeatWeekDay(const QString& value) { m_notifyRepeatWeekDay = value; }

    const QString& wbtoken() const { return m_wbtoken; }
    void setWbtoken(const QString& value) { m_wbtoken = value; }

    const QString& sharedURLStr() const { return m_sharedURLStr; }
    void setSharedURLStr(const QString& value) { m_sharedURLStr = value; }

    qint32 sharedTitle() const { return m_sharedTitle; }
    void setSharedTitle(qint32 value) { m_sharedTitle = value; }

    float weightShared() const { return m_weightShared; }
    void setWeightShared(float value) { m_weightShared = value; }

    float bodyFatRateShared() const { return m_bodyFatRateShared; }
    void setBodyFatRateShared(float value) { m_bodyFatRateShared = value; }

    float bodyAgeShared() const { return m_bodyAgeShared; }
    void setBodyAgeShared(float value) { m_bodyAgeShared = value; }

private:
    static NavigationController* newRootNavigation(ViewController* root);
    void setRootNavigation(NavigationController* navigation);
    void restoreTheSession();
    void showGuide(NavigationController* navigation);

    QPointer<ScrollView> m_guideScrollView;
    QPointer<NavigationController> m_rootNav;
    QPointer<PhoneWindow> m_window;
    bool m_isHaveAdminister = false;
    bool m_isFamilyManager = false;
    QString m_token;
    QPointer<BluetoothManager> m_blueManager;
    QString m_currentID;
    QString m_currentLoginID;
    QPointer<AllControlViewController> m_allControlViewController;
    QStringList m_selectedUserIdArr;
    QStringList m_familyUserIdArr;
    QString m_notifyTimeStr;
    QString m_notifyRepeatWeekDay;
    QString m_wbtoken;
    QString m_sharedURLStr;
    qint32 m_sharedTitle = 0;
    float m_weightShared = 0;
    float m_bodyFatRateShared = 0;
    float m_bodyAgeShared = 0;
};
