#pragma once

#include "AppTestCase.h"
#include "StubBackend.h"
#include "UiTestCase.h"

#include <memory>

// Points the app at a fresh stub backend for as long as it lives, with the
// development key as the password key and the default request time-out.
class StubBackendScope {
public:
    StubBackendScope();
    ~StubBackendScope();
    StubBackend& backend() { return *m_backend; }

private:
    std::unique_ptr<StubBackend> m_backend;
};

// A fixture with the stub backend standing in for the real one.
template <typename Base>
class WithStubBackend : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        m_scope = std::make_unique<StubBackendScope>();
        ASSERT_NE(m_scope->backend().port(), 0);
    }
    void TearDown() override
    {
        m_scope.reset();
        Base::TearDown();
    }

    StubBackend& backend() { return m_scope->backend(); }

private:
    std::unique_ptr<StubBackendScope> m_scope;
};

using BackendTestCase = WithStubBackend<AppTestCase>;
// The same with the phone window on screen, manual time and instant animations.
using UiBackendTestCase = WithStubBackend<UiTestCase>;
