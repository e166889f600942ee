#include "PublicClasses/Bluetooth/BluetoothManager.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/State/AppDelegate.h"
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
