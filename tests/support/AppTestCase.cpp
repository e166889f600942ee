#include "AppTestCase.h"

#include "App/AppStartup.h"
#include "PublicClasses/State/AppDelegate.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/AppPaths.h"
#include "platform/Dialer.h"
#include "platform/PlatformClock.h"

AppTestCase::AppTestCase() = default;
AppTestCase::~AppTestCase() = default;

void AppTestCase::SetUp()
{
    m_root = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_root->isValid());
    AppPaths::setDataRoot(m_root->path());
    CoreDataManager::resetManager();
    Dialer::reset();
    m_delegate = std::make_unique<AppDelegate>();
    m_startup = std::make_unique<AppStartup>(m_delegate.get());
}

void AppTestCase::TearDown()
{
    CoreDataManager::resetManager();
    m_startup.reset();
    m_delegate.reset();
    PlatformClock::instance().setManual(false);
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
