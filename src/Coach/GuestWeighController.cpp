/*
 * Runs the screen where a walk-in guest, stored as user "0", is weighed. viewDidLoad builds the
 * next-step bar, and through GuestWeighingKit the home view and the measuring road. It then puts
 * the scale link in guest mode and shows the Bluetooth manager's searches over this screen. From
 * viewDidAppear to viewDidDisappear, the link's notifications and the road's measurements drive
 * the hint, the prompts and the weighing overlay. As the road's policy, the screen names the guest
 * and builds the upload. On an answer it stores the record as the guest's and shows a card, whose
 * period switch is posted back through postRecordStatus.
 */
#include "Coach/GuestWeighController.h"

#include "Coach/BodyAssessmentViewController.h"
#include "Coach/CoachMainScreenEntries.h"
#include "Coach/NextStepView.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Bluetooth/BLEModel.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PhoneApplication.h"
#include "platform/PhoneWindow.h"
#include "platform/ScrollView.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QEvent>
#include <QPushButton>

namespace {
namespace guest_weigh {

// The id under which the guest's profile and records are stored and looked up, and which
// weighedUser reports to the road.
const QString kGuestId = QStringLiteral("0");
const QString kPageName = QStringLiteral("GuestWeighController");
// Prompt kinds handed to the home view's setSound_type; the after-connect kind is also the one
// playPrompt restores after each prompt.
constexpr quint64 kBeforeConnectPrompt = 0;
constexpr quint64 kAfterConnectPrompt = 1;
constexpr quint64 kWeighingPrompt = 2;
// Hint kinds handed to showTheScaleHint.
constexpr uint kHintConnecting = 0;
constexpr uint kHintShake = 2;
// A screen shorter than 500 points lifts the overlaid navigation bar by 5: a 480-high screen puts
// its top at -5, while a 568-high one keeps it at 0.
constexpr int kSmallScreenHeight = 500;
constexpr int kSmallScreenBarRaise = 5;

// The scale link's notifications, heard while the screen is on top, as are
// its measurements.
constexpr const char* kScaleNotifications[] = {BLUETOOTHMANAGER_LJSBCGBLUETOOTHMANAGER_LJSBCG,
                                               BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB, CANCLESEARCHBLUETOOTH};

// The main screen's home page, which answers the scale while no guest is weighed.
MainScreenHomePage* mainHomePage()
{
    // Null when no main screen parts are current; every caller checks for that.
    MainScreenParts* parts = MainScreenParts::current();
    return parts ? parts->home() : nullptr;
}

} // namespace guest_weigh
} // namespace

GuestWeighController::GuestWeighController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("GuestWeighController"));
}

// Drops every notification registration and the measurement listener. restoreTheSearchBase's own
// flag makes its call here a no-op if leaving already handed the base back.
GuestWeighController::~GuestWeighController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    ScaleMeasurementListeners::stopListening(this);
    restoreTheSearchBase();
}

// Null when the measuring screens are not installed; each user of the kit checks this and then
// does nothing.
GuestWeighingKit* GuestWeighController::guestWeighingKit()
{
    MeasureScreens* screens = ScreenSeams::measure();
    return screens ? screens->guestWeighingKit() : nullptr;
}

// True only when a stored guest profile exists and its gender reads as 1. A missing profile counts
// as not a man, so the cards then keep the period row.
bool GuestWeighController::guestIsAMan()
{
    const auto guest = CoreDataManager::manager()->queryUserDetailModel(guest_weigh::kGuestId);
    return guest && TextValue::intValue(guest->user_gender()) == 1;
}

// These accessors forward to the home view. They stay null when makeMainView found no kit.
QWidget* GuestWeighController::getHomeMainView() const
{
    return m_home ? m_home->view() : nullptr;
}

QWidget* GuestWeighController::hint() const
{
    return m_home ? m_home->hint() : nullptr;
}

QObject* GuestWeighController::soundHelper() const
{
    return m_home ? m_home->soundHelper() : nullptr;
}

// Null when no Bluetooth manager exists yet, so every use of the model is guarded.
BLEModel* GuestWeighController::bleModel()
{
    BluetoothManager* manager = AppScreens::blueManager();
    return manager ? manager->bleModel() : nullptr;
}

