/*
 * Carries a scale measurement to the backend and the answer back to the screen, and runs the
 * result cards that follow. scaleMeasured stores the measurement and calls weigh, which ends the
 * overlay and refuses low adult weights and missing users before upload posts the weight and ten
 * impedances. uploadAnswered sends the answer to showTheResult, showTheAbnormalResult, actOnError
 * or an alert. Screen, user, parameters, prompts and scale link all come from m_policy, which is
 * either the road itself, built from a HomeMainPage, or an outside WeighingPolicy. The card
 * helpers and postRecordStatus are static so the guest kit shares them; card delegate answers post
 * the record's mark.
 */
#include "Measure/MeasuringRoad.h"

#include "Measure/HomeMainPage.h"
#include "Measure/MeasuringOverlay.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Bluetooth/BLEModel.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Screens/UserRemoval.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/DeviceScreen.h"
#include "platform/LogCategories.h"
#include "platform/PlatformClock.h"
#include "platform/Switch.h"
#include "platform/TextValue.h"
#include "platform/ViewLeaving.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>

#include <cmath>

namespace measuring_road {

const QString kWeightRefused = QStringLiteral("您的体重异常，请重新称量！");
const QString kUploadingTitle = QStringLiteral("正在上传数据，请稍候...");
const QString kSubmittingTitle = QStringLiteral("提交中，请稍候...");
const QString kSubmittedMessage = QStringLiteral("数据上传成功！");
// Sound types for playPrompt; kNextPrompt is the type put back after every prompt.
constexpr quint64 kEndPrompt = 4;
constexpr quint64 kFailurePrompt = 5;
constexpr quint64 kNextPrompt = 1;
// Dynamic property on the card holding its vertical offset, read by cardFrame.
constexpr const char* kTranslationY = "_translationY";
// 60% black: alpha int(0.6 * 255) = 153.
const QColor kBackdropColor(0, 0, 0, int(0.6 * 255));

// `status` is a number or numeric text (missing reads 0); anything else
// counts as missing.
int integerMember(const QJsonValue& value)
{
    // Examples: 3.7 gives 3 (truncated), NaN or 1e12 give 0, the text "2" goes through
    // TextValue::intValue, and a bool or object gives 0.
    if (value.isDouble()) {
        const double number = value.toDouble();
        return std::isfinite(number) && std::abs(number) < 1e9 ? int(number) : 0;
    }
    return value.isString() ? TextValue::intValue(value.toString()) : 0;
}

int statusOf(const QJsonObject& answer)
{
    return integerMember(answer.value(QStringLiteral("status")));
}

// The weight as its text reads: the scale sends raw bytes, and one that is
// no number reads as no weight.
double weightOf(const ScaleMeasurement& measurement)
{
    // NaN or infinity becomes 0.0, which falls below any positive adult minimum in weigh.
    return std::isfinite(measurement.weight) ? double(measurement.weight) : 0.0;
}

bool isMissingUser(const QString& userId)
{
    // The literal text "(null)" counts as missing, like an empty id.
    return userId.isEmpty() || userId == QLatin1String("(null)");
}

// The card sits centred in its backdrop, moved down by its translation.
QRect cardFrame(const QWidget* card, const QRect& backdrop, int height)
{
    // Example: a backdrop 800 high, a card 400 high and dy 0 put the card's top at 200; during
    // slide-in dy starts at minus the screen height, putting the card above view.
    const int dy = int(std::lround(card->property(kTranslationY).toReal()));
    return QRect((backdrop.width() - MeasuringRoad::kCardWidth) / 2, (backdrop.height() - height) / 2 + dy,
                 MeasuringRoad::kCardWidth, height);
}

void setCardTranslation(QWidget* card, qreal dy)
{
    // With no parent only the offset is stored; the frame is recomputed at the next step.
    card->setProperty(kTranslationY, dy);
    if (QWidget* backdrop = card->parentWidget())
        card->setGeometry(cardFrame(card, backdrop->rect(), card->height()));
}

void animateBackdrop(QWidget* backdrop, const QColor& to, std::function<void()> done = {})
{
    // Each step mixes every channel linearly: fading alpha 0 towards 153 at progress 0.5 gives
    // lround(76.5) = 77.
    const QColor from = backdrop->property("_backgroundColor").value<QColor>();
    QPointer<QWidget> guard(backdrop);
    Animation::start(
        backdrop, MeasuringRoad::kBackdropFadeMs,
        [guard, from, to](qreal progress) {
            // The backdrop may be deleted mid-fade, so a step after that does nothing.
            if (!guard)
                return;
            const auto mix = [progress](int a, int b) { return int(std::lround(a + (b - a) * progress)); };
            ViewStyle::setBackgroundColor(guard, QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                                                        mix(from.blue(), to.blue()), mix(from.alpha(), to.alpha())));
        },
        [done = std::move(done)](bool) {
            // done runs whatever the finished flag says.
            if (done)
                done();
        });
}

} // namespace measuring_road


