/*
 * Gives measure tests an app launched already logged in as user 1024, with a second stored profile
 * 77, and helpers around it. SetUp seeds the defaults, keychain and data store before anything is
 * launched, so launchMain has to come after it. The path helpers and plan() build the request
 * paths and plan replies that a test scripts on the stub backend. clickTab and topScreen then
 * drive and read the main screen's tab bar and navigation stack.
 */
#pragma once

#include "support/LaunchTestCase.h"
#include "support/UiTestCase.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/AlertView.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/ViewTags.h"

#include <QJsonArray>
#include <QTest>

// The main screen of a remembered login (user 1024, token "0", the silent
// re-login's credentials stored) against the stub backend.
class PlanOnMainScreen : public LaunchTestCase {
protected:
    // Taking only path() from the app's own URL builders means the string matches the app's
    // requests whatever host the stub runs on.
    static QString planPath() { return NetworkURLManager::getBodyThinPlayDataURL().path(); }
    static QString profilePath() { return NetworkURLManager::getUserInfoURL().path(); }
    static QString savePath() { return NetworkURLManager::getSettingObjectWeightURL().path(); }
    static QString loginPath() { return QString::fromLatin1(BackendPath::User_LoginExt); }

    // The ranges 35, 41.6, 44.6 and 125 kg; a measured 52 and a target 39.6.
    static QJsonObject shapingWeight(const QJsonArray& ranges = exampleRanges())
    {
        // The measured 52 lies between the 44.6 and 125 bounds, and the target goes out as the
        // string "39.6" while the weight is a number.
        return {{QStringLiteral("ranges"), ranges},
                {QStringLiteral("weight"), 52},
                {QStringLiteral("weightcolor"), QStringLiteral("ff6666")},
                {QStringLiteral("weightgoal"), QStringLiteral("39.6")},
                {QStringLiteral("weightgoalcolor"), QStringLiteral("66b3ff")}};
    }
    static QJsonArray exampleRanges()
    {
        // The last bound, 125, has no colour member.
        return {QJsonObject{{QStringLiteral("value"), 35}, {QStringLiteral("color"), QStringLiteral("66b3ff")}},
                QJsonObject{{QStringLiteral("value"), 41.6}, {QStringLiteral("color"), QStringLiteral("93c952")}},
                QJsonObject{{QStringLiteral("value"), 44.6}, {QStringLiteral("color"), QStringLiteral("ff6666")}},
                QJsonObject{{QStringLiteral("value"), 125}}};
    }
    // A plan answer with these kcal members (none left out when undefined).
    static StubReply plan(const QJsonValue& intake, const QJsonValue& consume)
    {
        // Members are inserted one by one so that passing QJsonValue::Undefined leaves a member
        // out; a null value is still inserted. plan(1200, QJsonValue::Undefined) gives shapingkcal
        // {"kcalintake":1200}.
        QJsonObject kcal;
        if (!intake.isUndefined())
            kcal.insert(QStringLiteral("kcalintake"), intake);
        if (!consume.isUndefined())
            kcal.insert(QStringLiteral("kcalconsume"), consume);
        // Every plan reply carries status 0 and the same shapingWeight(), so a test varies only
        // the kcal part.
        return StubReply::envelope(
            0, QJsonObject{{QStringLiteral("shapingkcal"), kcal}, {QStringLiteral("shapingweight"), shapingWeight()}});
    }

    void SetUp() override
    {
        LaunchTestCase::SetUp();
        // User 1024 is the remembered login; its profile is stored below with start weight 70,
        // target 58.0 and cycle 12.
        rememberLogin(QStringLiteral("1024"));
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        setDefault(USER_LOGIN_TELNUMBER, QStringLiteral("13800000000"));
        // The password is put in the keychain already passed through Unity's RSA helper, not as
        // plain text.
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD), Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
        UserInfoDetailModel me;
        me.setUser_id(QStringLiteral("1024"));
        me.setUser_name(QStringLiteral("张三"));
        me.setUser_weightInit(QStringLiteral("70"));
        me.setUser_weightObject(QStringLiteral("58.0"));
        me.setUser_cycle(QStringLiteral("12"));
        CoreDataManager::manager()->addIntoDataSource(me);
        // The second profile has only an id and a name.
        UserInfoDetailModel other;
        other.setUser_id(QStringLiteral("77"));
        other.setUser_name(QStringLiteral("李四"));
        CoreDataManager::manager()->addIntoDataSource(other);
    }

    void launchMain()
    {
        launch();
        // ASSERT in a void helper only returns from this helper, so a caller keeps running unless
        // it checks for a fatal failure.
        ASSERT_NE(mainScreen(), nullptr);
    }

    void clickTab(int index)
    {
        // The click is not followed by event processing.
        QTest::mouseClick(child<MyCustomTabBar>(mainScreen(), QStringLiteral("tabBar"))->itemButton(index), Qt::LeftButton);
    }

    ViewController* topScreen() const
    {
        // This is the main screen itself when nothing has been pushed over it.
        return mainScreen()->navigationController()->topViewController();
    }
};
