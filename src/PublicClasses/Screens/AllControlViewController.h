#pragma once

#include "PublicClasses/Screens/MainScreenHost.h"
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

class MainScreenPage;
class MainScreenPages;
class MainScreenParts;

// The main screen after a login: one controller with four pages swapped
// inside its own view by the bottom tab bar (home and measuring, health
// assessment, shaping plan, settings). It is the root of the root
// navigation; every other screen is pushed over it. One per login. It hosts
// the pages and knows them only as pages (MainScreenPage); the pages other
// than settings, and what each feature answers on this screen (its
// entries), come from the maker the composition root hands in (setPages).
class AllControlViewController : public MainScreenHost,
                                 public NoNetworkViewDelegate,
                                 public MyCustomTabBarDelegate,
                                 public SetingMainViewDelegate,
                                 public AlertViewDelegate,
                                 public RedDotScreen {
    Q_OBJECT
public:
    // Who makes the home, assessment and plan pages and the features'
    // entries; without a maker they stay empty.
    static void setPages(std::shared_ptr<MainScreenPages> pages);

    static constexpr qint64 kInstructionsTag = 88;
    // Alerts whose "确认" returns to the home page.
    static constexpr qint64 kBackToHomeAlertTag = 34567;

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
    void showNoNetWorkViewSuperView(QWidget* view) override;
    void reloadContent_NoNetworkView(QObject* sender) override;
    void moveToDetailNetWrok_NoNetworkView(QObject* sender) override;

    // A shake goes to the page in front.
    void motionBegan() override;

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
    void convertToTheLogin() override;
    // The same end, back to an existing login screen when this screen was
    // pushed over one.
    void backToLogin();
    void alertView(AlertView* alertView, int clickedButtonAtIndex) override;

    // The message red dot on the settings tab item and the notices row.
    // Lighting posts USER_RECIVE_REMOTE_NOTIFICATION_NAME every time; the
    // first lighting vibrates and builds the settings page hidden when needed.
    void showRedDot() override;
    void closeRedDot() override;

    // Accessors.
    qint32 getNeedRefreshTheSettingView() const { return needRefreshTheSettingView; }
    quint64 getTypePrint() const override { return typePrint; }
    MyCustomTabBar* getTabBar() const { return tabBar; }
    QWidget* getHomeMainV() const override { return homeMainV; }
    QWidget* getBodyAssessmentBgView() const override { return bodyAssessmentBgView; }
    QWidget* getBodyThinPlanBgView() const override { return bodyThinPlanBgView; }
    QWidget* getSetBgView() const { return setBgView; }
    SetingMainView* getSetingMainView() const override { return setingMainV; }
    // The assessment page's content; null until that tab is first opened.
    QWidget* getBodyAssessmentMainView() const { return bodyAssessmentMainV; }
    QWidget* getBodyThinPlanMainV() const override { return bodyThinPlanMainV; }

private:
    // A hosted page and the container its tab shows.
    struct HostedPage {
        QWidget* container = nullptr;
        MainScreenPage* page = nullptr;
    };
    QList<HostedPage> hostedPages() const;
    // Each part the features made so far hears the screen's life cycle.
    template <typename Call>
    void tellTheParts(Call call);
    // Shows one page container and hides the others.
    void showPage(QWidget* page);
    // The page of that container came to the front: it is told first, then
    // every other page.
    void tellThePages(QWidget* chosen);
    // The container is in front already (its page is told so).
    bool isInFront(QWidget* container);
    // The page's content pinned below its bar (an empty one when there is none).
    static QWidget* placeBelowBar(QWidget* container, QWidget* content);
    // A page container (named so) below the top and above the tab bar, with a bar titled so.
    QWidget* makePageContainer(const QString& title, const QString& name);
    // The share button at the right end of a page's bar.
    void addTheShareButton(QWidget* container);
    // The shared first six steps of every end of session.
    void endTheSession();
    void showNewLoginScreen();
    // The maker handed in by setPages; null without one.
    static std::shared_ptr<MainScreenPages> pageMaker();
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
    QWidget* homeMainV = nullptr;
    SetingMainView* setingMainV = nullptr;
    QWidget* setBgView = nullptr;
    // Whether setBgView was built with the family rows (for an account that is no coach).
    bool m_settingViewHasFamilyRows = false;
    QWidget* bodyThinPlanMainV = nullptr;
    QWidget* bodyThinPlanBgView = nullptr;
    QWidget* bodyAssessmentMainV = nullptr;
    QWidget* bodyAssessmentBgView = nullptr;
    qint32 needRefreshTheSettingView = 0;
    // The pages and the features' entries of this screen.
    std::unique_ptr<MainScreenParts> m_parts;
};
