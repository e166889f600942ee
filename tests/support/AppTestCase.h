#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class AppDelegate;

// Base fixture: every test gets a fresh data root (Documents, user defaults,
// keychain), a fresh store connection and a fresh app-wide state.
class AppTestCase : public ::testing::Test {
protected:
    AppTestCase();
    ~AppTestCase() override;
    void SetUp() override;
    void TearDown() override;

    QString dataRoot() const;
    QString documentsFile(const QString& name) const;
    AppDelegate* appDelegate() const { return m_delegate.get(); }

    // Time stands still until the test advances it.
    void useManualClock();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<AppDelegate> m_delegate;
};
