/*
 * Gives each test its own temporary data root and fresh app-wide objects. SetUp points AppPaths at
 * a new QTemporaryDir, resets the store, dialer, share kits and print state, then builds an
 * AppDelegate and an AppStartup over it. TearDown resets the store, destroys the startup before
 * the delegate, and returns PlatformClock to automatic time.
 */
#include "AppTestCase.h"

#include "App/AppDelegate.h"
#include "App/AppStartup.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/AppPaths.h"
#include "platform/Dialer.h"
#include "platform/PlatformClock.h"
#include "platform/DeviceInfo.h"
#include "platform/PrintController.h"
#include "platform/ShareKits.h"

AppTestCase::AppTestCase() = default;
AppTestCase::~AppTestCase() = default;

void AppTestCase::SetUp()
{
    m_root = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_root->isValid());
    // Set before anything is reset or built, so whatever those steps create starts with this
    // test's directory.
    AppPaths::setDataRoot(m_root->path());
    CoreDataManager::resetManager();
    Dialer::reset();
    resetShareAndPrint();
    m_delegate = std::make_unique<AppDelegate>();
    // AppStartup gets the delegate as a raw pointer, which is why TearDown destroys m_startup
    // before m_delegate.
    m_startup = std::make_unique<AppStartup>(m_delegate.get());
}

void AppTestCase::TearDown()
{
    CoreDataManager::resetManager();
    m_startup.reset();
    m_delegate.reset();
    resetShareAndPrint();
    // Runs even when the test never called useManualClock, so the next test always starts on
    // automatic time.
    PlatformClock::instance().setManual(false);
}

void AppTestCase::resetShareAndPrint()
{
    // The kits' windows and the print options must not outlive a test.
    WeChatKit::shared().reset();
    WeiboKit::shared().reset();
    PrintController::sharedPrintController().reset();
    DeviceInfo::resetUserInterfaceIdiom();
}

QString AppTestCase::dataRoot() const
{
    return m_root->path();
}

QString AppTestCase::documentsFile(const QString& name) const
{
    return AppPaths::documentsPath() + QLatin1Char('/') + name;
}

void AppTestCase::useManualClock()
{
    PlatformClock::instance().setManual(true);
}
