#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/AppDelegate.h"
#include "PublicClasses/State/PublicConstants.h"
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

    EXPECT_TRUE(delegate->token().isNull());
    EXPECT_TRUE(delegate->currentID().isNull());
    EXPECT_TRUE(delegate->currentLoginID().isNull());
    EXPECT_FALSE(delegate->isHaveAdminister());
    EXPECT_FALSE(delegate->isFamilyManager());
    EXPECT_EQ(delegate->blueManager(), nullptr);
    EXPECT_EQ(delegate->allControlViewController(), nullptr);
    EXPECT_TRUE(delegate->selectedUserIdArr().isEmpty());

    delegate->selectedUserIdArr().append(QStringLiteral("2048"));
    delegate->setToken(QStringLiteral("0"));
    EXPECT_EQ(AppDelegate::getInstance()->selectedUserIdArr(), QStringList{QStringLiteral("2048")});
    EXPECT_EQ(AppDelegate::getInstance()->token(), QStringLiteral("0"));
}

TEST_F(AppWideState, aMainScreenOrScaleLinkThatIsGoneReadsAsNone)
{
    auto mainScreen = std::make_unique<AllControlViewController>();
    auto link = std::make_unique<BluetoothManager>();
    appDelegate()->setAllControlViewController(mainScreen.get());
    appDelegate()->setBlueManager(link.get());
    EXPECT_EQ(appDelegate()->allControlViewController(), mainScreen.get());

    mainScreen.reset();
    link.reset();
    EXPECT_EQ(appDelegate()->allControlViewController(), nullptr);
    EXPECT_EQ(appDelegate()->blueManager(), nullptr);
}

TEST_F(AppWideState, theFamilyFileIsNamedByTheStoredLoginIdAndKeyedByTheCurrentOne)
{
    // The stored login id names the file; the key is the session's login id.
    UserDefaults::standard().setObject(QStringLiteral("7"), QString::fromLatin1(APP_LOGIN_USER_CURRENT_LOGIN_ID));
    appDelegate()->setCurrentLoginID(QStringLiteral("7"));
    appDelegate()->storeFamilySelection({QStringLiteral("12"), QStringLiteral("9")});
    const auto dict = SaveFileManager::getDataDictionaryFromDocumentPath(QStringLiteral("USER_FAMILY_USERS_PATH7"));
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->value(QStringLiteral("7")).toStringList(), (QStringList{QStringLiteral("12"), QStringLiteral("9")}));
    EXPECT_EQ(appDelegate()->storedFamilySelection(), (QStringList{QStringLiteral("12"), QStringLiteral("9")}));

    // An empty selection is written too.
    appDelegate()->storeFamilySelection({});
    EXPECT_TRUE(SaveFileManager::getDataDictionaryFromDocumentPath(QStringLiteral("USER_FAMILY_USERS_PATH7"))->contains(QStringLiteral("7")));
    EXPECT_TRUE(appDelegate()->storedFamilySelection().isEmpty());

    // A file whose entry holds no list reads as empty.
    SaveFileManager::writeDictToLocalDocumentPath({{QStringLiteral("7"), QStringLiteral("12")}}, QStringLiteral("USER_FAMILY_USERS_PATH7"));
    EXPECT_TRUE(appDelegate()->storedFamilySelection().isEmpty());
}
