#pragma once

#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>

class BodyTestLinesView;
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

    virtual ViewController* makeUserTestHistoryViewController(const QString& userID, bool isSettingComing) = 0;
    virtual ViewController* makeHistoryChartViewController(const IndexChartInput& input) = 0;
    virtual ViewController* makeHistoryLinesChartViewController(const GirthChartInput& input) = 0;
    virtual ViewController* makeHistoryDataViewController(bool isSelf) = 0;
    // The girth record view, in its parent, not yet placed.
    virtual BodyTestLinesView* makeBodyTestLinesMainView(QWidget* parent) = 0;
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
};

class SocialScreens {
public:
    virtual ~SocialScreens() = default;

    virtual ViewController* makeWeightRememberViewController() = 0;
    virtual ViewController* makeAboutUsViewController() = 0;
    virtual ViewController* makeNotificationCenterViewController() = 0;
    virtual ViewController* makeHelpViewController() = 0;
    virtual ViewController* makeFeedBackViewController() = 0;
    // Uploads the push client id for the logged-in account.
    virtual void bindClientIDToUser() = 0;
};

// The coach's screens the main screen opens: the client workspace, the
// advisor verification, and the page of another account's coach.
class CoachScreens {
public:
    virtual ~CoachScreens() = default;

    virtual ViewController* makeCoashManageViewController() = 0;
    virtual ViewController* makeTarveloUserLoginViewController() = 0;
    virtual ViewController* makeUserManagerNewViewController(const UserInfoDetailModel& coach) = 0;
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
