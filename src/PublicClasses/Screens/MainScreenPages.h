#pragma once

#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

class AllControlViewController;
class Notification;
class ScaleMeasurementReceiver;
class QPushButton;
class ScrollView;
class QString;
class QWidget;
class ViewController;

// The home page (home and measuring) as the main screen sees it. The
// measuring screens make it; the main screen hosts it and tells it what
// happened, so the main screen needs none of their classes.
class MainScreenHomePage {
public:
    virtual ~MainScreenHomePage() = default;

    // The page itself, a child of the main screen's view.
    virtual QWidget* view() const = 0;
    virtual QPushButton* getAddUserBtn() const = 0;
    virtual QWidget* waistLinesImagV() const = 0;
    // Where the first-use overlay points at the voice switch.
    virtual QWidget* getMusicImageView() const = 0;
    // The home view's small sub-menu.
    virtual QWidget* subSelectedView() const = 0;
    virtual QList<UserInfoDetailModel>& personDetailInfoArr() = 0;
    virtual void refeshTheScrollViewShow() = 0;
    virtual void setRealCurrentPage(int page) = 0;
    virtual void stopPlayMusicImageViews() = 0;
    // The scale hint in the hint area: hidden while a scale is linked, the
    // shake prompt otherwise.
    virtual void refreshTheScaleHint(bool scaleLinked) = 0;
    // The weighing voice prompts: the prompt to play, playing it (only while
    // the music icon animates) and stopping them all.
    virtual void setSound_type(quint64 type) = 0;
    virtual void playSound() = 0;
    virtual void stopSound() = 0;
    // The scale hint shown with a view type (0 connecting, 2 shake prompt).
    virtual void showTheScaleHint(uint viewType) = 0;
    // After a profile or goal change: the current user's stored result and
    // profile into the pager and, once it exists, the assessment page.
    virtual void refeshTheHomeViewData() = 0;
    // The four values on the home view: a result's, or "0" without one.
    virtual void refreshTheViewAccordingModel(const UserBodyTestInfoModel& model) = 0;
    virtual void refreshTheViewInit() = 0;

    // The scale link's notifications while the home page may weigh.
    virtual void ljsbcg(const Notification& notification) = 0;
    virtual void ljsbsb(const Notification* notification) = 0;
    virtual void cancleSearchConnectBlueTooth() = 0;
    // Takes the measurements while the main screen listens for them.
    virtual ScaleMeasurementReceiver* measurementReceiver() = 0;
    // The weighing overlay over the main screen, once the scale's profile
    // request has been answered: earlier result cards fade and the weighing
    // prompt plays. Ended by a measurement, a lost link or its time limit.
    virtual void theScaleBeginLoading() = 0;
    virtual void endTheScaleLoading() = 0;

    // The measuring road: the clean-up for a user who is no longer a client
    // or family member of this account, and the two result cards.
    virtual void deleteNotUnderUser(const QString& userId) = 0;
    virtual void showScaleSuccessView() = 0;
    virtual void showScaleErrorView() = 0;
};

// The health-assessment page as the main screen sees it: the main screen
// asks the backend for the latest result and hands the page what to show.
class MainScreenAssessmentPage {
public:
    virtual ~MainScreenAssessmentPage() = default;

    // The content below the page's bar (bodyAssessmentMainV).
    virtual QWidget* view() const = 0;
    // The user strip: the name, and the head image's thumbnail (the
    // placeholder while it loads, and for a missing or short URL).
    virtual void showTheUser(const QString& name, const QString& headImage) = 0;
    // A result, with its date in the strip.
    virtual void showTheResult(const UserBodyTestInfoModel& result) = 0;
    // The empty state: no result.
    virtual void showNoResult() = 0;
    // The scroll view holding the page's content (printed whole).
    virtual ScrollView* getMyScrollView() const { return nullptr; }
};

// The shaping-plan page as the main screen sees it: the main screen asks the
// backend for the plan and hands the page what to show.
class MainScreenPlanPage {
public:
    virtual ~MainScreenPlanPage() = default;