// The main screen's road: it is its own policy, and the page supplies the screen, the sounds and
// the scale link.
MeasuringRoad::MeasuringRoad(HomeMainPage* page, QObject* parent)
    : QObject(parent)
    , m_policy(this)
    , m_page(page)
{
    setObjectName(QStringLiteral("measuringRoad"));
}

// Used with an outside policy. m_page is not set here, and every path using mainScreen() or m_page
// belongs to the road's own policy.
MeasuringRoad::MeasuringRoad(WeighingPolicy* policy, QObject* parent)
    : QObject(parent)
    , m_policy(policy)
{
    setObjectName(QStringLiteral("measuringRoad"));
}

ViewController* MeasuringRoad::mainScreen() const
{
    return m_page ? m_page->screen() : nullptr;
}

std::optional<int> MeasuringRoad::ageOfUser(const QString& userId)
{
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(userId);
    if (!profile)
        return std::nullopt;
    // Keeps the date part of an ISO-style birthday, e.g. "1990-05-01T00:00:00" gives "1990-05-01".
    // No profile or an unparseable date gives nullopt.
    const QString birthDay = profile->user_birthDay().section(QLatin1Char('T'), 0, 0);
    const QDateTime birth = Unity::getDateFromString(birthDay);
    if (!birth.isValid())
        return std::nullopt;
    return Unity::getAgeFromTwoDateComponents(birth.date(), PlatformClock::instance().now().date());
}

// --- The road --------------------------------------------------------------------

void MeasuringRoad::scaleMeasured(const ScaleMeasurement& measurement)
{
    // Without a weighing screen the measurement is dropped and not even stored.
    if (!m_policy->weighingScreen())
        return;
    // Stored so the upload's again callback can run weigh on it once more.
    m_measurement = measurement;
    weigh(measurement);
}

void MeasuringRoad::weigh(const ScaleMeasurement& measurement)
{
    ViewController* screen = m_policy->weighingScreen();
    if (!screen)
        return;
    // The prompts go on: the result's own prompt replaces the beep.
    MeasuringOverlay::end();

    // An unknown age counts as an adult's: the weight rule is the safer side.
    const QString userId = m_policy->weighedUser();
    const int age = ageOfUser(userId).value_or(kAdultAge);
    // Under-age users skip the minimum; a refused adult weight sends the scale its null value and
    // stops before upload.
    if (age >= kAdultAge && measuring_road::weightOf(measurement) < m_policy->adultMinimumWeight()) {
        Unity::showSystemAlertWithMessage(measuring_road::kWeightRefused, screen);
        if (BLEModel* model = m_policy->scaleLink())
            model->sendDataToScaleNull();
        return;
    }

    // Checked after the weight rule, so a refused weight alerts first.
    if (measuring_road::isMissingUser(userId)) {
        Unity::showSystemAlertWithMessage(QStringLiteral("程序数据异常！请退出程序再试！"), screen);
        Unity::removeLoadingView(screen);
        return;
    }
    upload(measurement);
}

