/*
 * Checks the state shared across the app: the delegate accessors and the session singleton with
 * its empty starting values. It also checks the screen and scale-link registry, which reads
 * nullptr once a registered object is destroyed. Last comes the family selection file, named from
 * the login id in UserDefaults and keyed by the session's current login id.
 */
#include "App/AppDelegate.h"
#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/AppScreens.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "platform/UserDefaults.h"
#include "support/AppTestCase.h"

#include <memory>

using AppWideState = AppTestCase;

TEST_F(AppWideState, oneDelegateServesEveryReaderAndStartsEmpty)
{
    AppDelegate* delegate = AppDelegate::getInstance();
    EXPECT_EQ(delegate, appDelegate());
    EXPECT_EQ(AppDelegate::getAppDelegate(), delegate);

    EXPECT_TRUE(Session::instance()->token().isNull());
    EXPECT_TRUE(Session::instance()->currentID().isNull());
    EXPECT_TRUE(Session::instance()->currentLoginID().isNull());
    EXPECT_FALSE(Session::instance()->isHaveAdminister());
    EXPECT_FALSE(Session::instance()->isFamilyManager());
    EXPECT_EQ(AppScreens::blueManager(), nullptr);
    EXPECT_EQ(AppScreens::mainScreenAs<AllControlViewController>(), nullptr);
    EXPECT_TRUE(Session::instance()->selectedUserIdArr().isEmpty());

    // The selection list is changed in place through the accessor, and the next read sees the
    // change.
    Session::instance()->selectedUserIdArr().append(QStringLiteral("2048"));
    Session::instance()->setToken(QStringLiteral("0"));
    EXPECT_EQ(Session::instance()->selectedUserIdArr(), QStringList{QStringLiteral("2048")});
    EXPECT_EQ(Session::instance()->token(), QStringLiteral("0"));
}

TEST_F(AppWideState, aMainScreenOrScaleLinkThatIsGoneReadsAsNone)
{
    auto mainScreen = std::make_unique<AllControlViewController>();
    auto link = std::make_unique<BluetoothManager>();
    AppScreens::setMainScreen(mainScreen.get());
    AppScreens::setBlueManager(link.get());
    EXPECT_EQ(AppScreens::mainScreenAs<AllControlViewController>(), mainScreen.get());

    // Destroying the objects the registry was given must make its getters return nullptr.
    mainScreen.reset();
    link.reset();
    EXPECT_EQ(AppScreens::mainScreenAs<AllControlViewController>(), nullptr);
    EXPECT_EQ(AppScreens::blueManager(), nullptr);
}

TEST_F(AppWideState, theFamilyFileIsNamedByTheStoredLoginIdAndKeyedByTheCurrentOne)
{
    // The stored login id names the file; the key is the session's login id.
    UserDefaults::standard().setObject(QStringLiteral("7"), QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));
    Session::instance()->setCurrentLoginID(QStringLiteral("7"));
    Session::instance()->storeFamilySelection({QStringLiteral("12"), QStringLiteral("9")});
    // The file name is the fixed prefix followed by the stored login id, here "7".
    const auto dict = SaveFileManager::getDataDictionaryFromDocumentPath(QStringLiteral("USER_FAMILY_USERS_PATH7"));
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->value(QStringLiteral("7")).toStringList(), (QStringList{QStringLiteral("12"), QStringLiteral("9")}));
    EXPECT_EQ(Session::instance()->storedFamilySelection(), (QStringList{QStringLiteral("12"), QStringLiteral("9")}));

    // An empty selection is written too.
    Session::instance()->storeFamilySelection({});
    // Storing an empty selection still writes the login's key, so a cleared selection replaces the
    // earlier list.
    EXPECT_TRUE(SaveFileManager::getDataDictionaryFromDocumentPath(QStringLiteral("USER_FAMILY_USERS_PATH7"))->contains(QStringLiteral("7")));
    EXPECT_TRUE(Session::instance()->storedFamilySelection().isEmpty());

    // A file whose entry holds no list reads as empty.
    SaveFileManager::writeDictToLocalDocumentPath({{QStringLiteral("7"), QStringLiteral("12")}}, QStringLiteral("USER_FAMILY_USERS_PATH7"));
    EXPECT_TRUE(Session::instance()->storedFamilySelection().isEmpty());
}