NextStepView* GuestWeighController::nextStepView() const
{
    // Finds the bar through the tag makeMainView gave it. qobject_cast yields null if nothing
    // carries the tag or the tagged widget is another type.
    return qobject_cast<NextStepView*>(ViewTags::viewWithTag(const_cast<GuestWeighController*>(this), kNextStepTag));
}

// --- Building ---------------------------------------------------------------------

void GuestWeighController::viewDidLoad()
{
    // The views come first. Then the link is put in guest mode with this screen as its guest
    // object, and the manager shows its searches here until restoreTheSearchBase hands them back.
    makeMainView();

    if (BLEModel* model = bleModel()) {
        model->setIsVistorTest(true);
        model->setVistorObject(this);
    }
    if (BluetoothManager* manager = AppScreens::blueManager())
        manager->setShowInBaseView(this);
    // The main screen's prompts keep silent while the guest is weighed.
    if (MainScreenHomePage* page = guest_weigh::mainHomePage())
        page->stopPlayMusicImageViews();
}

void GuestWeighController::makeMainView()
{
    // The bar is added before the kit check, so it exists even when no home view can be built.
    // showAndStore refreshes its button state again after each kept record.
    NextStepView* nextView = NextStepView::addTo(this);
    ViewTags::setTag(nextView, kNextStepTag);
    nextView->refreshTheButtonState();
    if (QPushButton* button = nextView->button())
        connect(button, &QPushButton::clicked, this, &GuestWeighController::gotoNextBtnClicked);

    GuestWeighingKit* kit = guestWeighingKit();
    // Returning here leaves m_home and m_road null, which is why every later use of m_home is
    // guarded.
    if (!kit) {
        qCWarning(lcUi) << "the guest weighing screen has no home view: the measuring screens are not installed";
        return;
    }
    m_home = kit->makeHome(this, this);
    m_road = kit->makeRoad(this, this);
    QWidget* home = m_home->view();
    // The home view takes everything but the bottom NextStepView::kHeight rows, which the
    // next-step bar occupies.
    ViewStyle::pin(home, [](const QRect& r) { return QRect(0, 0, r.width(), r.height() - NextStepView::kHeight); });
    home->show();

    // Starts with the before-connect prompt. An already linked scale hides the hint and switches
    // to the after-connect prompt; otherwise the shake hint is shown.
    m_home->setSound_type(guest_weigh::kBeforeConnectPrompt);
    if (ScaleLinkAccess::isScaleLinked()) {
        m_home->hideTheScaleHint();
        m_home->setSound_type(guest_weigh::kAfterConnectPrompt);
    } else {
        m_home->showTheScaleHint(guest_weigh::kHintShake);
    }

    // The final false keeps the back button visible, so leftBtnClicked can be reached besides the
    // swipe.
    addNavigationBarInView(home, QStringLiteral("悦衡"), false);

    // The swipe callback may outlive the screen; the QPointer turns it into a no-op once the
    // screen is deleted.
    QPointer<GuestWeighController> self(this);
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr();
    });
}