void MeasuringRoad::upload(const ScaleMeasurement& measurement)
{
    ViewController* screen = m_policy->weighingScreen();
    // The policy's base fields plus Weight, R10–R14 and R20–R24 from the two impedance lists;
    // at(i) needs each list to hold at least five texts.
    ScreenRequest::Parameters parameters = m_policy->uploadParameters();
    parameters.insert(QStringLiteral("Weight"), measurement.weightText());
    const QStringList first = measurement.impedanceTexts(0);
    const QStringList second = measurement.impedanceTexts(1);
    for (int i = 0; i < 5; ++i) {
        parameters.insert(QStringLiteral("R1%1").arg(i), first.at(i));
        parameters.insert(QStringLiteral("R2%1").arg(i), second.at(i));
    }
    // The reply may arrive after the road is deleted; every callback checks this guard first.
    QPointer<MeasuringRoad> self(this);
    // The policy lives as long as the weighing screen, and its status is read only while that is there.
    WeighingPolicy* policy = m_policy;
    ScreenRequest::post(
        screen, m_policy->uploadPath(), parameters,
        [self](const QJsonObject& answer) {
            if (self)
                self->uploadAnswered(answer);
        },
        {.loading = measuring_road::kUploadingTitle,
         .again =
             [self] {
                 // Retrying repeats weigh, and with it the age and user checks, on the stored
                 // measurement.
                 if (self && self->m_measurement)
                     self->weigh(*self->m_measurement);
             },
         .refusal = ScreenRequest::Refusal::Caller,
         .status = [policy](const QJsonObject& answer) { return policy->statusOf(answer); },
         // The network alert only while the road is there.
         .networkAlert = false,
         .failed =
             [self](const RequestError&) {
                 if (self)
                     self->uploadFailed();
             },
         .arrived =
             [](const QJsonObject*, const RequestError* error) {
                 // Logs only; the user-facing failure goes through failed.
                 if (error)
                     qCWarning(lcBackend).noquote() << "measurement upload failed:" << error->description;
             }});
}

void MeasuringRoad::uploadAnswered(const QJsonObject& answer)
{
    ViewController* screen = m_policy->weighingScreen();
    if (!screen)
        return;
    const int status = m_policy->statusOf(answer);
    // Status 0 is success: the end prompt plays, then the data object is required; without it the
    // policy's noResult runs.
    if (status == 0) {
        m_policy->playPrompt(measuring_road::kEndPrompt);
        const std::optional<QJsonObject> data = ReplyEnvelope::objectMember(answer, QStringLiteral("data"));
        if (!data) {
            m_policy->noResult();
            return;
        }
        UserBodyTestInfoModel record;
        record.parseDataFromDataDict(*data);
        m_policy->showTheResult(record, *data);
        return;
    }
    const int error = ReplyEnvelope::numericError(answer);
    const std::optional<QJsonObject> abnormal = ReplyEnvelope::objectMember(answer, QStringLiteral("error_message"));
    // An abnormal result needs both the error code and an error_message object: its id becomes the
    // record id, and its body-fat text goes to the scale as a float.
    if (error == kAbnormalResult && abnormal) {
        UserBodyTestInfoModel record;
        record.parseDataFromDataDict(*abnormal);
        m_policy->showTheAbnormalResult(TextValue::describe(*abnormal, QStringLiteral("id")), record);
        const QString fatRate = TextValue::describe(*abnormal, QStringLiteral("bodyfatrate"));
        if (BLEModel* model = m_policy->scaleLink())
            model->sendDataToScaleValue(TextValue::floatValue(fatRate));
        m_policy->playPrompt(measuring_road::kEndPrompt);
        return;
    }
    // The policy handles its own error codes first, then any server message, then a generic alert;
    // closingSteps runs in all three cases.
    if (m_policy->actOnError(error)) {
    } else if (!ReplyEnvelope::errorMessage(answer).isEmpty()) {
        Unity::showTheErrorAlertWhenServerError(answer);
    } else {
        Unity::showSystemAlertWithMessage(QStringLiteral("上传数据失败，请稍候再试！"), screen);
    }
    closingSteps();
}

