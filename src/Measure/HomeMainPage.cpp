#include "Measure/HomeMainPage.h"

#include "Measure/BluetoothConnectingView.h"
#include "Measure/BodyAssessmentMainView.h"
#include "Measure/MeasuringOverlay.h"
#include "Measure/PlaySoundHelper.h"
#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"

#include <QLabel>
#include <QPushButton>

HomeMainPage::HomeMainPage(AllControlViewController* host)
    : m_host(host)
    , m_view(new HomeMainView(host))
{
    m_view->setDelegate(this);

    m_hint = BluetoothConnectingView::addTo(m_view->getHintLableView());

    m_soundHelper = new PlaySoundHelper(host);
    m_soundHelper->setUser_object(host);

    m_measuringRoad = new MeasuringRoad(host, host);
}

HomeMainPage::~HomeMainPage()
{
    // The view outlives this page for a moment when the main screen goes.
    if (m_view)
        m_view->setDelegate(nullptr);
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

// --- After a profile or goal change -----------------------------------------------

void HomeMainPage::refeshTheHomeViewData()
{
    Session* app = Session::instance();
    CoreDataManager* store = CoreDataManager::manager();
    // The assessment page exists once its tab has been opened.
    BodyAssessmentMainView* assessment = m_host ? m_host->findChild<BodyAssessmentMainView*>() : nullptr;

    if (const auto result = store->queryUserTestDataModel(app->currentID())) {
        if (auto profile = store->queryUserDetailModel(result->user_id())) {
            profile->setUser_weight(result->user_weight());
            store->update(profile, *profile);
        }
        if (assessment) {
            assessment->refreshTheData(&*result);
            assessment->birthDayLabel->setText(result->user_testTime().section(QLatin1Char('T'), 0, 0));
            assessment->statureLabel->setText(QString());
        }
        if (m_view)
            m_view->refeshTheScrollViewShow();
    }

    const auto profile = store->queryUserDetailModel(app->currentID());
    if (!profile || !assessment)
        return;
    assessment->nameLabel->setText(profile->user_name());
    const QString& headImage = profile->user_headImage();
    if (headImage.isEmpty())
        return;
    assessment->headImageV->setImage(ImageResources::named(QStringLiteral("pic_info_head_defualt")));
    Unity::setHeaderImageURL(headImage, assessment->headImageV);
}

void HomeMainPage::refreshTheViewAccordingModel(const UserBodyTestInfoModel& model)
{
    if (m_view)
        m_view->refreshTheViewAccordingModel(model);
}

void HomeMainPage::refreshTheViewInit()
{
    if (m_view)
        m_view->refreshTheViewInit();
}

// --- The home view's actions ----------------------------------------------------------

void HomeMainPage::addUser(QObject*)
{
    if (auto* entries = m_host ? m_host->socialEntries() : nullptr)
        entries->presentPrintAndShareView();
}

void HomeMainPage::setFinalWeightNew(QObject*)
{
    if (auto* entries = m_host ? m_host->measureEntries() : nullptr)
        entries->setFinalWeightNew();
}

void HomeMainPage::openTheIndexChart(int index)
{
    if (auto* entries = m_host ? m_host->measureEntries() : nullptr)
        entries->openTheIndexChart(index);
}

void HomeMainPage::firstViewTap(QObject*)
{
    openTheIndexChart(BodyIndex::numberOf(BodyIndex::BodyFatRate));
}

void HomeMainPage::secondViewTap(QObject*)
{
    openTheIndexChart(BodyIndex::numberOf(BodyIndex::MuscleMass));
}

void HomeMainPage::thirdViewTap(QObject*)
{
    openTheIndexChart(BodyIndex::numberOf(BodyIndex::BasalMetabolicRate));
}

void HomeMainPage::fourViewTap(QObject*)
{
    openTheIndexChart(BodyIndex::numberOf(BodyIndex::PhysicalAge));
}

void HomeMainPage::headImageViewTap(QObject*)
{
    if (auto* entries = m_host ? m_host->accountEntries() : nullptr)
        entries->getTwoItemsUserTestData(false);
}

void HomeMainPage::gotoTheHistoryWeight(QObject*)
{
    openTheIndexChart(BodyIndex::numberOf(BodyIndex::Weight));
}

void HomeMainPage::scrollViewEndScrolling(QObject* sender)
{
    if (m_host)
        m_host->scrollViewEndScrolling(sender);
}

void HomeMainPage::gotoTheAddNewWaistLinesData(QObject*)
{
    if (auto* entries = m_host ? m_host->coachEntries() : nullptr)
        entries->gotoTheAddNewWaistLinesData();
}

void HomeMainPage::bleBeginConnecting(QObject* sender)
{
    if (m_host)
        m_host->bleBeginConnecting(sender);
}

void HomeMainPage::startPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender)
{
    if (m_host)
        m_host->startPlayMusicImageViews_HomeMain_Version_2_5(sender);
}

void HomeMainPage::stopPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender)
{
    if (m_host)
        m_host->stopPlayMusicImageViews_HomeMain_Version_2_5(sender);
}

// --- The measuring road ------------------------------------------------------------

ScaleMeasurementReceiver* HomeMainPage::measurementReceiver()
{
    return m_measuringRoad.data();
}

void HomeMainPage::theScaleBeginLoading()
{
    AllControlViewController::fadeOutTheResultCards(m_host);
    QPointer<AllControlViewController> host = m_host;
    MeasuringOverlay::show(m_host, [host] {
        if (host)
            host->removeScaleLoading();
    });
    setSound_type(2);
    playSound();
}

void HomeMainPage::endTheScaleLoading()
{
    MeasuringOverlay::end();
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

QWidget* HomeMainPage::subSelectedView() const
{
    return m_view ? m_view->subSelectedView : nullptr;
}