void GuestWeighController::addNavigationBarInView(QWidget* view, const QString& title, bool hiddenTheBackBtn)
{
    // The pager and the content view are used only when the given view is the home view. Any other
    // view gets the bar directly on itself, and with no view at all nothing is added.
    QWidget* pager = m_home && view == m_home->view() ? m_home->getUserScrollView() : nullptr;
    QWidget* content = m_home && view == m_home->view() ? m_home->contentView() : nullptr;
    if (!content)
        content = view;
    if (!content)
        return;

    auto* bar = new MyCustomNavBar(content);
    ViewTags::setTag(bar, MyCustomNavBar::kTag);
    bar->setTitle(title);
    // The home view's own green shows through the bar.
    ViewStyle::setBackgroundColor(bar, Qt::transparent);
    ViewStyle::setBackgroundColor(ViewTags::viewWithTag(bar, MyCustomNavBar::kContentTag), Qt::transparent);
    ViewStyle::setBackgroundColor(ViewTags::viewWithTag(bar, MyCustomNavBar::kBackgroundTag), Qt::transparent);
    if (!hiddenTheBackBtn)
        bar->setLeftBtnHiddenNO();
    // Its back button reports to leftBtnClicked on this screen.
    bar->setDelegate(this);
    const int top = DeviceScreen::height() < guest_weigh::kSmallScreenHeight ? -guest_weigh::kSmallScreenBarRaise : 0;
    ViewStyle::pin(bar, [top](const QRect& r) { return QRect(0, top, r.width(), MyCustomNavBar::kHeight); });
    // Only the back button takes touches: the music icon and the title of
    // the home view's own bar lie under the rest of it.
    if (bar->leftBtn)
        bar->setMask(QRegion(bar->leftBtn->geometry()));
    bar->show();
    // In drawing order behind the pager (and the header that holds it), in
    // front of the home view's own bar.
    QWidget* pagerBranch = pager;
    // stackUnder only orders siblings, so the loop climbs from the pager to its ancestor that is a
    // direct child of content. If the pager is not under content, the climb ends at null and the
    // order is left as it is.
    while (pagerBranch && pagerBranch->parentWidget() != content)
        pagerBranch = pagerBranch->parentWidget();
    if (pagerBranch)
        bar->stackUnder(pagerBranch);
}

// --- Appearing and disappearing ---------------------------------------------------

void GuestWeighController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Paired with endLogPageView in viewWillDisappear under the same page name.
    AnalyticsClient::shared().beginLogPageView(guest_weigh::kPageName);
}

void GuestWeighController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The main home page's scale flag is on while this screen is up and is set back to 0 in
    // viewDidDisappear.
    if (MainScreenHomePage* main = guest_weigh::mainHomePage())
        main->setCanScale(1);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Never twice, however often the screen comes back; a waiting re-login's
    // registration stays.
    for (const char* name : guest_weigh::kScaleNotifications)
        center.removeObserver(this, QString::fromLatin1(name));
    // The road's measurement listener is added between these registrations and removed with them
    // in viewDidDisappear, so both follow the screen being on top.
    center.addObserver(this, QString::fromLatin1(BLUETOOTHMANAGER_LJSBCGBLUETOOTHMANAGER_LJSBCG),
                       &GuestWeighController::ljsbcg);
    center.addObserver(this, QString::fromLatin1(BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB),
                       &GuestWeighController::ljsbsb);
    ScaleMeasurementListeners::listen(this, m_road);
    center.addObserver(this, QString::fromLatin1(CANCLESEARCHBLUETOOTH),
                       &GuestWeighController::cancleSearchConnectBlueTooth);
    // The link may have come up while the screen was covered, so the hint is hidden again on
    // return.
    if (ScaleLinkAccess::isScaleLinked() && m_home)
        m_home->hideTheScaleHint();
}

void GuestWeighController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (m_home) {
        // Leaving stops the home view's music icon and its current prompt.
        m_home->stopPlayMusicImageViews();
        m_home->stopSound();
    }
    AnalyticsClient::shared().endLogPageView(guest_weigh::kPageName);
}

void GuestWeighController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    if (MainScreenHomePage* main = guest_weigh::mainHomePage())
        main->setCanScale(0);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Only the three scale names are removed, so other registrations of this screen stay until the
    // destructor removes them all.
    for (const char* name : guest_weigh::kScaleNotifications)
        center.removeObserver(this, QString::fromLatin1(name));
    ScaleMeasurementListeners::stopListening(this);
}

bool GuestWeighController::event(QEvent* event)
{
    // Taken off the navigation (also popped past by a later guest screen):
    // the search base goes back at once, not when the screen is deleted.
    if ((event->type() == QEvent::Hide || event->type() == QEvent::ParentChange) && hasBeenLeft())
        restoreTheSearchBase();
    // The event always goes on to the base class, whatever the check above did.
    return ViewController::event(event);
}

// The flag is set only once a manager exists, so a call made without one lets a later call try
// again. The base returns to the main screen only if this screen still holds it, so a newer
// screen's claim is kept.
void GuestWeighController::restoreTheSearchBase()
{
    if (m_searchBaseRestored)
        return;
    BluetoothManager* manager = AppScreens::blueManager();
    if (!manager)
        return;
    m_searchBaseRestored = true;
    if (manager->showInBaseView() == this)
        manager->setShowInBaseView(AppScreens::mainScreen());
}