void MeasuringRoad::uploadFailed()
{
    if (!m_policy->weighingScreen())
        return;
    Unity::showTheErrorWhenNetworkConnetFailed();
    // Either the scale gets its null value with the failure prompt, or the failure prompt plays
    // alone.
    if (m_policy->failureSendsTheNullResult()) {
        closingSteps();
        return;
    }
    m_policy->playPrompt(measuring_road::kFailurePrompt);
}

void MeasuringRoad::closingSteps()
{
    // Sends the null value when there is a scale link; the failure prompt plays either way.
    if (BLEModel* model = m_policy->scaleLink())
        model->sendDataToScaleNull();
    m_policy->playPrompt(measuring_road::kFailurePrompt);
}

// --- The main screen's policy -------------------------------------------------------

ViewController* MeasuringRoad::weighingScreen() const
{
    // The policy's screen is the page's screen, so a road without a page weighs nowhere.
    return mainScreen();
}

QString MeasuringRoad::weighedUser() const
{
    return Session::instance()->currentID();
}

QString MeasuringRoad::uploadPath() const
{
    return NetworkURLManager::getPostTestValueToServerURL().toString();
}

QVariantMap MeasuringRoad::uploadParameters() const
{
    Session* app = Session::instance();
    return {{QStringLiteral("userid"), app->currentID()}, {QStringLiteral("ut"), app->token()}};
}

int MeasuringRoad::statusOf(const QJsonObject& answer) const
{
    return measuring_road::statusOf(answer);
}

BLEModel* MeasuringRoad::scaleLink() const
{
    BluetoothManager* manager = m_page ? m_page->getBluetoothManager() : nullptr;
    return manager ? manager->bleModel() : nullptr;
}

void MeasuringRoad::playPrompt(quint64 soundType)
{
    // Restoring kNextPrompt means a later playSound without a type plays type 1; without a page
    // nothing plays.
    if (HomeMainPage* page = m_page) {
        page->setSound_type(soundType);
        page->playSound();
        page->setSound_type(measuring_road::kNextPrompt);
    }
}

void MeasuringRoad::showTheResult(const UserBodyTestInfoModel& record, const QJsonObject&)
{
    // Order: assessment tab, store, home scroll view, scale value, then the card.
    showOnTheAssessmentTab(record);
    CoreDataManager::manager()->addTestDataIntoDataSourve(record);
    if (m_page)
        m_page->refeshTheScrollViewShow();
    // The store holds the new record by now: the scale gets its value.
    if (BLEModel* model = scaleLink())
        model->sendDataToScale();
    // Set before the card opens so confirm_ScaleSuccessAlert reads this record's id.
    selectedTestID = record.user_testid();
    showScaleSuccessView();
}

void MeasuringRoad::showTheAbnormalResult(const QString& recordId, const UserBodyTestInfoModel& record)
{
    // The id and record wait here for saveData_ScaleErrorAlert and reSaveTestData.
    selectedTestID = recordId;
    errorTestModel = record;
    showScaleErrorView();
}

bool MeasuringRoad::actOnError(int error)
{
    // Returns true when the code was handled here, so uploadAnswered shows no further alert.
    const QString userId = Session::instance()->currentID();
    if (error == kUserGone) {
        UserRemoval::cleanTheCancelAccount(userId);
        return true;
    }
    if (error == kNoLongerAClient || error == kNoLongerAFamilyMember) {
        deleteNotUnderUser(userId);
        return true;
    }
    return false;
}

void MeasuringRoad::showOnTheAssessmentTab(const UserBodyTestInfoModel& record)
{
    if (MainScreenAssessmentPage* assessment = m_page ? m_page->parts().assessment() : nullptr)
        assessment->showTheResult(record);
}

