#pragma once

#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Screens/GuestWeighingKit.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

#include <QJsonObject>
#include <QString>

#include <memory>

class BLEModel;
class ImageView;
class NextStepView;
class Notification;
class ScaleMeasurementReceiver;

// The coach weighs a walk-in guest: the home view in guest mode (one tile,
// the guest "0" stored by the data entry), the scale hint, the music icon
// and the four values, the next-step bar below. While it is on top the
// scale link answers with the guest's profile and tells this screen about
// the weighing; it uploads each measurement for a person without an
// account on the measuring road, by the guest's policy, and shows the result
// or abnormal-result card. The home view, the hint, the player, the road and
// the cards are the measuring screens' own, reached through their seam
// (GuestWeighingKit).
class GuestWeighController : public ViewController,
                             public GuestWeighingHomeDelegate,
                             public MyCustomNavBarDelegate,
                             public ScaleWeighingScreen,
                             private WeighingPolicy {
    Q_OBJECT
public:
    static constexpr qint64 kNextStepTag = 2689;
    // A weighing without a measurement ends after this long.
    static constexpr qint64 kScaleLoadingLimitMs = GuestWeighingKit::kWeighingLimitMs;
    // Guests of this age and older weigh at least this much.
    static constexpr double kAdultMinimumWeight = 30.0;

    explicit GuestWeighController(QWidget* parent = nullptr);
    ~GuestWeighController() override;

    // Set by the creator before the push; read by the upload.
    float vistorHeight() const { return m_vistorHeight; }
    void setVistorHeight(float value) { m_vistorHeight = value; }
    qint32 vistorGender() const { return m_vistorGender; }
    void setVistorGender(qint32 value) { m_vistorGender = value; }
    QString vistorBirthdate() const { return m_vistorBirthdate; }
    void setVistorBirthdate(const QString& value) { m_vistorBirthdate = value; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void makeMainView();
    void addNavigationBarInView(QWidget* view, const QString& title, bool hiddenTheBackBtn);

    // The scale link's notifications while the screen is on top.
    void ljsbcg(const Notification& notification);
    void ljsbsb(const Notification& notification);
    void cancleSearchConnectBlueTooth();

    // The weighing overlay: begun once the scale has the guest's profile,
    // ended by the measurement or, silently, by the time limit.
    void theScaleBeginLoading() override;
    void theScaleEndLoading();
    void removeScaleLoading();
    ImageView* playMudictImageView() const override;

    // The home view's hint tap and music switch.
    void bleBeginConnecting(QObject* sender) override;
    void startPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) override;
    void stopPlayMusicImageViews_HomeMain_Version_2_5(QObject* sender) override;

    void motionBegan() override;
    void leftBtnClicked(QObject* sender) override;
    void swipeGtr();
    void gotoNextBtnClicked();

    // The cards; each has closed itself before it reports its button with
    // the state of its period switch.
    void showScaleSuccessView();
    void showScaleErrorView();
    void confirm_ScaleSuccessAlert(bool periodOn);
    void saveData_ScaleErrorAlert(bool periodOn);
    void rescale_ScaleErrorAlert();
    // Keeps the abnormal record; also its own repeat after a silent re-login.
    void reSaveTestData();

    // The home view in guest mode; null before the view is loaded.
    QWidget* getHomeMainView() const;
    QWidget* homeMainV() const { return getHomeMainView(); }
    NextStepView* nextStepView() const;
    QWidget* hint() const;
    QObject* soundHelper() const;
    const QString& getSelectedTestID() const { return selectedTestID; }
    const UserBodyTestInfoModel& getErrorTestModel() const { return errorTestModel; }
    bool getIsMenstruation() const { return isMenstruation; }

private:
    static BLEModel* bleModel();
    static GuestWeighingKit* guestWeighingKit();
    // The stored guest is a man: the cards leave out the period row.
    static bool guestIsAMan();
    // The guest's policy on the measuring road: user "0", the lighter bound,
    // the guest upload with the data entry's values, the result shown and
    // stored as the guest's; no error code of its own, and a lost upload
    // sends the scale nothing.
    ViewController* weighingScreen() const override;
    QString weighedUser() const override;
    double adultMinimumWeight() const override { return kAdultMinimumWeight; }
    QString uploadPath() const override;
    QVariantMap uploadParameters() const override;
    int statusOf(const QJsonObject& answer) const override;
    BLEModel* scaleLink() const override { return bleModel(); }
    void playPrompt(quint64 soundType) override;
    void showTheResult(const UserBodyTestInfoModel& record, const QJsonObject& data) override;
    void noResult() override;
    void showTheAbnormalResult(const QString& recordId, const UserBodyTestInfoModel& record) override;
    bool actOnError(int) override { return false; }
    bool failureSendsTheNullResult() const override { return false; }
    // The four values, the stored result and weight, the tile and the bar
    // after a record of the guest was kept.
    void showAndStore(const UserBodyTestInfoModel& record);
    void confirmWithPeriod(const QString& recordId);
    // Searches started later show over the main screen again.
    void restoreTheSearchBase();

    QString selectedTestID;
    UserBodyTestInfoModel errorTestModel;
    bool isMenstruation = false;
    std::unique_ptr<GuestWeighingHome> m_home;
    // Owned as a child; null without the measuring screens.
    ScaleMeasurementReceiver* m_road = nullptr;
    float m_vistorHeight = 0;
    qint32 m_vistorGender = 0;
    QString m_vistorBirthdate;
    bool m_searchBaseRestored = false;

protected:
    bool event(QEvent* event) override;
};
