#pragma once

#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "PublicClasses/Screens/MainScreenPages.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/State/RedDotScreen.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "PublicClasses/Widgets/NoNetworkView.h"
#include "platform/AlertView.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformClock.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

#include <memory>

class BluetoothManager;

// The main screen after a login: one controller with four pages swapped
// inside its own view by the bottom tab bar (home and measuring, health
// assessment, shaping plan, settings). It is the root of the root
// navigation; every other screen is pushed over it. One per login. It hosts
// the pages; the pages other than settings, and what each feature answers
// on this screen (its entries), come from the factory the composition root
// hands in (setPages).
class AllControlViewController : public ViewController,
                                 public NoNetworkViewDelegate,
                                 public MyCustomTabBarDelegate,
                                 public SetingMainViewDelegate,
                                 public AlertViewDelegate,
                                 public ScaleMainScreen,
                                 public RedDotScreen {
    Q_OBJECT
public:
    // Who makes the home, assessment and plan pages and the features'
    // entries; without a factory they stay empty.
    static void setPages(std::shared_ptr<MainScreenPages> pages);

    static constexpr qint64 kInstructionsTag = 88;
    // Alerts whose "确认" returns to the home page.
    static constexpr qint64 kBackToHomeAlertTag = 34567;
    static constexpr qint64 kInitBlueToothDelayMs = 1000;
    // A weighing without a measurement ends after this long.
    // The result cards of the previous weighing, faded out when a new one starts.
    static constexpr qint64 kErrorCardBackdropTag = 99278;
    static constexpr qint64 kSuccessCardBackdropTag = 99279;
    static constexpr qint64 kResultCardFadeMs = 300;
    // The result cards open over a screen that weighs fade out and go.
    static void fadeOutTheResultCards(QWidget* screen);

    explicit AllControlViewController(QWidget* parent = nullptr);
    ~AllControlViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Tab pages.
    void firstItemSelected(QObject* sender) override;
    void secondItemSelected(QObject* sender) override;
    void thirdItemSelected(QObject* sender) override;
    void fourItemSelected(QObject* sender) override;

    // The first-use overlay on the key window, shown until it is closed once.
    void showInstructionsView();
    void closeInstructionsView();

    // The no-network view over a page (once per view).
    void showNoNetWorkViewSuperView(QWidget* view);
    void reloadContent_NoNetworkView(QObject* sender) override;
    void moveToDetailNetWrok_NoNetworkView(QObject* sender) override;

    // Home page actions the screen itself answers; the page takes its other
    // taps to the features' entries.
    void scrollViewEndScrolling(QObject* sender);
    // Fades the home view's sub-menu out.
    void gotoTheAddNewWaistLinesDataNewHidden(QObject* sender);
    // REFRESH_HOME_SCROLLVIEW: the home values and pager from the store.
    void refeshTheHomeViewData();

    // Settings page: its rows' answers (the features' rows go to their entries).
    void logoutTheAccount(QObject* sender) override;
    void changeTheUserInfo(QObject* sender) override;
    // The coach's client management, or another account's coach.
    void managerTheUser(QObject* sender) override;
    void weightingRemind(QObject* sender) override;
    void aboutUs(QObject* sender) override;
    // The reminders on or off as the (already flipped) switch shows.
    void weightRemindSwitchBtnClicked(QObject* sender) override;
    void modifyThePassword(QObject* sender) override;
    void connectCustomerService_version_2_5(QObject* sender) override;
    void notificationCenter_version_2_5(QObject* sender) override;
    void usingHelp_version_2_5(QObject* sender) override;
    void cancelTheAccount_version_2_5(QObject* sender) override;
    void testHistory_version_2_5(QObject* sender) override;
    void gotoTheFamilyMember_version_2_5(QObject* sender) override;
    void feedBack_version_2_5_1(QObject* sender) override;

    // Ending the session.
    void logoutThroughServer();
    // Ends the local session without the backend and always shows a new
    // login screen (a broken session, a refused silent re-login).
    void convertToTheLogin();
    // The same end, back to an existing login screen when this screen was
    // pushed over one.
    void backToLogin();
    // The viewed user's account no longer exists (backend error 1002).
    void cleanTheCancelAccount(const QString& userId);
    // How the notices of a user who is gone or no longer under the account
    // name the user: by the stored name, by the id when the phone keeps none.
    static QString nameInTheRemovalNotice(const QString& userId);
    void alertView(AlertView* alertView, int clickedButtonAtIndex) override;

    // The scale hint in the home view: hidden while a scale is linked, the
    // shake prompt otherwise.
    void refreshTheScaleHint();

    // Accessors.
    // The features' entries, made on first use; null without their maker.
    // The pages call them themselves.
    MainScreenMeasureEntries* measureEntries();
    MainScreenAccountEntries* accountEntries();
    MainScreenCoachEntries* coachEntries();
    MainScreenSocialEntries* socialEntries();
    // The home page; null until the screen is loaded or without a factory.
    MainScreenHomePage* getHomePage() const { return homePage.get(); }
    BluetoothManager* getBluetoothManager() const;
    void setNeedRefreshTheHomeView(qint32 value) { needRefreshTheHomeView = value; }
    qint32 getNeedRefreshTheHomeView() const { return needRefreshTheHomeView; }
    qint32 getNeedRefreshTheSettingView() const { return needRefreshTheSettingView; }
    qint32 canScale() const override { return m_canScale; }
    void setCanScale(qint32 value) { m_canScale = value; }
    QString vistorMeasureID() const { return m_vistorMeasureID; }
    void setVistorMeasureID(const QString& value) { m_vistorMeasureID = value; }
    qint32 isGotoTheUserManagerController() const { return m_isGotoTheUserManagerController; }
    void setIsGotoTheUserManagerController(qint32 value) { m_isGotoTheUserManagerController = value; }
    bool isFirstUsing() const { return m_isFirstUsing; }
    void setIsFirstUsing(bool value) { m_isFirstUsing = value; }
    quint64 getTypePrint() const { return typePrint; }
    MyCustomTabBar* getTabBar() const { return tabBar; }
    QWidget* getBodyAssessmentBgView() const { return bodyAssessmentBgView; }
    QWidget* getBodyThinPlanBgView() const { return bodyThinPlanBgView; }
    QWidget* getSetBgView() const { return setBgView; }
    SetingMainView* getSetingMainView() const { return setingMainV; }
    // The assessment page's content; null until that tab is first opened.
    QWidget* getBodyAssessmentMainView() const { return bodyAssessmentMainV; }

    // The measuring road's state: the measurement last handled (repeated
    // after a silent re-login), the record on the result card, the abnormal
    // record kept for its card, and the period switch of the last kept one.
    const QString& getSelectedTestID() const { return selectedTestID; }
    void setSelectedTestID(const QString& value) { selectedTestID = value; }
    const UserBodyTestInfoModel& getErrorTestModel() const { return errorTestModel; }
    void setErrorTestModel(const UserBodyTestInfoModel& value) { errorTestModel = value; }
    bool getIsMenstruation() const { return isMenstruation; }
    void setIsMenstruation(bool value) { isMenstruation = value; }

    // Scale link: made a second after the view loads; the home page shows
    // what it reports while this screen listens.
    void initBlueTooth();
    void cancleSearchConnectBlueTooth();
    void ljsbcg(const Notification& notification);
    void ljsbsb(const Notification* notification);
    // The viewed user is no longer a client or family member of this account.
    void deleteNotUnderUser(const QString& userId);
    // The result cards of an upload.
    void showScaleSuccessView();
    void showScaleErrorView();
    // Stops observing the scale link's notifications and its measurements.
    void cleanNotificationObservers();
    // The weighing overlay: shown once the scale's profile request has been
    // answered, ended by a measurement, a lost link or its time limit.
    void theScaleBeginLoading() override;
    // Ended by a measurement (the prompts go on), or without one.
    void theScaleEndLoading();
    void removeScaleLoading();
    // A shake on the home tab, or a tap on the scale hint: a device search.
    void motionBegan() override;
    void bleBeginConnecting(QObject* sender);
    // The home view's music switch: the current prompt plays, or all stop.
    void startPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender);
    void stopPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender);
    // The home page's music icon, the gate of the voice prompts.
    ImageView* playMudictImageView() const override;

    // The family group's loads (the account's entries).
    void getFamilyDataUseLoading();
    void reloadFamily();
    // The viewed person's latest result and the plan's figures (the
    // measuring entries).
    void refreshTheBodyAssessmentView();
    void refeshTheThinData();
    void refreshTheSettingView();
    void newRefreshRemindSettingView();
    // The message red dot on the settings tab item and the notices row.
    // Lighting posts USER_RECIVE_REMOTE_NOTIFICATION_NAME every time; the
    // first lighting vibrates and builds the settings page hidden when needed.
    void showRedDot() override;
    void closeRedDot() override;
    // Shaping plan page: the plan's stage bar.
    void refreshTheBodyThinPlanView(const QJsonObject& shapingWeight);
    MainScreenPlanPage* getPlanPage() const { return planPage.get(); }
    MainScreenAssessmentPage* getAssessmentPage() const { return assessmentPage.get(); }
    QWidget* getHomeMainV() const { return homeMainV; }
    QWidget* getBodyThinPlanMainV() const { return bodyThinPlanMainV; }
    bool getIsShowThinDataFaild() const { return isShowThinDataFaild; }
    void setIsShowThinDataFaild(bool value) { isShowThinDataFaild = value; }
    void test(const Notification& notification);

