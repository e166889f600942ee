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

    HomeMainView* homeMainView() const { return m_view.data(); }

    QWidget* view() const override;
    QPushButton* getAddUserBtn() const override;
    QWidget* waistLinesImagV() const override;
    QWidget* getMusicImageView() const override;
    QList<UserInfoDetailModel>& personDetailInfoArr() override;
    void refeshTheScrollViewShow() override;
    void setRealCurrentPage(int page) override;
    void stopPlayMusicImageViews() override;
    void refreshTheScaleHint(bool scaleLinked) override;
    void setSound_type(quint64 type) override;
    void playSound() override;
    void stopSound() override;
    void showTheScaleHint(uint viewType) override;
    void refeshTheHomeViewData() override {}

    // Linked: the hint goes and the after-connect prompt plays.
    void ljsbcg(const Notification& notification) override;
    // Failed or lost: the weighing ends, the hint asks for a shake.
    void ljsbsb(const Notification* notification) override;
    void cancleSearchConnectBlueTooth() override;

    // The measuring road's work.
    void jssbsj(const Notification& notification) override;
    void deleteNotUnderUser(const QString& userId) override;
    void showScaleSuccessView() override;
    void showScaleErrorView() override;

    BluetoothConnectingView* hint() const { return m_hint.data(); }
    PlaySoundHelper* soundHelper() const { return m_soundHelper.data(); }

private:

    QPointer<AllControlViewController> m_host;
    QPointer<HomeMainView> m_view;
    QPointer<BluetoothConnectingView> m_hint;
    QPointer<PlaySoundHelper> m_soundHelper;
    QList<UserInfoDetailModel> m_noUsers;
    QPointer<MeasuringRoad> m_measuringRoad;
};
