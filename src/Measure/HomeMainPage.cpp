/*
 * Runs the home tab of the main screen. It holds the home view, the scale hint, the sound helper
 * and the measuring road, and it answers the home view's delegate calls. Taps are forwarded to the
 * account, measure, social and coach entries from MainScreenParts, and the code checks each of
 * these for null. The host's life-cycle calls switch the scale notifications on and off, and each
 * place that registers them removes them first. REFRESH_HOME_SCROLLVIEW is added once at load and
 * removed only in the destructor. Bluetooth starts after a delay from screenDidLoad, and until
 * then bleBeginConnecting returns without acting.
 */
#include "Measure/HomeMainPage.h"

#include "Measure/BluetoothConnectingView.h"
#include "Measure/BodyAssessmentMainView.h"
#include "Measure/MeasuringOverlay.h"
#include "Measure/PlaySoundHelper.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Screens/MainScreenHost.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/LogCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/PlatformClock.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPushButton>

HomeMainPage::HomeMainPage(MainScreenHost* host, MainScreenParts& parts)
    : m_host(host)
    , m_parts(parts)
    , m_view(new HomeMainView(host))
{
    m_view->setDelegate(this);

    // The hint is placed inside the view's hint area and is later shown or hidden by the scale
    // state.
    m_hint = BluetoothConnectingView::addTo(m_view->getHintLableView());

    m_soundHelper = new PlaySoundHelper(host);
    m_soundHelper->setUser_object(this);

    m_measuringRoad = new MeasuringRoad(this, host);

    // Seeds the view's person list with the current person's stored profile, if one exists.
    if (auto stored = CoreDataManager::manager()->queryUserDetailModel(Session::instance()->currentID()))
        m_view->personDetailInfoArr.append(*stored);
}

HomeMainPage::~HomeMainPage()
{
    // The page goes before the screen whose notifications it hears.
    if (m_host) {
        // Runs only while the host exists, because every observer here is keyed on the host.
        cleanNotificationObservers();
        NotificationCenter::defaultCenter().removeObserver(m_host.data(), QString::fromLatin1(REFRESH_HOME_SCROLLVIEW));
    }
    // The view outlives this page for a moment when the main screen goes.
    if (m_view)
        m_view->setDelegate(nullptr);
}

ViewController* HomeMainPage::screen() const
{
    return m_host.data();
}

// --- The main screen's life cycle and its tabs ----------------------------------------

void HomeMainPage::screenDidLoad()
{
    // Delayed start with the host as context. Until it runs, bluetoothManager is null.
    PlatformClock::instance().callAfter(kInitBlueToothDelayMs, m_host.data(), [this] { initBlueTooth(); });
    if (MainScreenAccountEntries* account = m_parts.account())
        account->getFamilyDataUseLoading();

    showTheCoachControls();

    NotificationCenter::defaultCenter().addObserver(m_host.data(), QString::fromLatin1(REFRESH_HOME_SCROLLVIEW),
                                                    [this](const Notification& notification) { test(notification); });
    // m_canScale is 1 after load, appearance and shown(), and 0 after disappearance and hidden().
    m_canScale = 1;
}

void HomeMainPage::screenWillAppear()
{
    // A nonzero flag asks for one refresh on the next appearance. It is cleared before the measure
    // entries refresh.
    if (needRefreshTheHomeView != 0) {
        refeshTheScrollViewShow();
        needRefreshTheHomeView = 0;
        if (MainScreenMeasureEntries* measure = m_parts.measure())
            measure->refreshTheBodyAssessmentView();
    }
}

void HomeMainPage::screenDidAppear()
{
    refreshTheScaleHint();
    // Observers are removed before they are added again. The same order is used in shown() and
    // initBlueTooth().
    cleanNotificationObservers();
    m_canScale = 1;
    observeScaleNotifications();
}

void HomeMainPage::screenWillDisappear()
{
    stopPlayMusicImageViews();
    stopSound();
}

void HomeMainPage::screenDidDisappear()
{
    m_canScale = 0;
    cleanNotificationObservers();
}

void HomeMainPage::shownAgain()
{
    // An unlinked scale is handled like a failed link: loading ends, the sound type resets to 0
    // and the hint shows type 2.
    if (!ScaleLinkAccess::isScaleLinked())
        ljsbsb(nullptr);
}