// --- The scale link ---------------------------------------------------------------

void GuestWeighController::ljsbcg(const Notification&)
{
    // The hint goes, the after-connect prompt becomes current, and it plays at once.
    if (!m_home)
        return;
    m_home->hideTheScaleHint();
    m_home->setSound_type(guest_weigh::kAfterConnectPrompt);
    m_home->playSound();
}

void GuestWeighController::ljsbsb(const Notification&)
{
    // The weighing overlay stays: the measurement or its limit ends it.
    if (!m_home)
        return;
    // The prompt goes back to the before-connect kind and the shake hint returns, inviting a new
    // connection.
    m_home->setSound_type(guest_weigh::kBeforeConnectPrompt);
    m_home->showTheScaleHint(guest_weigh::kHintShake);
}

void GuestWeighController::cancleSearchConnectBlueTooth()
{
    // Only the hint changes; the current prompt kind is left as it was.
    if (m_home)
        m_home->showTheScaleHint(guest_weigh::kHintShake);
}

void GuestWeighController::motionBegan()
{
    // A shake starts a connection just as a tap on the hint does.
    bleBeginConnecting(nullptr);
}

void GuestWeighController::bleBeginConnecting(QObject*)
{
    BluetoothManager* manager = AppScreens::blueManager();
    // Nothing happens without a manager, with a linked scale, or during a running search, so
    // repeated shakes or taps start at most one search.
    if (!manager || ScaleLinkAccess::isScaleLinked() || manager->isSearchingDevice())
        return;
    if (m_home)
        m_home->showTheScaleHint(guest_weigh::kHintConnecting);
    manager->connectCBManager();
}

void GuestWeighController::startPlayMusicImageViews_HomeMain_Version_2_5(QObject*)
{
    if (m_home)
        m_home->playSound();
}

void GuestWeighController::stopPlayMusicImageViews_HomeMain_Version_2_5(QObject*)
{
    if (m_home)
        m_home->stopSound();
}

ImageView* GuestWeighController::playMudictImageView() const
{
    return m_home ? m_home->playMudictImageView() : nullptr;
}

// --- The weighing overlay -----------------------------------------------------------

void GuestWeighController::theScaleBeginLoading()
{
    // Any result card still shown fades before the overlay appears.
    GuestWeighingKit* kit = guestWeighingKit();
    if (kit)
        kit->fadeOutTheResultCards(this);
    // The limit is not the screen's: once the screen has gone it still ends
    // the overlay, and only spares the player that went with the screen.
    QPointer<GuestWeighController> self(this);
    if (kit) {
        // The callback reaches for the kit again when it fires, so a kit installed or gone
        // meanwhile is the one used. With the screen alive, removeScaleLoading also stops the
        // prompt.
        kit->showTheWeighing(nullptr, [self] {
            if (self)
                self->removeScaleLoading();
            else if (GuestWeighingKit* now = guestWeighingKit())
                now->endTheWeighing();
        });
    }
    if (m_home) {
        // The weighing prompt becomes current and plays with the overlay.
        m_home->setSound_type(guest_weigh::kWeighingPrompt);
        m_home->playSound();
    }
}

void GuestWeighController::theScaleEndLoading()
{
    // The prompts go on: the result's own prompt replaces the beep.
    if (GuestWeighingKit* kit = guestWeighingKit())
        kit->endTheWeighing();
}

void GuestWeighController::removeScaleLoading()
{
    // Ends the overlay and also silences the prompt, unlike theScaleEndLoading, which leaves the
    // prompt playing.
    theScaleEndLoading();
    if (m_home)
        m_home->stopSound();
}

// --- Leaving -----------------------------------------------------------------------