private:
    // Shows one page container and hides the others.
    void showPage(QWidget* page);
    // The same for a page other than home: the scale may not answer there.
    void showPageWithoutScale(QWidget* page);
    // The page's content pinned below its bar (an empty one when there is none).
    static QWidget* placeBelowBar(QWidget* container, QWidget* content);
    // The home page's add-user button and girth picture are the coach's.
    void showTheCoachControls();
    // A page container (named so) below the top and above the tab bar, with a bar titled so.
    QWidget* makePageContainer(const QString& title, const QString& name);
    void observeScaleNotifications();
    // The overlay and its limit gone, the screen may sleep again.
    void endTheScaleLoading();
    // The share button at the right end of a page's bar.
    void addTheShareButton(QWidget* container);
    // The shared first six steps of every end of session.
    void endTheSession();
    void showNewLoginScreen();
    // The factory handed in by setPages; null without one.
    static MainScreenPages* pageMaker();
    // The shaping plan page, built hidden.
    void buildTheBodyThinPlanView();
    // The settings page, built hidden, its switch read from the scheduled
    // reminders; also for a red dot before the tab was first opened.
    void buildTheSettingView();
    // A settings page built for the other kind of account (the account
    // became a coach since) is built anew, shown if the old one was.
    void rebuildTheSettingViewIfTheAccountKindChanged();
    // The notices row's red dot.
    bool hasTheRowRedDot() const;
    void lightTheRowRedDot();

    quint64 typePrint = 0;
    MyCustomTabBar* tabBar = nullptr;
    std::unique_ptr<MainScreenHomePage> homePage;
    QWidget* homeMainV = nullptr;
    SetingMainView* setingMainV = nullptr;
    QWidget* setBgView = nullptr;
    // Whether setBgView was built with the family rows (for an account that is no coach).
    bool m_settingViewHasFamilyRows = false;
    QWidget* bodyThinPlanMainV = nullptr;
    std::unique_ptr<MainScreenPlanPage> planPage;
    QWidget* bodyThinPlanBgView = nullptr;
    std::unique_ptr<MainScreenAssessmentPage> assessmentPage;
    QWidget* bodyAssessmentMainV = nullptr;
    QWidget* bodyAssessmentBgView = nullptr;
    std::unique_ptr<MainScreenMeasureEntries> m_measureEntries;
    std::unique_ptr<MainScreenAccountEntries> m_accountEntries;
    std::unique_ptr<MainScreenCoachEntries> m_coachEntries;
    std::unique_ptr<MainScreenSocialEntries> m_socialEntries;
    QPointer<BluetoothManager> bluetoothManager;
    qint32 needRefreshTheHomeView = 0;
    qint32 needRefreshTheSettingView = 0;
    QString selectedTestID;
    UserBodyTestInfoModel errorTestModel;
    bool isMenstruation = false;
    bool isShowThinDataFaild = false;
    bool m_isFirstUsing = false;
    qint32 m_isGotoTheUserManagerController = 0;
    qint32 m_canScale = 0;
    QString m_vistorMeasureID;
};
