#pragma once

#include "PublicClasses/State/AppNavigator.h"
#include "platform/NotificationCenter.h"
#include "platform/ScrollView.h"

#include <QObject>
#include <QPointer>

class AppDelegate;
class NavigationController;
class QWidget;
class ViewController;

// The composition root: wires the layers' seams, launches the app, and
// decides which screen is the window's root. One per app-wide state.
class AppStartup : public QObject, public AppNavigator, public ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kGuideTag = 2675;
    static constexpr qint64 kFirstGuideDotTag = 200;
    static constexpr int kGuidePages = 4;
    // Local runs with the simulated scale: someone steps on it again.
    static constexpr const char* kStepOnKey = "Ctrl+Shift+S";

    // Becomes the state's navigator until it is destroyed.
    explicit AppStartup(AppDelegate* app);
    ~AppStartup() override;

    // The launch: analytics, the wipe after an update, notification and
    // share-kit registration, the window and its root (the main screen for a
    // remembered login, else the login screen), the guide on the first launch.
    bool application(QApplication* application, const QVariantMap& didFinishLaunchingWithOptions) override;
    void umengTrack();
    void onlineConfigCallBack(const Notification& note);
    // While no login is recorded under the running version: forgets the
    // markers of every version and empties Documents.
    void checkFirstUsingApp();
    // The pictures of the guide pages beside the shown one are read as a drag begins.
    void scrollViewWillBeginDragging(ScrollView* scrollView) override;
    // The guide's page dots follow the page it settled on.
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    // The start button of the last guide page.
    void firstLoginGotoStart();
    ScrollView* guideScrollView() const { return m_guideScrollView.data(); }

    // New roots of the window, each in a new navigation with a hidden bar.
    void showLoginScreen() override;
    // A new main screen, kept in AppScreens::mainScreen().
    void showMainScreen() override;
    // Starts the push client and brings the home view's scale hint up to date.
    void applicationDidBecomeActive() override;
    // The main screen ends the session and a new login screen comes.
    void convertToTheLogin() override;
    void setPushDeviceToken(const QString& deviceToken) override;

    // Each linked simulated scale is stepped on; how many were.
    static int stepOnTheSimulatedScales();

private:
    // The seams through which lower layers reach what is built above them.
    static void wireTheLayers();
    static void installTheScaleStepOnKey(QWidget* window);
    static NavigationController* newRootNavigation(ViewController* root);
    void setRootNavigation(NavigationController* navigation);
    void restoreTheSession();
    void showGuide(NavigationController* navigation);
    // The pictures of guide pages first to last that are not read yet.
    void readGuidePictures(int first, int last);

    QPointer<AppDelegate> m_app;
    QPointer<ScrollView> m_guideScrollView;
    QPointer<NavigationController> m_rootNav;
};
