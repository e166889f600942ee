#include "AppTestCase.h"

#include "PublicClasses/AppDelegate.h"
#include "PublicClasses/CoreDataManager.h"
#include "platform/AppPaths.h"
#include "platform/PlatformClock.h"

AppTestCase::AppTestCase() = default;
AppTestCase::~AppTestCase() = default;

void AppTestCase::SetUp()
{
    m_root = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_root->isValid());
    AppPaths::setDataRoot(m_root->path());
    CoreDataManager::resetManager();
    m_delegate = std::make_unique<AppDelegate>();
}

void AppTestCase::TearDown()
{
    CoreDataManager::resetManager();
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
