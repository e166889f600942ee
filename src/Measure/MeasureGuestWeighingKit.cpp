/*
 * Builds the guest weighing screen's parts out of the measuring screens' own widgets and hands
 * most kit calls straight on to them. GuestHome wraps a HomeMainView, adds a
 * BluetoothConnectingView hint into the view's hint container when it has one, and keeps a
 * PlaySoundHelper separate from the main screen's. It serves as the view's delegate and passes
 * three of its callbacks on to the guest's delegate. The overlay, the road, the card fade and the
 * record-status post go to MeasuringOverlay and MeasuringRoad. Each result card sits on a tagged
 * backdrop, with a CardActions object parented to it as its delegate.
 */
#include "Measure/MeasureGuestWeighingKit.h"

#include "Measure/BluetoothConnectingView.h"
#include "Measure/HomeMainView.h"
#include "Measure/MeasuringOverlay.h"
#include "Measure/MeasuringRoad.h"
#include "Measure/PlaySoundHelper.h"
#include "Measure/ScaleErrorAlertView.h"
#include "Measure/ScaleSuccessAlertView.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DelegatePointer.h"
#include "platform/Switch.h"
#include "platform/ViewController.h"
#include "platform/ViewTags.h"

#include <QPointer>

namespace {
namespace guest_kit {

// Widgets are held through QPointer, so every method checks for null and does nothing once a
// widget has gone.
class GuestHome : public GuestWeighingHome, public HomeMainViewDelegate {
public:
    GuestHome(ViewController* screen, GuestWeighingHomeDelegate* delegate)
        : m_delegate(delegate)
        , m_view(new HomeMainView(screen))
    {
        // The view calls back into this object, so the destructor must clear the delegate again.
        m_view->setDelegate(this);
        m_view->setTypeOfView(1);
        if (m_view->subSelectedView)
            m_view->subSelectedView->hide();
        // Without a hint container m_hint stays null, and hint(), hideTheScaleHint and
        // showTheScaleHint then return null or do nothing.
        if (QWidget* container = m_view->getHintLableView())
            m_hint = BluetoothConnectingView::addTo(container);
        // Its own player beside the main screen's.
        m_soundHelper = new PlaySoundHelper(screen);
        m_soundHelper->setUser_object(screen);
    }
    // Keeps a view that outlives this object from calling a destroyed delegate.
    ~GuestHome() override
    {
        if (m_view)
            m_view->setDelegate(nullptr);
    }

    QWidget* view() const override { return m_view; }
    QWidget* contentView() const override
    {
        // The content view is found by tag inside the home view, not held directly.
        return m_view ? ViewTags::viewWithTag(m_view.data(), HomeMainView::kContentTag) : nullptr;
    }
    ScrollView* getUserScrollView() const override { return m_view ? m_view->getUserScrollView() : nullptr; }
    ImageView* playMudictImageView() const override { return m_view ? m_view->getMusicImageView() : nullptr; }
    void stopPlayMusicImageViews() override
    {
        if (m_view)
            m_view->stopPlayMusicImageViews();
    }

    QWidget* hint() const override { return m_hint; }
    void hideTheScaleHint() override
    {
        if (m_hint)
            m_hint->hide();
    }
    void showTheScaleHint(uint viewType) override
    {
        if (!m_hint)
            return;
        // Shown first, then typed, then refreshed, so the refresh draws the type just set.
        m_hint->show();
        m_hint->setViewType(viewType);
        m_hint->refreshTheView();
    }

    QObject* soundHelper() const override { return m_soundHelper; }
    void setSound_type(quint64 type) override
    {
        if (m_soundHelper)
            m_soundHelper->setSound_type(type);
    }
    void playSound() override
    {
        if (m_soundHelper)
            m_soundHelper->playSound();
    }
    void stopSound() override
    {
        if (m_soundHelper)
            m_soundHelper->stopSound();
    }

    void showTheValues(const UserBodyTestInfoModel& record) override
    {
        if (m_view)
            m_view->refreshTheViewAccordingModel(record);
    }
    void refeshTheScrollViewShowVistor() override
    {
        if (m_view)
            m_view->refeshTheScrollViewShowVistor();
    }

    // The three operations the guest screen answers; the others do nothing.
    void bleBeginConnecting(QObject* sender) override
    {
        // A null guest delegate drops these three callbacks silently.
        if (m_delegate)
            m_delegate->bleBeginConnecting(sender);
    }
    void startPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) override
    {
        if (m_delegate)
            m_delegate->startPlayMusicImageViews_HomeMain_Version_2_5(sender);
    }
    void stopPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) override
    {
        if (m_delegate)
            m_delegate->stopPlayMusicImageViews_HomeMain_Version_2_5(sender);
    }

private:
    GuestWeighingHomeDelegate* m_delegate = nullptr;
    QPointer<HomeMainView> m_view;
    QPointer<BluetoothConnectingView> m_hint;
    QPointer<PlaySoundHelper> m_soundHelper;
};