    // The content below the page's bar (bodyThinPlanMainV).
    virtual QWidget* view() const = 0;
    virtual void setEnergyTexts(const QString& feedIn, const QString& sportOut) = 0;
    // Replaces the page's stage bar with one drawn from the plan's `shapingweight`.
    virtual void refreshTheBodyThinPlanView(const QJsonObject& shapingWeight) = 0;
    // The set-goal button (left out of the printed page).
    virtual QWidget* setObjWeightBtn() const { return nullptr; }
};

// What the measuring screens answer for the main screen besides their
// pages: the latest result, the plan's figures, the index and girth charts
// and the weight-goal editor.
class MainScreenMeasureEntries {
public:
    virtual ~MainScreenMeasureEntries() = default;
    virtual void refreshTheBodyAssessmentView() = 0;
    virtual void refreshLocalData() = 0;
    virtual void refeshTheThinData() = 0;
    // The history chart of item `index` (1..12) for the viewed person.
    virtual void openTheIndexChart(int index) = 0;
    virtual void gotoTheMoreMeasureHistory() = 0;
    // The viewed user's profile fetched, then the goal editor.
    virtual void setWeightReduceObjcet() = 0;
    virtual void setFinalWeightNew() = 0;
    virtual void openTheWeightEditor(bool markHome) = 0;
};

// The account screens' entries: a profile page, and the family group's loads.
class MainScreenAccountEntries {
public:
    virtual ~MainScreenAccountEntries() = default;
    virtual void changeTheUserInfo() = 0;
    virtual void getTwoItemsUserTestData(bool isSelf) = 0;
    virtual void getFamilyDataUseLoading() = 0;
    virtual void reloadFamily() = 0;
    virtual void deleteFamilyUser(const QList<UserInfoDetailModel>& members) = 0;
};

// The coach's entries: the settings row, the home view's coach entry, and
// the client list fetched once after a verification.
class MainScreenCoachEntries {
public:
    virtual ~MainScreenCoachEntries() = default;
    virtual void managerTheUser() = 0;
    virtual void gotoTheAddNewWaistLinesData() = 0;
    virtual void fetchTheClientList() = 0;
    virtual void openTheClientList(const QList<UserInfoDetailModel>& users) = 0;
};

// The social screens' entries: the weekly reminder of the settings page and
// the share sheet of the home, assessment and plan pages.
class MainScreenSocialEntries {
public:
    virtual ~MainScreenSocialEntries() = default;
    virtual void refreshTheSettingView() = 0;
    virtual void newRefreshRemindSettingView() = 0;
    virtual void weightRemindSwitchBtnClicked(bool on) = 0;
    virtual void presentPrintAndShareView() = 0;
    virtual void printBtnClicked() = 0;
    virtual void shareVersion_2_5() = 0;
    virtual QString getSharedPrintURL() const = 0;
};

// Makes the main screen's pages that other screens own (home, health
// assessment, shaping plan) and each feature's entries, one per main
// screen; a missing maker leaves its page or entries out. The composition
// root hands one in.
class MainScreenPages {
public:
    virtual ~MainScreenPages() = default;

    virtual std::unique_ptr<MainScreenMeasureEntries> makeMeasureEntries(AllControlViewController*) { return nullptr; }
    virtual std::unique_ptr<MainScreenAccountEntries> makeAccountEntries(AllControlViewController*) { return nullptr; }
    virtual std::unique_ptr<MainScreenCoachEntries> makeCoachEntries(AllControlViewController*) { return nullptr; }
    virtual std::unique_ptr<MainScreenSocialEntries> makeSocialEntries(AllControlViewController*) { return nullptr; }

    virtual std::unique_ptr<MainScreenHomePage> makeHomePage(AllControlViewController* host) = 0;
    // The content below the page's bar, inside the given container.
    virtual std::unique_ptr<MainScreenAssessmentPage> makeAssessmentPage(AllControlViewController* host,
                                                                         QWidget* container) = 0;
    virtual std::unique_ptr<MainScreenPlanPage> makePlanPage(AllControlViewController* host, QWidget* container) = 0;
};
