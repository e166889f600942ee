#pragma once

#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "PublicClasses/Screens/MainScreenPages.h"

#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>

class BodyTestLinesView;
class GuestWeighingKit;
class PrintAndShareMainViewDelegate;
class QWidget;
class ViewController;

// The screens of one folder that screens of another open. Each folder makes
// its own; the composition root installs them, so no folder includes another.
// Every maker returns a new screen, ready to push.

// What the profile page is opened with.
struct ProfilePageInput {
    // The whole answers of the first page (10 rows) of the measurement list
    // and of the girth list.
    QJsonObject dataDict;
    QJsonObject dataLineDict;
    QString titleName;
    QString userID;
    bool isSelfChangeInfo = false;
    bool isCloseFamily = false;
};

class AccountScreens {
public:
    virtual ~AccountScreens() = default;

    virtual ViewController* makeModifyPasswordViewController() = 0;
    virtual ViewController* makeCancelAccountViewController() = 0;
    virtual ViewController* makeMyFamiliesController() = 0;
    virtual ViewController* makeUserInfoDetailViewController(const ProfilePageInput& input) = 0;
    // Registration step 1; isNotLogin: a coach registers a new client.
    virtual ViewController* makeRegisterViewController(bool isNotLogin)
    {
        Q_UNUSED(isNotLogin);
        return nullptr;
    }
};

// The history chart of one body index (1 to 12).
struct IndexChartInput {
    QDateTime endDate; // invalid: now
    QString measureId;
    QString userID;
    int assetSelectType = 0;
};

// The girth trend chart of one girth (0 to 5).
struct GirthChartInput {
    QDateTime endDate; // invalid: now
    QString userID;
    int assetSelectType = 0;
};

class HistoryScreens {
public:
    virtual ~HistoryScreens() = default;

    // The history list; isLineTypeComing nonzero opens it on the girth list.
    virtual ViewController* makeUserTestHistoryViewController(const QString& userID, bool isSettingComing,
                                                              int isLineTypeComing) = 0;
    virtual ViewController* makeHistoryChartViewController(const IndexChartInput& input) = 0;
    virtual ViewController* makeHistoryLinesChartViewController(const GirthChartInput& input) = 0;
    virtual ViewController* makeHistoryDataViewController(bool isSelf) = 0;
    // The girth record view, in its parent, not yet placed.
    virtual BodyTestLinesView* makeBodyTestLinesMainView(QWidget* parent) = 0;
    // The girth entry for a user, starting from the latest record (an
    // object; anything else leaves the rows empty).
    virtual ViewController* makeBodyLinesInfoViewController(const QString& curSelfID, const QJsonValue& dataDict)
    {
        Q_UNUSED(curSelfID);
        Q_UNUSED(dataDict);
        return nullptr;
    }
};

// One stored record on the record screen.
struct RecordScreenInput {
    UserBodyTestInfoModel testModel; // a composition record
    QJsonObject testLinesDict;       // a girth record (one row of the girth list)
    bool isSelf = false;
    bool isTestLinesType = false;
    QString userID;
    bool isAllControllerCome = false;
};

class MeasureScreens {
public:
    virtual ~MeasureScreens() = default;

    virtual ViewController* makeHistoryBodyAssetViewController(const RecordScreenInput& input) = 0;
    // The body-assessment view of the assessment tab in `container`, with
    // nobody to tell its taps to; the caller places it.
    virtual std::unique_ptr<MainScreenAssessmentPage> makeBodyAssessmentView(QWidget* container)
    {
        Q_UNUSED(container);
        return nullptr;
    }
    // A weight-stage bar at `frame` in `parent`, drawn from a `shapingweight`
    // object (stages, measured weight, target), its target hidden on asking.
    virtual QWidget* makeStageBarView(QWidget* parent, const QRect& frame, const QJsonObject& shapingWeight,
                                      bool hiddenTheWeightObject)
    {
        Q_UNUSED(parent);
        Q_UNUSED(frame);
        Q_UNUSED(shapingWeight);
        Q_UNUSED(hiddenTheWeightObject);
        return nullptr;
    }
    // What the guest weighing screen is made of; null without it.
    virtual GuestWeighingKit* guestWeighingKit() { return nullptr; }
};

// What the trend page's share and print need of the page.
struct TrendShareInput {
    ViewController* page = nullptr;
    // What is printed and faded in behind the sheet.
    QWidget* mainView = nullptr;
    // The logged-in user's chart, else the viewed user's.
    bool isSelf = false;
    int selectType = 0;  // 0 week, 1 month, 2 quarter, 3 year
    int descripType = 0; // 0..11
    QDateTime weekEndDate;
    QDateTime monthEndData;
    QDateTime seasonEndDate;
    QDateTime yearEndDate;
};

class SocialScreens {
public:
    virtual ~SocialScreens() = default;

    virtual ViewController* makeWeightRememberViewController() = 0;
    virtual ViewController* makeAboutUsViewController() = 0;
    virtual ViewController* makeNotificationCenterViewController() = 0;
    virtual ViewController* makeHelpViewController() = 0;
    virtual ViewController* makeFeedBackViewController() = 0;
    // The service agreement (privacyType 1) or the privacy policy (0).
    virtual ViewController* makePrivacyProtocolViewController(int privacyType) = 0;
    // Uploads the push client id for the logged-in account.
    virtual void bindClientIDToUser() = 0;

    // The share-and-print sheet, a child of `parent` over the whole screen,
    // telling the delegate its taps; the opener tags and shows it.
    virtual QWidget* makePrintAndShareMainView(QWidget* parent, PrintAndShareMainViewDelegate* delegate)
    {
        Q_UNUSED(parent);
        Q_UNUSED(delegate);
        return nullptr;
    }
    // The print preview of a page image.
    virtual ViewController* makePrintViewController(const QImage& printImage)
    {
        Q_UNUSED(printImage);
        return nullptr;
    }
    // The trend page's share button: the sheet over the page, then its print
    // or the share of the chart shown.
    virtual void presentTrendPrintAndShareView(const TrendShareInput& input) { Q_UNUSED(input); }
};

// The coach's screens the main screen opens: the client workspace, the
// advisor verification, the page of another account's coach, and the
// client list after a verification.
class CoachScreens {
public:
    virtual ~CoachScreens() = default;

    virtual ViewController* makeCoashManageViewController() = 0;
    virtual ViewController* makeTarveloUserLoginViewController() = 0;
    virtual ViewController* makeUserManagerNewViewController(const UserInfoDetailModel& coach) = 0;
    // The new coach's client list, right after the verification.
    virtual ViewController* makeUserAccountManageViewController(const QList<UserInfoDetailModel>& userArr) = 0;
};

// Where the installed makers are found; each is null until installed.
class ScreenSeams {
public:
    static void setAccount(std::shared_ptr<AccountScreens> screens);
    static void setHistory(std::shared_ptr<HistoryScreens> screens);
    static void setMeasure(std::shared_ptr<MeasureScreens> screens);
    static void setSocial(std::shared_ptr<SocialScreens> screens);
    static void setCoach(std::shared_ptr<CoachScreens> screens);

    static AccountScreens* account();
    static HistoryScreens* history();
    static MeasureScreens* measure();
    static SocialScreens* social();
    static CoachScreens* coach();

    // Pushes a made screen, animated, on the navigation of `from`; a null
    // screen (no maker installed) is logged and nothing happens.
    static void push(ViewController* from, ViewController* screen, const char* what);
};
