#include "BackendTestCase.h"

#include "DevKeys.h"
#include "PublicClasses/BackendSettings.h"
#include "PublicClasses/RequestManager.h"

#include <QCoreApplication>

void BackendTestCase::SetUp()
{
    AppTestCase::SetUp();
    m_backend = std::make_unique<StubBackend>();
    ASSERT_NE(m_backend->port(), 0);
    BackendSettings::setBaseURL(m_backend->baseURL());
    BackendSettings::setRsaPublicKeyPath(DevKeys::publicKeyPath());
}

void BackendTestCase::TearDown()
{
    m_backend.reset();
    // Let finished requests delete themselves before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BackendSettings::setBaseURL(QString());
    BackendSettings::setRsaPublicKeyPath(QString());
    RequestManager::setTimeoutMs(RequestManager::kDefaultTimeoutMs);
    AppTestCase::TearDown();
}
