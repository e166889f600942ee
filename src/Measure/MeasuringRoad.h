#pragma once

#include <functional>

#include "Measure/ScaleErrorAlertView.h"
#include "Measure/ScaleSuccessAlertView.h"
#include "PublicClasses/Screens/GuestWeighingKit.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <optional>

class AllControlViewController;
class BLEModel;
class ViewController;
class MainScreenHomePage;
class Notification;
class UserBodyTestInfoModel;

// The measuring road of the main screen, from a measurement to its stored
// result: the weight check, the upload, what each answer of the backend
// does (result, abnormal result, a user no longer under this account, any
// failure), the result frame to the scale and the voice prompts, the two
// result cards and the confirmation of their record. It works on the main
// screen's state (tempScaleArr, selectedTestID, errorTestModel,
// isMenstruation) and is owned by the main screen's home page.
class MeasuringRoad : public QObject, public ScaleErrorAlertViewDelegate, public ScaleSuccessAlertViewDelegate {
    Q_OBJECT
public:
    // Adults under this weight are not uploaded: no person weighs so little.
    static constexpr double kAdultMinimumWeight = 35.0;
    static constexpr int kAdultAge = 18;
    // Backend error codes of the upload.
    static constexpr int kAbnormalResult = 1420;
    static constexpr int kUserGone = 1002;
    static constexpr int kNoLongerAClient = 2002;
    static constexpr int kNoLongerAFamilyMember = 2003;

    static constexpr int kCardWidth = 250;
    static constexpr qreal kCardCornerRadius = 3.0;
    static constexpr qint64 kBackdropFadeMs = 300;
    static constexpr qint64 kCardSlideMs = 200;

    explicit MeasuringRoad(AllControlViewController* host, QObject* parent = nullptr);

    // A measurement from the scale link (user info "data"), or, without one,
    // the repeat of the last one after a silent re-login.
    void jssbsj(const Notification& notification);
    // The user is no longer a client or family member of this account.
    void deleteNotUnderUser(const QString& userId);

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

    // What the guest weighing screen does alike: the measurement read, the
    // cards and the record's mark.

    using Measurement = WeighedMeasurement;
    static std::optional<Measurement> readMeasurement(const QVariantList& data);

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

    void upload(const Measurement& measurement);
    void uploadAnswered(const QJsonObject& answer);
    void uploadFailed();
    void showTheResult(const UserBodyTestInfoModel& record);
    // The null result to the scale and the failure prompt.
    void closingSteps();
    // Plays a prompt and leaves the after-connect prompt as the next one.
    void playPrompt(quint64 soundType);

    // Sends the success card's confirmation of that record.
    void sendSuccessConfirmation(const QString& recordId);
    // The assessment tab shows the record, with its day.
    void showOnTheAssessmentTab(const UserBodyTestInfoModel& record);

    MainScreenHomePage* homePage() const;
    BLEModel* bleModel() const;

    QPointer<AllControlViewController> m_host;
};
