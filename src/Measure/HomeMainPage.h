#pragma once

#include "Measure/BluetoothConnectingView.h"
#include "Measure/HomeMainView.h"
#include "Measure/MeasuringRoad.h"
#include "Measure/PlaySoundHelper.h"
#include "PublicClasses/Screens/MainScreenPages.h"

#include <QPointer>


// The home page on the main screen: the home view, its scale hint and the
// weighing sounds, and what the main screen tells them.
class HomeMainPage : public MainScreenHomePage, public HomeMainViewDelegate {
public:
    explicit HomeMainPage(AllControlViewController* host);
    ~HomeMainPage() override;

    HomeMainView* homeMainView() const { return m_view.data(); }

    QWidget* view() const override;
    QPushButton* getAddUserBtn() const override;
    QWidget* waistLinesImagV() const override;
    QWidget* getMusicImageView() const override;
    QWidget* subSelectedView() const override;
    QList<UserInfoDetailModel>& personDetailInfoArr() override;
    void refeshTheScrollViewShow() override;
    void setRealCurrentPage(int page) override;
    void stopPlayMusicImageViews() override;
    void refreshTheScaleHint(bool scaleLinked) override;
    void setSound_type(quint64 type) override;
    void playSound() override;
    void stopSound() override;
    void showTheScaleHint(uint viewType) override;
    // After a profile or goal change: the current user's latest result
    // into the assessment page (when it exists) and the profile's weight,
    // the pager rebuilt, then the assessment page's name and head image.
    void refeshTheHomeViewData() override;
    void refreshTheViewAccordingModel(const UserBodyTestInfoModel& model) override;
    void refreshTheViewInit() override;

    // Linked: the hint goes and the after-connect prompt plays.
    void ljsbcg(const Notification& notification) override;
    // Failed or lost: the weighing ends, the hint asks for a shake.
    void ljsbsb(const Notification* notification) override;
    void cancleSearchConnectBlueTooth() override;

    // The home view's actions go to the main screen's members of the same name.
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
    void bleBeginConnecting(QObject* sender) override;
    void startPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) override;
    void stopPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) override;
    // The measuring road's work.
    ScaleMeasurementReceiver* measurementReceiver() override;
    void theScaleBeginLoading() override;
    void endTheScaleLoading() override;
    void deleteNotUnderUser(const QString& userId) override;
    void showScaleSuccessView() override;
    void showScaleErrorView() override;

    BluetoothConnectingView* hint() const { return m_hint.data(); }
    PlaySoundHelper* soundHelper() const { return m_soundHelper.data(); }

private:
    // The history chart of item `index` (1..12) for the viewed person.
    void openTheIndexChart(int index);

    QPointer<AllControlViewController> m_host;
    QPointer<HomeMainView> m_view;
    QPointer<BluetoothConnectingView> m_hint;
    QPointer<PlaySoundHelper> m_soundHelper;
    QList<UserInfoDetailModel> m_noUsers;
    QPointer<MeasuringRoad> m_measuringRoad;
};
