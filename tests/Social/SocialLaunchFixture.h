#pragma once

#include "support/LaunchTestCase.h"

#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"

// The launched app of account 1024 ("张三", not a coach) past its first-use
// overlay, with the stored credentials of the silent re-login.
class SocialLaunchFixture : public LaunchTestCase {
protected:
    static inline const QString kMe = QStringLiteral("1024");

    void SetUp() override
    {
        LaunchTestCase::SetUp();
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        UserInfoDetailModel me;
        me.setUser_id(kMe);
        me.setUser_name(QStringLiteral("张三"));
        me.setUser_userType(QStringLiteral("0"));
        CoreDataManager::manager()->addIntoDataSource(me);
        UserDefaults::standard().setObject(QStringLiteral("13800000000"), QString::fromLatin1(USER_LOGIN_TELNUMBER));
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD),
                          Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123")));
    }
};