// --- A user no longer under this account --------------------------------------------

void MeasuringRoad::deleteNotUnderUser(const QString& userId)
{
    // Without the main screen no notice appears and nothing is removed.
    if (!mainScreen())
        return;
    Session* app = Session::instance();
    const QString name = UserRemoval::nameInTheRemovalNotice(userId);
    // The same flag picks the notice text and the removal: the home selection for a coach, the
    // stored family list otherwise.
    const bool coach = app->isHaveAdminister();
    const QString message = coach ? QStringLiteral("账户：%1 已经不是您的客户！").arg(name)
                                  : QStringLiteral("账户：%1 已经不是您的家庭成员！").arg(name);
    UserRemoval::showTheRemovalNotice(message);

    if (coach) {
        UserRemoval::dropFromTheHomeSelection(userId);
        return;
    }
    // The id is removed from the family list, and the list is stored again.
    app->familyUserIdArr().removeAll(userId);
    app->storeFamilySelection(app->familyUserIdArr());
}

// --- The result cards --------------------------------------------------------------

void MeasuringRoad::fadeOutTheResultCards(QWidget* screen)
{
    if (!screen)
        return;
    // Every card of earlier answers goes, stacked ones too; untagged, a
    // fading card is not taken for an open one again.
    for (QWidget* card : screen->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Only direct children with one of the two backdrop tags fade; everything else is left
        // alone.
        const qint64 tag = ViewTags::tag(card);
        if (tag != kErrorCardBackdropTag && tag != kSuccessCardBackdropTag)
            continue;
        ViewTags::setTag(card, 0);
        QPointer<QWidget> gone(card);
        // Deleted only after the fade, and only if still alive by then.
        ViewStyle::animateAlpha(card, 0.0, kResultCardFadeMs, [gone] {
            if (gone)
                gone->deleteLater();
        });
    }
}

bool MeasuringRoad::isAMan(const QString& userId)
{
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(userId);
    // Gender text "1" counts as a man; no profile counts as not, so the period row stays shown.
    return profile && profile->user_gender() == QLatin1String("1");
}

QWidget* MeasuringRoad::makeBackdrop(QWidget* screen, qint64 tag)
{
    auto* bgV = new QWidget(screen);
    bgV->setObjectName(tag == kErrorCardBackdropTag ? QStringLiteral("errorCardBackdrop")
                                                    : QStringLiteral("successCardBackdrop"));
    // The tag is what fadeOutTheResultCards looks for.
    ViewTags::setTag(bgV, tag);
    ViewStyle::setBackgroundColor(bgV, QColor(0, 0, 0, 0));
    ViewStyle::pinToEdges(bgV);
    bgV->show();
    // Raised so the backdrop covers the screen's other children; it starts transparent and fades
    // to kBackdropColor.
    bgV->raise();
    measuring_road::animateBackdrop(bgV, measuring_road::kBackdropColor);
    return bgV;
}

void MeasuringRoad::openCard(QWidget* card, bool forAMan, int fullHeight, int heightForAMan)
{
    ViewStyle::setCornerRadius(card, kCardCornerRadius);
    ViewStyle::setMasksToBounds(card, true);
    // For a man the shorter height is used and the period row is hidden.
    const int height = forAMan ? heightForAMan : fullHeight;
    if (forAMan) {
        Switch* periodSwitch = card->findChild<Switch*>(QStringLiteral("periodSwitch"));
        // The period row is the view two levels above its switch.
        QWidget* holder = periodSwitch ? periodSwitch->parentWidget() : nullptr;
        if (QWidget* row = holder ? holder->parentWidget() : nullptr)
            row->hide();
    }
    // Offset reset before pinning, so the first frame is the centred one.
    card->setProperty(measuring_road::kTranslationY, 0.0);
    ViewStyle::pin(card, [card, height](const QRect& r) { return measuring_road::cardFrame(card, r, height); });
    card->show();

    AnimationSpec slideIn;
    slideIn.keyPath = "transform.translation.y";
    // Starts one screen height above the centred spot; each step stores dy and lays the card out
    // again.
    slideIn.from = -DeviceScreen::height();
    slideIn.to = 0;
    slideIn.durationMs = kCardSlideMs;
    slideIn.curve = QEasingCurve::OutQuad;
    slideIn.removedOnCompletion = false;
    slideIn.key = "moveAnimation";
    QPointer<QWidget> guard(card);
    // A card deleted mid-slide stops taking offsets.
    Animation::play(card, slideIn, [guard](qreal dy) {
        if (guard)
            measuring_road::setCardTranslation(guard, dy);
    });
}

