#pragma once

#include "Measure/HomeMainView.h"
#include "PublicClasses/Screens/MainScreenPages.h"

#include <QPointer>

class BluetoothConnectingView;
class PlaySoundHelper;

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
    void stopSound() override;

    // The link's own displays and the measurement come with the measuring flow.
    void ljsbcg(const Notification&) override {}
    void ljsbsb(const Notification*) override {}
    void jssbsj(const Notification&) override {}
    void cancleSearchConnectBlueTooth() override {}

private:
    QPointer<HomeMainView> m_view;
    QPointer<BluetoothConnectingView> m_hint;
    QPointer<PlaySoundHelper> m_soundHelper;
    QList<UserInfoDetailModel> m_noUsers;
};