// Tells a card's buttons to the screen's callbacks; lives with the card.
class CardActions : public QObject, public ScaleSuccessAlertViewDelegate, public ScaleErrorAlertViewDelegate {
public:
    // Parented to the card, so it is deleted with the card. A caller may pass an empty weighAgain,
    // as the success card does; rescale then only closes the card.
    CardActions(QWidget* card, std::function<void(bool)> confirmOrKeep, std::function<void()> weighAgain)
        : QObject(card)
        , m_confirmOrKeep(std::move(confirmOrKeep))
        , m_weighAgain(std::move(weighAgain))
    {
    }

    // Both the success confirm and the error save report the card's period switch, or null when
    // the sender is null, in which case report does nothing.
    void confirm_ScaleSuccessAlert(ScaleSuccessAlertView* sender) override { report(sender, sender ? sender->periodSwitch : nullptr); }
    void saveData_ScaleErrorAlert(ScaleErrorAlertView* sender) override { report(sender, sender ? sender->periodSwitch : nullptr); }
    void rescale_ScaleErrorAlert(ScaleErrorAlertView* sender) override
    {
        // Closes the card before weighing again, so the new weighing does not start under the old
        // card.
        MeasuringRoad::closeCard(sender);
        if (m_weighAgain)
            m_weighAgain();
    }

private:
    // A missing switch reads as off, so the callback gets false. The switch is read before
    // closeCard starts the leaving animations.
    void report(QWidget* card, Switch* periodSwitch)
    {
        if (!card)
            return;
        // Read for a man too, whose row is hidden.
        const bool periodOn = periodSwitch && periodSwitch->isOn();
        MeasuringRoad::closeCard(card);
        if (m_confirmOrKeep)
            m_confirmOrKeep(periodOn);
    }

    std::function<void(bool)> m_confirmOrKeep;
    std::function<void()> m_weighAgain;
};

} // namespace guest_kit
} // namespace

std::unique_ptr<GuestWeighingHome> MeasureGuestWeighingKit::makeHome(ViewController* screen, GuestWeighingHomeDelegate* delegate)
{
    // The caller owns the returned home; the delegate is borrowed and not owned.
    return std::make_unique<guest_kit::GuestHome>(screen, delegate);
}

// The build fails if the kit's limit and the overlay's limit ever differ, since both screens share
// the one overlay.
static_assert(GuestWeighingKit::kWeighingLimitMs == MeasuringOverlay::kLimitMs, "one limit for every weighing");

void MeasureGuestWeighingKit::showTheWeighing(QObject* target, std::function<void()> onLimit)
{
    // A call here replaces any pending limit, including one set by the main screen.
    MeasuringOverlay::show(target, std::move(onLimit));
}

void MeasureGuestWeighingKit::endTheWeighing()
{
    MeasuringOverlay::end();
}

ScaleMeasurementReceiver* MeasureGuestWeighingKit::makeRoad(WeighingPolicy* policy, QObject* parent)
{
    // The road keeps the policy without owning it; `parent` owns the road.
    return new MeasuringRoad(policy, parent);
}

void MeasureGuestWeighingKit::fadeOutTheResultCards(QWidget* screen)
{
    MeasuringRoad::fadeOutTheResultCards(screen);
}

void MeasureGuestWeighingKit::showScaleSuccessView(QWidget* screen, bool forAMan, std::function<void(bool periodOn)> confirm)
{
    // The tag lets fadeOutTheResultCards find this backdrop later.
    QWidget* backdrop = MeasuringRoad::makeBackdrop(screen, MeasuringRoad::kSuccessCardBackdropTag);
    auto* card = MyBaseMainView::create<ScaleSuccessAlertView>(backdrop);
    // The success card has nothing to weigh again, so weighAgain is empty.
    card->setDelegate(new guest_kit::CardActions(card, std::move(confirm), {}));
    MeasuringRoad::openCard(card, forAMan, ScaleSuccessAlertView::kHeight, ScaleSuccessAlertView::kHeightForAMan);
}

void MeasureGuestWeighingKit::showScaleErrorView(QWidget* screen, bool forAMan, std::function<void(bool periodOn)> keep,
                                             std::function<void()> weighAgain)
{
    QWidget* backdrop = MeasuringRoad::makeBackdrop(screen, MeasuringRoad::kErrorCardBackdropTag);
    auto* card = new ScaleErrorAlertView(backdrop);
    card->setDelegate(new guest_kit::CardActions(card, std::move(keep), std::move(weighAgain)));
    // Card height comes from forAMan; openCard also hides the period row then.
    MeasuringRoad::openCard(card, forAMan, ScaleErrorAlertView::kHeight, ScaleErrorAlertView::kHeightForAMan);
}

void MeasureGuestWeighingKit::postRecordStatus(ViewController* screen, const QString& recordId, const QString& isMenstruation,
                                           std::function<void(const QJsonObject& answer)> kept, std::function<void()> repeat)
{
    // kept runs after the backend accepts the post; repeat is the request's retry.
    MeasuringRoad::postRecordStatus(screen, recordId, isMenstruation, std::move(kept), std::move(repeat));
}