void MeasuringRoad::showScaleErrorView()
{
    ViewController* screen = mainScreen();
    if (!screen)
        return;
    QWidget* backdrop = makeBackdrop(screen, kErrorCardBackdropTag);
    auto* card = new ScaleErrorAlertView(backdrop);
    // The road answers the card itself: save, rescale or confirm.
    card->setDelegate(this);
    // Whether the card is a man's comes from the session's current user, not from the record.
    openCard(card, isAMan(Session::instance()->currentID()), ScaleErrorAlertView::kHeight,
             ScaleErrorAlertView::kHeightForAMan);
}

void MeasuringRoad::showScaleSuccessView()
{
    ViewController* screen = mainScreen();
    if (!screen)
        return;
    QWidget* backdrop = makeBackdrop(screen, kSuccessCardBackdropTag);
    auto* card = MyBaseMainView::create<ScaleSuccessAlertView>(backdrop);
    card->setDelegate(this);
    openCard(card, isAMan(Session::instance()->currentID()), ScaleSuccessAlertView::kHeight,
             ScaleSuccessAlertView::kHeightForAMan);
}

void MeasuringRoad::closeCard(QWidget* card)
{
    // A null card or a card with no backdrop parent is ignored.
    QWidget* backdrop = card ? card->parentWidget() : nullptr;
    if (!backdrop)
        return;
    // A card acts once: it and its backdrop take no further taps while they leave.
    ViewLeaving::setLeaving(backdrop);
    AnimationSpec slideOut;
    slideOut.keyPath = "transform.translation.y";
    slideOut.from = 0;
    // Slides down one screen height while the backdrop fades to clear; the backdrop is then hidden
    // and deleted, taking the card, its child, with it.
    slideOut.to = DeviceScreen::height();
    slideOut.durationMs = kCardSlideMs;
    slideOut.curve = QEasingCurve::InQuad;
    slideOut.removedOnCompletion = false;
    slideOut.key = "moveAnimation";
    QPointer<QWidget> guard(card);
    Animation::play(card, slideOut, [guard](qreal dy) {
        if (guard)
            measuring_road::setCardTranslation(guard, dy);
    });
    QPointer<QWidget> gone(backdrop);
    measuring_road::animateBackdrop(backdrop, QColor(0, 0, 0, 0), [gone] {
        if (gone) {
            gone->hide();
            gone->deleteLater();
        }
    });
}

void MeasuringRoad::rescale_ScaleErrorAlert(ScaleErrorAlertView* sender)
{
    // On the main screen, rescale only closes the card; weighing again is left to the scale.
    closeCard(sender);
}

void MeasuringRoad::saveData_ScaleErrorAlert(ScaleErrorAlertView* sender)
{
    if (!mainScreen() || !sender)
        return;
    // Read for a man too, whose row is hidden.
    isMenstruation = sender->periodSwitch && sender->periodSwitch->isOn();
    closeCard(sender);
    // Posted after closing, so the submit title shows over the screen rather than over the card.
    reSaveTestData();
}

