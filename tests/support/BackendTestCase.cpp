#include "BackendTestCase.h"

#include "DevKeys.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Backend/RequestManager.h"

#include <QCoreApplication>
#include <QTest>

StubBackendScope::StubBackendScope()
    : m_backend(std::make_unique<StubBackend>())
{
    BackendSettings::setBaseURL(m_backend->baseURL());
    BackendSettings::setRsaPublicKeyPath(DevKeys::publicKeyPath());
}

StubBackendScope::~StubBackendScope()
{
    m_backend.reset();
    // Let the network thread see the closed connections before the process
    // can end; Qt leaves an aborted request's objects behind otherwise.
    QTest::qWait(50);
    // Finished requests delete themselves now, not in the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BackendSettings::setBaseURL(QString());
    BackendSettings::setRsaPublicKeyPath(QString());
    RequestManager::setTimeoutMs(RequestManager::kDefaultTimeoutMs);
}
