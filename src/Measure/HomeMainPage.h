#pragma once

#include "Measure/BluetoothConnectingView.h"
#include "Measure/HomeMainView.h"
#include "Measure/MeasuringRoad.h"
#include "Measure/PlaySoundHelper.h"
#include "PublicClasses/Screens/MainScreenPages.h"

#include <QObject>
#include <QPointer>

class BluetoothManager;
class Notification;
class ViewController;

// The home page on the main screen: the home view, its scale hint and the
// weighing sounds, the screen's side of the scale link (made a second after
// the main screen loads, heard while this tab is in front), the weighing
// overlay, and the measuring road with its result cards.
class HomeMainPage : public QObject, public MainScreenHomePage, public HomeMainViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kInitBlueToothDelayMs = 1000;

    HomeMainPage(MainScreenHost* host, MainScreenParts& parts);
    ~HomeMainPage() override;

    HomeMainView* homeMainView() const { return m_view.data(); }
    // The main screen, which the road's alerts, requests and cards cover.
    ViewController* screen() const;
    MainScreenParts& parts() const { return m_parts; }

    // The main screen's life cycle and its tabs.
    void screenDidLoad() override;
    void screenWillAppear() override;
    void screenDidAppear() override;
    void screenWillDisappear() override;
    void screenDidDisappear() override;
    void shown() override;
    void shownAgain() override;
    void hidden() override;
    // A shake on the home tab: a device search.
    void motionBegan() override;

    QWidget* view() const override;
    QPushButton* getAddUserBtn() const;
    QWidget* waistLinesImagV() const;
    // Where the first-use overlay points at the voice switch.
    QWidget* getMusicImageView() const;
    // The home view's small sub-menu.
    QWidget* subSelectedView() const;
    void refeshTheScrollViewShow() override;
    void setRealCurrentPage(int page) override;
    void stopPlayMusicImageViews() override;
    void refreshTheScaleHint() override;
    // The weighing voice prompts: the prompt to play, playing it (only while
    // the music icon animates) and stopping them all.
    void setSound_type(quint64 type);
    void playSound();
    void stopSound();
    // The scale hint shown with a view type (0 connecting, 2 shake prompt).
    void showTheScaleHint(uint viewType);
    // REFRESH_HOME_SCROLLVIEW: a profile or goal changed.
    void test(const Notification& notification);
    // After a profile or goal change: the current user's latest result
    // into the assessment page (when it exists) and the profile's weight,
    // the pager rebuilt, then the assessment page's name and head image.
    void refeshTheHomeViewData();
    void refreshTheViewAccordingModel(const UserBodyTestInfoModel& model) override;
    void refreshTheViewInit() override;
    // Fades the home view's sub-menu out.
    void gotoTheAddNewWaistLinesDataNewHidden(QObject* sender);

    qint32 canScale() const override { return m_canScale; }
    void setCanScale(qint32 value) override { m_canScale = value; }
    void setNeedRefreshTheHomeView(qint32 value) override { needRefreshTheHomeView = value; }
    qint32 getNeedRefreshTheHomeView() const override { return needRefreshTheHomeView; }

    // Scale link: made a second after the main screen loads; the page shows
    // what it reports while it listens.
    BluetoothManager* getBluetoothManager() const;
    void initBlueTooth();
    // Stops observing the scale link's notifications and its measurements.
    void cleanNotificationObservers();
    // Linked: the hint goes and the after-connect prompt plays.
    void ljsbcg(const Notification& notification);
    // Failed or lost: the weighing ends, the hint asks for a shake.
    void ljsbsb(const Notification* notification);
    void cancleSearchConnectBlueTooth();
    // The weighing overlay over the main screen, once the scale's profile
    // request has been answered: earlier result cards fade and the weighing
    // prompt plays. Ended by a measurement, a lost link or its time limit.
    void theScaleBeginLoading() override;
    // Ended by a measurement (the prompts go on), or without one.
    void theScaleEndLoading();
    void removeScaleLoading();
    // The home page's music icon, the gate of the voice prompts.
    ImageView* playMudictImageView() const override;

    // The road's clean-up for a user no longer under this account.
    void deleteNotUnderUser(const QString& userId) override;
    MeasuringRoad* measuringRoad() const { return m_measuringRoad.data(); }

    // The home view's actions.
    void addUser(QObject* sender) override;
    void setFinalWeightNew(QObject* sender) override;
    void firstViewTap(QObject* sender) override;
    void secondViewTap(QObject* sender) override;
    void thirdViewTap(QObject* sender) override;
    void fourViewTap(QObject* sender) override;
    void headImageViewTap(QObject* sender) override;
    void gotoTheHistoryWeight(QObject* sender) override;
    void scrollViewEndScrolling(QObject* sender) override;
    void gotoTheAddNewWaistLinesData(QObject* sender) override;
    // A shake on the home tab, or a tap on the scale hint: a device search.
    void bleBeginConnecting(QObject* sender) override;
    // The home view's music switch: the current prompt plays, or all stop.
    void startPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) override;
    void stopPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) override;

    BluetoothConnectingView* hint() const { return m_hint.data(); }
    PlaySoundHelper* soundHelper() const { return m_soundHelper.data(); }

private:
    // The history chart of item `index` (1..12) for the viewed person.
    void openTheIndexChart(int index);
    // The add-user button and girth picture are the coach's.
    void showTheCoachControls();
    void observeScaleNotifications();
    void endTheScaleLoading();

    QPointer<MainScreenHost> m_host;
    MainScreenParts& m_parts;
    QPointer<HomeMainView> m_view;
    QPointer<BluetoothConnectingView> m_hint;
    QPointer<PlaySoundHelper> m_soundHelper;
    QPointer<MeasuringRoad> m_measuringRoad;
    QPointer<BluetoothManager> bluetoothManager;
    qint32 needRefreshTheHomeView = 0;
    qint32 m_canScale = 0;
};
