#pragma once

#include "AppTestCase.h"
#include "StubBackend.h"

#include <memory>

// AppTestCase with the stub backend standing in for the real one: every
// endpoint URL points at it, and the password key is the development key.
class BackendTestCase : public AppTestCase {
protected:
    void SetUp() override;
    void TearDown() override;

    StubBackend& backend() { return *m_backend; }

private:
    std::unique_ptr<StubBackend> m_backend;
};
