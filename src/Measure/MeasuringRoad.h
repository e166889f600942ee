#pragma once

#include <functional>

#include "Measure/ScaleErrorAlertView.h"
#include "Measure/ScaleSuccessAlertView.h"
#include "PublicClasses/Bluetooth/ScaleMeasurement.h"
#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Screens/GuestWeighingKit.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class BLEModel;
class HomeMainPage;
class ViewController;

// The measuring road, from a measurement to its stored result: the weight
// check, the upload, what each answer of the backend does (result, abnormal
// result, an error the screen acts on, any failure), the result frame to
// the scale and the voice prompts. What differs between the screens that
// weigh is their WeighingPolicy's. The main screen's road is its own policy:
// it keeps the state of the last answer (selectedTestID, errorTestModel,
// isMenstruation), which every open card's buttons read, shows the two
// result cards over the main screen and confirms their record, and is owned
// by the main screen's home page. The guest weighing screen's road comes
// with its policy from GuestWeighingKit.
class MeasuringRoad : public QObject,
                      public ScaleMeasurementReceiver,
                      private WeighingPolicy,
                      public ScaleErrorAlertViewDelegate,
                      public ScaleSuccessAlertViewDelegate {
    Q_OBJECT
public:
    // Adults under this weight are not uploaded on the main screen: no
    // person weighs so little.
    static constexpr double kAdultMinimumWeight = 35.0;
    static constexpr int kAdultAge = 18;
    // Backend error codes of the upload (the assessment refresh answers with the same).
    static constexpr int kAbnormalResult = 1420;
    static constexpr int kUserGone = 1002;
    static constexpr int kNoLongerAClient = 2002;
    static constexpr int kNoLongerAFamilyMember = 2003;

    // The result cards' backdrops on the screen that weighs, faded out by
    // their tags when a new weighing starts.
    static constexpr qint64 kErrorCardBackdropTag = 99278;
    static constexpr qint64 kSuccessCardBackdropTag = 99279;
    static constexpr qint64 kResultCardFadeMs = 300;

    static constexpr int kCardWidth = 250;
    static constexpr qreal kCardCornerRadius = 3.0;
    static constexpr qint64 kBackdropFadeMs = 300;
    static constexpr qint64 kCardSlideMs = 200;

    // The main screen's road, owned by its home page.
    explicit MeasuringRoad(HomeMainPage* page, QObject* parent = nullptr);
    // Another screen's road, by its policy (not owned; it outlives the road).
    MeasuringRoad(WeighingPolicy* policy, QObject* parent);

    // A measurement from the scale link: kept for the repeat after a silent
    // re-login, and weighed.
    void scaleMeasured(const ScaleMeasurement& measurement) override;
    // The user is no longer a client or family member of this account.
    void deleteNotUnderUser(const QString& userId);
    // The last measurement weighed, which a silent re-login repeats.
    const std::optional<ScaleMeasurement>& keptMeasurement() const { return m_measurement; }

    // The measurement last handled (repeated after a silent re-login), the
    // record on the result card, the abnormal record kept for its card, and
    // the period switch of the last kept one.
    const QString& getSelectedTestID() const { return selectedTestID; }
    void setSelectedTestID(const QString& value) { selectedTestID = value; }
    const UserBodyTestInfoModel& getErrorTestModel() const { return errorTestModel; }
    void setErrorTestModel(const UserBodyTestInfoModel& value) { errorTestModel = value; }
    bool getIsMenstruation() const { return isMenstruation; }
    void setIsMenstruation(bool value) { isMenstruation = value; }

    // The result cards over the main screen.
    void showScaleSuccessView();
    void showScaleErrorView();
    void saveData_ScaleErrorAlert(ScaleErrorAlertView* sender) override;
    void rescale_ScaleErrorAlert(ScaleErrorAlertView* sender) override;
    void confirm_ScaleSuccessAlert(ScaleSuccessAlertView* sender) override;
    // Confirms the kept abnormal record; also its own repeat after a silent re-login.
    void reSaveTestData();

    // The measured user's age in whole years today; none when the stored
    // profile has no birthday that reads as a day.
    static std::optional<int> ageOfUser(const QString& userId);

    // What the guest weighing screen's cards do alike.

    // The result cards open over a screen that weighs fade out and go.
    static void fadeOutTheResultCards(QWidget* screen);
    // The dimmed backdrop over the screen, fading in.
    static QWidget* makeBackdrop(QWidget* screen, qint64 tag);
    // The card in its backdrop, slid in; its height by gender.
    static void openCard(QWidget* card, bool forAMan, int fullHeight, int heightForAMan);
    // The card slides out and its backdrop fades and goes.
    static void closeCard(QWidget* card);
    // The stored profile of the user is a man's.
    static bool isAMan(const QString& userId);
    // Marks a record kept (with its period mark) on the backend, with the
    // loading view over the screen; `kept` runs with the answer after the
    // success alert, `repeat` after a silent re-login, neither once the
    // screen is gone.
    static void postRecordStatus(ViewController* screen, const QString& recordId, const QString& isMenstruation,
                                 std::function<void(const QJsonObject& answer)> kept, std::function<void()> repeat);

private:
    void weigh(const ScaleMeasurement& measurement);
    void upload(const ScaleMeasurement& measurement);
    void uploadAnswered(const QJsonObject& answer);
    void uploadFailed();
    // The null result to the scale and the failure prompt.
    void closingSteps();

    // The main screen's policy.
    ViewController* weighingScreen() const override;
    QString weighedUser() const override;
    double adultMinimumWeight() const override { return kAdultMinimumWeight; }
    QString uploadPath() const override;
    QVariantMap uploadParameters() const override;
    int statusOf(const QJsonObject& answer) const override;
    BLEModel* scaleLink() const override;
    void playPrompt(quint64 soundType) override;
    void showTheResult(const UserBodyTestInfoModel& record, const QJsonObject& data) override;
    void noResult() override {}
    void showTheAbnormalResult(const QString& recordId, const UserBodyTestInfoModel& record) override;
    bool actOnError(int error) override;
    bool failureSendsTheNullResult() const override { return true; }

    // Sends the success card's confirmation of that record.
    void sendSuccessConfirmation(const QString& recordId);
    // The assessment tab shows the record, with its day.
    void showOnTheAssessmentTab(const UserBodyTestInfoModel& record);

    // The main screen; null once it has gone.
    ViewController* mainScreen() const;

    WeighingPolicy* m_policy = nullptr;
    QPointer<HomeMainPage> m_page;
    // The last measurement weighed, repeated after a silent re-login.
    std::optional<ScaleMeasurement> m_measurement;
    QString selectedTestID;
    UserBodyTestInfoModel errorTestModel;
    bool isMenstruation = false;
};
