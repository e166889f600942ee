#include "Measure/HomeMainPage.h"

#include "Measure/BluetoothConnectingView.h"
#include "Measure/PlaySoundHelper.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "platform/ImageView.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QPushButton>

HomeMainPage::HomeMainPage(AllControlViewController* host)
    : m_host(host)
    , m_view(new HomeMainView(host))
{
    m_view->setDelegate(this);

    m_hint = new BluetoothConnectingView(m_view->getHintLableView());
    m_hint->setObjectName(QStringLiteral("bluetoothConnectingView"));
    m_hint->setViewType(2);
    m_hint->refreshTheView();
    ViewTags::setTag(m_hint, BluetoothConnectingView::kTag);
    ViewStyle::pinToEdges(m_hint);

    m_soundHelper = new PlaySoundHelper(host);
    m_soundHelper->setUser_object(host);

    m_measuringRoad = new MeasuringRoad(host, host);
}

QWidget* HomeMainPage::view() const
{
    return m_view.data();
}

QPushButton* HomeMainPage::getAddUserBtn() const
{
    return m_view ? m_view->getAddUserBtn() : nullptr;
}

QWidget* HomeMainPage::waistLinesImagV() const
{
    return m_view ? m_view->waistLinesImagV : nullptr;
}

QWidget* HomeMainPage::getMusicImageView() const
{
    return m_view ? m_view->getMusicImageView() : nullptr;
}

QList<UserInfoDetailModel>& HomeMainPage::personDetailInfoArr()
{
    return m_view ? m_view->personDetailInfoArr : m_noUsers;
}

void HomeMainPage::refeshTheScrollViewShow()
{
    if (m_view)
        m_view->refeshTheScrollViewShow();
}

void HomeMainPage::setRealCurrentPage(int page)
{
    if (m_view)
        m_view->setRealCurrentPage(page);
}

void HomeMainPage::stopPlayMusicImageViews()
{
    if (m_view)
        m_view->stopPlayMusicImageViews();
}

void HomeMainPage::refreshTheScaleHint(bool scaleLinked)
{
    if (!m_hint)
        return;
    if (scaleLinked) {
        m_hint->hide();
        return;
    }
    showTheScaleHint(2);
}

void HomeMainPage::showTheScaleHint(uint viewType)
{
    if (!m_hint)
        return;
    m_hint->show();
    m_hint->setViewType(viewType);
    m_hint->refreshTheView();
}

void HomeMainPage::setSound_type(quint64 type)
{
    if (m_soundHelper)
        m_soundHelper->setSound_type(type);
}

void HomeMainPage::playSound()
{
    if (m_soundHelper)
        m_soundHelper->playSound();
}

void HomeMainPage::ljsbcg(const Notification&)
{
    if (m_hint)
        m_hint->hide();
    if (m_soundHelper) {
        m_soundHelper->setSound_type(1);
        m_soundHelper->playSound();
    }
}

void HomeMainPage::ljsbsb(const Notification*)
{
    if (m_host)
        m_host->removeScaleLoading();
    if (m_soundHelper)
        m_soundHelper->setSound_type(0);
    showTheScaleHint(2);
}

void HomeMainPage::cancleSearchConnectBlueTooth()
{
    showTheScaleHint(2);
}

void HomeMainPage::stopSound()
{
    if (m_soundHelper)
        m_soundHelper->stopSound();
}

// --- The measuring road ------------------------------------------------------------

void HomeMainPage::jssbsj(const Notification& notification)
{
    if (m_measuringRoad)
        m_measuringRoad->jssbsj(notification);
}

void HomeMainPage::deleteNotUnderUser(const QString& userId)
{
    if (m_measuringRoad)
        m_measuringRoad->deleteNotUnderUser(userId);
}

void HomeMainPage::showScaleSuccessView()
{
    if (m_measuringRoad)
        m_measuringRoad->showScaleSuccessView();
}

void HomeMainPage::showScaleErrorView()
{
    if (m_measuringRoad)
        m_measuringRoad->showScaleErrorView();
}