void HomeMainPage::shown()
{
    shownAgain();
    cleanNotificationObservers();
    observeScaleNotifications();
    m_canScale = 1;
    refreshTheScaleHint();
    refeshTheScrollViewShow();
    showTheCoachControls();
    // The family list reloads only for an account without administrator rights.
    if (!Session::instance()->isHaveAdminister()) {
        if (MainScreenAccountEntries* account = m_parts.account())
            account->reloadFamily();
    }
}

void HomeMainPage::hidden()
{
    m_canScale = 0;
    cleanNotificationObservers();
}

void HomeMainPage::motionBegan()
{
    qCInfo(lcUi).noquote() << QStringLiteral("摇啊摇~~~~~~~");
    // A shake starts a connection attempt under the same conditions as the connect button.
    bleBeginConnecting(nullptr);
}

void HomeMainPage::showTheCoachControls()
{
    const bool coach = Unity::getIsHaveAdminister();
    // Both coach controls follow the administrator check and are hidden for other accounts.
    getAddUserBtn()->setVisible(coach);
    waistLinesImagV()->setVisible(coach);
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

void HomeMainPage::refreshTheScaleHint()
{
    if (!m_hint)
        return;
    // A linked scale hides the hint. Otherwise the hint shows type 2, the type the failure and
    // cancel paths also use.
    if (ScaleLinkAccess::isScaleLinked()) {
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
    // The type is set before refreshTheView(), so the refresh draws the new type.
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
    // Link success hides the hint and plays sound type 1.
    if (m_hint)
        m_hint->hide();
    if (m_soundHelper) {
        m_soundHelper->setSound_type(1);
        m_soundHelper->playSound();
    }
}

void HomeMainPage::ljsbsb(const Notification*)
{
    // Any weighing overlay and its sound end before the hint returns.
    removeScaleLoading();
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

void HomeMainPage::test(const Notification&)
{
    refeshTheHomeViewData();
    refeshTheScrollViewShow();
}

void HomeMainPage::refeshTheHomeViewData()
{
    Session* app = Session::instance();
    CoreDataManager* store = CoreDataManager::manager();
    // The assessment page exists once its tab has been opened.
    BodyAssessmentMainView* assessment = m_host ? m_host->findChild<BodyAssessmentMainView*>() : nullptr;

    // Takes the latest result for the current person and copies its weight into that person's
    // stored profile before the views refresh.
    if (const auto result = store->queryUserTestDataModel(app->currentID())) {
        if (auto profile = store->queryUserDetailModel(result->user_id())) {
            profile->setUser_weight(result->user_weight());
            store->update(profile, *profile);
        }
        if (assessment) {
            // Runs only if the assessment tab has been opened; otherwise only the home scroll view
            // refreshes.
            assessment->refreshTheData(&*result);
            assessment->birthDayLabel->setText(result->user_testTime().section(QLatin1Char('T'), 0, 0));
            // The stature label is emptied on this refresh.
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
    // Without a head image, the name is still set but the old image is left as it was.
    if (headImage.isEmpty())
        return;
    // The default image goes in first, then the URL image is requested.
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
    if (MainScreenSocialEntries* entries = m_parts.social())
        entries->presentPrintAndShareView();
}

void HomeMainPage::setFinalWeightNew(QObject*)
{
    if (MainScreenMeasureEntries* entries = m_parts.measure())
        entries->setFinalWeightNew();
}

void HomeMainPage::openTheIndexChart(int index)
{
    if (MainScreenMeasureEntries* entries = m_parts.measure())
        entries->openTheIndexChart(index);
}

void HomeMainPage::firstViewTap(QObject*)
{
    // Each of the four tiles opens the index chart for one fixed BodyIndex entry.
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
    if (MainScreenAccountEntries* entries = m_parts.account())
        entries->getTwoItemsUserTestData(false);
}

void HomeMainPage::gotoTheHistoryWeight(QObject*)
{
    openTheIndexChart(BodyIndex::numberOf(BodyIndex::Weight));
}

void HomeMainPage::scrollViewEndScrolling(QObject*)
{
    if (MainScreenMeasureEntries* entries = m_parts.measure())
        entries->refreshTheBodyAssessmentView();
}

void HomeMainPage::gotoTheAddNewWaistLinesData(QObject*)
{
    if (MainScreenCoachEntries* entries = m_parts.coach())
        entries->gotoTheAddNewWaistLinesData();
}

void HomeMainPage::bleBeginConnecting(QObject*)
{
    // Returns before Bluetooth has started, while a scale is linked, or while a search is running.
    // Otherwise it shows hint type 0 and starts a connection.
    if (!bluetoothManager || ScaleLinkAccess::isScaleLinked() || bluetoothManager->isSearchingDevice())
        return;
    showTheScaleHint(0);
    bluetoothManager->connectCBManager();
}

void HomeMainPage::startPlayMusicImageViews_HomeMain_Version_2_5(QObject*)
{
    playSound();
}

void HomeMainPage::stopPlayMusicImageViews_HomeMain_Version_2_5(QObject*)
{
    stopSound();
}

void HomeMainPage::gotoTheAddNewWaistLinesDataNewHidden(QObject*)
{
    QWidget* menu = subSelectedView();
    // A menu that is absent or already hidden is left alone.
    if (!menu || menu->isHidden())
        return;
    ViewStyle::setAlpha(menu, 1);
    QPointer<QWidget> fading(menu);
    // Fades the alpha from 1 to 0 with a duration argument of 300 and hides the menu at the end.
    // The guarded pointer skips the hide if the menu was destroyed during the fade.
    ViewStyle::animateAlpha(menu, 0, 300, [fading] {
        if (fading)
            fading->hide();
    });
}

// --- The scale link ---------------------------------------------------------------

BluetoothManager* HomeMainPage::getBluetoothManager() const
{
    return bluetoothManager.data();
}

void HomeMainPage::observeScaleNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Success goes to ljsbcg, failure to ljsbsb and cancel to hint type 2. Measurements go to the
    // measuring road through the listeners.
    center.addObserver(m_host.data(), QString::fromLatin1(BLUETOOTHMANAGER_LJSBCGBLUETOOTHMANAGER_LJSBCG),
                       [this](const Notification& notification) { ljsbcg(notification); });
    center.addObserver(m_host.data(), QString::fromLatin1(BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB),
                       [this](const Notification& notification) { ljsbsb(&notification); });
    ScaleMeasurementListeners::listen(m_host.data(), m_measuringRoad.data());
    center.addObserver(m_host.data(), QString::fromLatin1(CANCLESEARCHBLUETOOTH), [this](const Notification&) {
        cancleSearchConnectBlueTooth();
    });
}

void HomeMainPage::cleanNotificationObservers()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Removes exactly the three names and the measurement listeners that
    // observeScaleNotifications() adds. The refresh observer stays registered.
    for (const char* name : {BLUETOOTHMANAGER_LJSBCGBLUETOOTHMANAGER_LJSBCG, BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB,
                             CANCLESEARCHBLUETOOTH})
        center.removeObserver(m_host.data(), QString::fromLatin1(name));
    ScaleMeasurementListeners::stopListening(m_host.data());
}

void HomeMainPage::initBlueTooth()
{
    // Runs at most once per page: a later call, or one after the host is gone, returns.
    if (bluetoothManager || !m_host)
        return;
    bluetoothManager = new BluetoothManager(m_host.data());
    bluetoothManager->setShowInBaseView(m_host.data());
    // Shared through AppScreens, so other screens use this same manager.
    AppScreens::setBlueManager(bluetoothManager);
    cleanNotificationObservers();
    observeScaleNotifications();
}

ImageView* HomeMainPage::playMudictImageView() const
{
    return qobject_cast<ImageView*>(getMusicImageView());
}

// --- The weighing ----------------------------------------------------------------

void HomeMainPage::theScaleBeginLoading()
{
    // Earlier result cards fade before the overlay shows. The overlay's callback runs
    // removeScaleLoading() only while this page still exists, so that path also stops the sound.
    MeasuringRoad::fadeOutTheResultCards(m_host.data());
    QPointer<HomeMainPage> self(this);
    MeasuringOverlay::show(m_host.data(), [self] {
        if (self)
            self->removeScaleLoading();
    });
    // Sound type 2 is the one played while weighing.
    setSound_type(2);
    playSound();
}

void HomeMainPage::endTheScaleLoading()
{
    MeasuringOverlay::end();
}

void HomeMainPage::theScaleEndLoading()
{
    // The prompts go on: the result's own prompt replaces the beep.
    endTheScaleLoading();
}

void HomeMainPage::removeScaleLoading()
{
    // Unlike theScaleEndLoading(), this also stops the sound.
    endTheScaleLoading();
    stopSound();
}

// --- A user no longer under the account ----------------------------------------------

void HomeMainPage::deleteNotUnderUser(const QString& userId)
{
    // Forwards the removed person's id to the measuring road, which holds the weighing state.
    if (m_measuringRoad)
        m_measuringRoad->deleteNotUnderUser(userId);
}

QWidget* HomeMainPage::subSelectedView() const
{
    return m_view ? m_view->subSelectedView : nullptr;
}
