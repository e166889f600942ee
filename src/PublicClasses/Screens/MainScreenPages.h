#pragma once

#include "PublicClasses/Bluetooth/ScaleWeighingScreen.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

class MainScreenHost;
class MainScreenParts;
class ScrollView;
class QWidget;

// What the main screen tells every part it holds (its pages and the
// features' entries): its own life cycle.
class MainScreenPart {
public:
    virtual ~MainScreenPart() = default;
    // Once, when the main screen has built its tab bar and pages.
    virtual void screenDidLoad() {}
    virtual void screenWillAppear() {}
    virtual void screenDidAppear() {}
    virtual void screenWillDisappear() {}
    virtual void screenDidDisappear() {}
};

// A tab page as the main screen hosts it: its content and which tab is in
// front. The main screen knows its pages by this alone.
class MainScreenPage : public MainScreenPart {
public:
    // The page's content (below its bar, when the page has one).
    virtual QWidget* view() const = 0;
    // Its tab was chosen and the page came to the front.
    virtual void shown() {}
    // Its tab was tapped while the page was in front already.
    virtual void shownAgain() {}
    // Another tab was chosen, whether or not this page was in front.
    virtual void hidden() {}
    // A shake while the page is in front.
    virtual void motionBegan() {}
    // The no-network view over the page asks to load it again.
    virtual void reloadContent() {}
};

// The home page (home and measuring) as the other features reach it. It is
// the main screen as the scale link sees it: it weighs, and says whether the
// scale is answered now.
class MainScreenHomePage : public MainScreenPage, public ScaleMainScreen {
public:
    // Guest weighing answers the scale while its own screen is in front.
    virtual void setCanScale(qint32 value) = 0;
    // Non-zero: the home pager and the assessment page are reloaded when the
    // main screen is next shown.
    virtual void setNeedRefreshTheHomeView(qint32 value) = 0;
    virtual qint32 getNeedRefreshTheHomeView() const = 0;
    virtual void refeshTheScrollViewShow() = 0;
    virtual void setRealCurrentPage(int page) = 0;
    virtual void stopPlayMusicImageViews() = 0;
    // The scale hint: hidden while a scale is linked, the shake prompt otherwise.
    virtual void refreshTheScaleHint() = 0;
    // The four values on the home view: a result's, or "0" without one.
    virtual void refreshTheViewAccordingModel(const UserBodyTestInfoModel& model) = 0;
    virtual void refreshTheViewInit() = 0;
    // The viewed user is no longer a client or family member of this account.
    virtual void deleteNotUnderUser(const QString& userId) = 0;
};

// The health-assessment page as the features reach it: the measuring
// entries ask the backend for the latest result and hand the page what to show.
class MainScreenAssessmentPage : public MainScreenPage {
public:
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

// The shaping-plan page as the features reach it.
class MainScreenPlanPage : public MainScreenPage {
public:
    // The plan again (after the goal changed).
    virtual void refeshTheThinData() = 0;
    // The set-goal button (left out of the printed page).
    virtual QWidget* setObjWeightBtn() const { return nullptr; }
};

// What the measuring screens answer on the main screen besides their pages:
// the latest result, the index and girth charts and the weight-goal editor.
class MainScreenMeasureEntries : public MainScreenPart {
public:
    virtual void refreshTheBodyAssessmentView() = 0;
    virtual void refreshLocalData() = 0;
    // The history chart of item `index` (1..12) for the viewed person.
    virtual void openTheIndexChart(int index) = 0;
    virtual void gotoTheMoreMeasureHistory() = 0;
    // The viewed user's profile fetched, then the goal editor.
    virtual void setWeightReduceObjcet() = 0;
    virtual void setFinalWeightNew() = 0;
    virtual void openTheWeightEditor(bool markHome) = 0;
};

// The account screens' entries: a profile page, and the family group's loads.
class MainScreenAccountEntries : public MainScreenPart {
public:
    virtual void changeTheUserInfo() = 0;
    virtual void getTwoItemsUserTestData(bool isSelf) = 0;
    virtual void getFamilyDataUseLoading() = 0;
    virtual void reloadFamily() = 0;
    virtual void deleteFamilyUser(const QList<UserInfoDetailModel>& members) = 0;
};

// The coach's entries: the settings row, the home view's coach entry, and
// the client list fetched once after a verification.
class MainScreenCoachEntries : public MainScreenPart {
public:
    virtual void managerTheUser() = 0;
    virtual void gotoTheAddNewWaistLinesData() = 0;
    virtual void fetchTheClientList() = 0;
    virtual void openTheClientList(const QList<UserInfoDetailModel>& users) = 0;
    // Non-zero: the client list is fetched and opened on the main screen's next appearance.
    virtual void setIsGotoTheUserManagerController(qint32 value) = 0;
    virtual qint32 isGotoTheUserManagerController() const = 0;
};

// The social screens' entries: the weekly reminder of the settings page and
// the share sheet of the home, assessment and plan pages.
class MainScreenSocialEntries : public MainScreenPart {
public:
    virtual void refreshTheSettingView() = 0;
    virtual void newRefreshRemindSettingView() = 0;
    virtual void weightRemindSwitchBtnClicked(bool on) = 0;
    virtual void presentPrintAndShareView() = 0;
    virtual void printBtnClicked() = 0;
    virtual void shareVersion_2_5() = 0;
    virtual QString getSharedPrintURL() const = 0;
};

// Makes the main screen's pages that other screens own (home, health
// assessment, shaping plan) and each feature's entries, one of each per
// main screen; a missing maker leaves its page or entries out. The
// composition root hands one in.
class MainScreenPages {
public:
    virtual ~MainScreenPages() = default;

    virtual std::unique_ptr<MainScreenMeasureEntries> makeMeasureEntries(MainScreenHost*, MainScreenParts&) { return nullptr; }
    virtual std::unique_ptr<MainScreenAccountEntries> makeAccountEntries(MainScreenHost*, MainScreenParts&) { return nullptr; }
    virtual std::unique_ptr<MainScreenCoachEntries> makeCoachEntries(MainScreenHost*, MainScreenParts&) { return nullptr; }
    virtual std::unique_ptr<MainScreenSocialEntries> makeSocialEntries(MainScreenHost*, MainScreenParts&) { return nullptr; }

    virtual std::unique_ptr<MainScreenHomePage> makeHomePage(MainScreenHost* host, MainScreenParts& parts) = 0;
    // The content below the page's bar, inside the given container.
    virtual std::unique_ptr<MainScreenAssessmentPage> makeAssessmentPage(MainScreenHost* host,
                                                                         QWidget* container, MainScreenParts& parts) = 0;
    virtual std::unique_ptr<MainScreenPlanPage> makePlanPage(MainScreenHost* host, QWidget* container,
                                                             MainScreenParts& parts) = 0;
};