void GuestWeighController::leftBtnClicked(QObject*)
{
    // The prompt stops and the search base is handed back before the pop, so searches show over
    // the main screen at once.
    if (m_home)
        m_home->stopSound();
    restoreTheSearchBase();
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void GuestWeighController::swipeGtr()
{
    // The right swipe acts exactly as the back button.
    leftBtnClicked(nullptr);
}

void GuestWeighController::gotoNextBtnClicked()
{
    // Moves on to a newly created BodyAssessmentViewController; without a navigation controller
    // nothing happens.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new BodyAssessmentViewController, true);
}

// --- The guest's policy on the measuring road ------------------------------------------

ViewController* GuestWeighController::weighingScreen() const
{
    // The screen itself is the road's weighing screen; const_cast only drops the const of this
    // accessor.
    return const_cast<GuestWeighController*>(this);
}

QString GuestWeighController::weighedUser() const
{
    return guest_weigh::kGuestId;
}

QString GuestWeighController::uploadPath() const
{
    // Guest uploads go to the visitor weight URL, not the account holder's.
    return NetworkURLManager::getVisitorPostWeightValuesToServerURL().toString();
}

QVariantMap GuestWeighController::uploadParameters() const
{
    // Height uses %f and gender %d: 170.5 and 2 become "170.500000" and "2". Values are those set
    // before the push; unset, they stay 0, 0 and an empty birthdate. "ut" carries the session
    // token.
    return {{QStringLiteral("Height"), QString::asprintf("%f", double(m_vistorHeight))},
            {QStringLiteral("Gender"), QString::asprintf("%d", int(m_vistorGender))},
            {QStringLiteral("Birthdate"), m_vistorBirthdate},
            {QStringLiteral("ut"), Session::instance()->token()}};
}

int GuestWeighController::statusOf(const QJsonObject& answer) const
{
    // The status is read from the answer's envelope by ReplyEnvelope.
    return ReplyEnvelope::status(answer);
}

// Nothing plays without a home view.
void GuestWeighController::playPrompt(quint64 soundType)
{
    if (!m_home)
        return;
    m_home->setSound_type(soundType);
    m_home->playSound();
    // Plays the asked kind, then makes after-connect current again, so later playSound calls such
    // as the music switch use that one.
    m_home->setSound_type(guest_weigh::kAfterConnectPrompt);
}

void GuestWeighController::showTheResult(const UserBodyTestInfoModel& result, const QJsonObject& data)
{
    // A copy is stamped with user "0", so the stored record is the guest's whatever id the road
    // gave it.
    UserBodyTestInfoModel record = result;
    record.setUser_id(guest_weigh::kGuestId);
    showAndStore(record);
    if (CoachMainScreenEntries* coach = CoachMainScreenEntries::ofTheMainScreen())
        coach->setVistorMeasureID(TextValue::describe(data, QStringLiteral("id")));
    // Kept for confirm_ScaleSuccessAlert, which posts the period mark for this record.
    selectedTestID = record.user_testid();
    showScaleSuccessView();
    // The stored guest result's value, taken from the record itself: the
    // link may have left guest mode while the answer was on its way.
    if (BLEModel* model = bleModel())
        model->sendDataToScaleValue(TextValue::floatValue(record.user_bodyfatrate()));
}

void GuestWeighController::noResult()
{
    // The stored result is an earlier guest's, so the scale is told there is none.
    if (BLEModel* model = bleModel())
        model->sendDataToScaleNull();
}

// An abnormal record is not stored here; its id and record wait in these fields until the card
// answers.
void GuestWeighController::showTheAbnormalResult(const QString& recordId, const UserBodyTestInfoModel& record)
{
    selectedTestID = recordId;
    errorTestModel = record;
    showScaleErrorView();
}

void GuestWeighController::showAndStore(const UserBodyTestInfoModel& record)
{
    // Order: the four values are shown, the record is added to the store, the stored profile's
    // weight follows the record, then the tile and the bar refresh. Without a stored guest
    // profile, the weight update is skipped.
    if (m_home)
        m_home->showTheValues(record);
    CoreDataManager* store = CoreDataManager::manager();
    store->addTestDataIntoDataSourve(record);
    const auto profile = store->queryUserDetailModel(guest_weigh::kGuestId);
    if (profile) {
        UserInfoDetailModel weighed = *profile;
        weighed.setUser_weight(record.user_weight());
        // The profile is copied, changed and handed to update together with the stored one.
        store->update(profile, weighed);
    }
    if (m_home)
        m_home->refeshTheScrollViewShowVistor();
    // The next-step button's state follows the newly kept record.
    if (NextStepView* bar = nextStepView())
        bar->refreshTheButtonState();
}

// --- The cards ------------------------------------------------------------------------

void GuestWeighController::showScaleSuccessView()
{
    GuestWeighingKit* kit = guestWeighingKit();
    // Without the kit, no card appears and no period mark can be posted.
    if (!kit)
        return;
    QPointer<GuestWeighController> self(this);
    // The card's answer is dropped once the screen is gone.
    kit->showScaleSuccessView(this, guestIsAMan(), [self](bool periodOn) {
        if (self)
            self->confirm_ScaleSuccessAlert(periodOn);
    });
}

void GuestWeighController::showScaleErrorView()
{
    GuestWeighingKit* kit = guestWeighingKit();
    if (!kit)
        return;
    QPointer<GuestWeighController> self(this);
    kit->showScaleErrorView(
        this, guestIsAMan(),
        [self](bool periodOn) {
            if (self)
                self->saveData_ScaleErrorAlert(periodOn);
        },
        [self] {
            if (self)
                self->rescale_ScaleErrorAlert();
        });
}

void GuestWeighController::confirm_ScaleSuccessAlert(bool periodOn)
{
    // Only a guest who is not a man, with the switch on and a known record id, leads to a post;
    // otherwise the confirm ends the card's business.
    if (guestIsAMan() || !periodOn || selectedTestID.isEmpty())
        return;
    confirmWithPeriod(selectedTestID);
}

void GuestWeighController::confirmWithPeriod(const QString& recordId)
{
    GuestWeighingKit* kit = guestWeighingKit();
    if (!kit)
        return;
    QPointer<GuestWeighController> self(this);
    // Posts mark "1" for the record. The second callback, when called, repeats the post for the
    // same id while the screen lives.
    kit->postRecordStatus(
        this, recordId, QStringLiteral("1"),
        [recordId](const QJsonObject&) {
            // The stored copy of that record gets the mark the backend keeps now.
            CoreDataManager* store = CoreDataManager::manager();
            // The success callback holds no screen pointer, so it still runs after the screen is
            // gone. It marks the stored copy only when the guest's stored record carries that same
            // id.
            if (auto stored = store->queryUserTestDataModel(guest_weigh::kGuestId); stored && stored->user_testid() == recordId) {
                stored->setUser_ismenstruation(QStringLiteral("1"));
                store->addTestDataIntoDataSourve(*stored);
            }
        },
        [self, recordId] {
            if (self)
                self->confirmWithPeriod(recordId);
        });
}

void GuestWeighController::saveData_ScaleErrorAlert(bool periodOn)
{
    // Kept in a field so a repeated reSaveTestData posts the same switch state.
    isMenstruation = periodOn;
    reSaveTestData();
}

void GuestWeighController::reSaveTestData()
{
    GuestWeighingKit* kit = guestWeighingKit();
    if (!kit)
        return;
    // The switch becomes the mark "1" or "0", posted for selectedTestID and written onto the held
    // abnormal record.
    const QString mark = QString::asprintf("%d", isMenstruation ? 1 : 0);
    QPointer<GuestWeighController> self(this);
    kit->postRecordStatus(
        this, selectedTestID, mark,
        [self, mark](const QJsonObject& answer) {
            if (!self)
                return;
            // The held abnormal record is stamped as the guest's with the posted mark. It is then
            // shown and stored like a normal result.
            self->errorTestModel.setUser_id(guest_weigh::kGuestId);
            self->errorTestModel.setUser_ismenstruation(mark);
            self->showAndStore(self->errorTestModel);
            const std::optional<QJsonObject> data = ReplyEnvelope::objectMember(answer, QStringLiteral("data"));
            CoachMainScreenEntries* coach = CoachMainScreenEntries::ofTheMainScreen();
            // The measurement id is passed on only when the answer has a data object with an "id"
            // and the main screen's coach entries exist.
            if (data && data->contains(QStringLiteral("id")) && coach)
                coach->setVistorMeasureID(TextValue::describe(*data, QStringLiteral("id")));
        },
        [self] {
            if (self)
                self->reSaveTestData();
        });
}

void GuestWeighController::rescale_ScaleErrorAlert()
{
    // The card has gone; the abnormal record is neither kept nor marked.
}