void MeasuringRoad::reSaveTestData()
{
    ViewController* screen = mainScreen();
    if (!screen)
        return;
    // The mark is "1" or "0", read from the member at every call, retries included.
    const QString mark = QString::number(isMenstruation ? 1 : 0);
    QPointer<MeasuringRoad> self(this);
    postRecordStatus(
        screen, selectedTestID, mark,
        [self, mark](const QJsonObject&) {
            // Nothing is stored if the road or the main screen has gone by the time the answer
            // comes.
            if (!self || !self->mainScreen())
                return;
            // The record as the backend keeps it now: with the mark just sent.
            UserBodyTestInfoModel kept = self->errorTestModel;
            kept.setUser_ismenstruation(mark);
            self->errorTestModel = kept;
            self->showOnTheAssessmentTab(kept);
            CoreDataManager::manager()->addTestDataIntoDataSourve(kept);
            // Runs only after the mainScreen() check above, which needs a page.
            self->m_page->refeshTheScrollViewShow();
        },
        [self] {
            // The retry reposts with the same record id and the mark read afresh.
            if (self)
                self->reSaveTestData();
        });
}

void MeasuringRoad::confirm_ScaleSuccessAlert(ScaleSuccessAlertView* sender)
{
    if (!mainScreen() || !sender)
        return;
    const bool periodOn = sender->periodSwitch && sender->periodSwitch->isOn();
    closeCard(sender);
    const QString recordId = selectedTestID;
    // Nothing is sent for a man, for a switch left off, or when there is no record id; the record
    // keeps its upload state.
    if (isAMan(Session::instance()->currentID()) || !periodOn || recordId.isEmpty())
        return;
    sendSuccessConfirmation(recordId);
}

void MeasuringRoad::sendSuccessConfirmation(const QString& recordId)
{
    ViewController* screen = mainScreen();
    if (!screen)
        return;
    QPointer<MeasuringRoad> self(this);
    postRecordStatus(
        screen, recordId, QStringLiteral("1"),
        [self, recordId](const QJsonObject&) {
            if (!self)
                return;
            // The stored copy of that record gets the mark the backend now
            // keeps, so what the tabs show agrees with it.
            const QString userId = Session::instance()->currentID();
            // Only the user's stored latest record is marked, and only if its id matches; an older
            // record is left as it is.
            if (auto stored = CoreDataManager::manager()->queryUserTestDataModel(userId);
                stored && stored->user_testid() == recordId) {
                stored->setUser_ismenstruation(QStringLiteral("1"));
                CoreDataManager::manager()->addTestDataIntoDataSourve(*stored);
                self->showOnTheAssessmentTab(*stored);
            }
        },
        [self, recordId] {
            // The retry reposts the same record id with "1".
            if (self)
                self->sendSuccessConfirmation(recordId);
        });
}

void MeasuringRoad::postRecordStatus(ViewController* screen, const QString& recordId, const QString& isMenstruation,
                                     std::function<void(const QJsonObject& answer)> kept, std::function<void()> repeat)
{
    // A null screen posts nothing, and neither callback runs.
    if (!screen)
        return;
    QPointer<ViewController> host(screen);
    // Always posts isValid "1"; only the mark differs between callers.
    ScreenRequest::post(
        screen, NetworkURLManager::getUpdateTestingRecordTypeURL().toString(),
        {{QStringLiteral("recordId"), recordId},
         {QStringLiteral("isValid"), QStringLiteral("1")},
         {QStringLiteral("isMenstruation"), isMenstruation}},
        [host, kept = std::move(kept)](const QJsonObject& answer) {
            // The screen is held through a QPointer, which reads null if it has gone; kept runs
            // after the alert either way.
            Unity::showSystemAlertWithMessage(measuring_road::kSubmittedMessage, host);
            kept(answer);
        },
        {.loading = measuring_road::kSubmittingTitle,
         .again = std::move(repeat),
         .status = measuring_road::statusOf,
         // The network alert only while the screen is there.
         .networkAlert = false,
         .failed = [](const RequestError&) { Unity::showTheErrorWhenNetworkConnetFailed(); }});
}
