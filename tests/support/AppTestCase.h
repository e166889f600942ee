#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class AppDelegate;
class AppStartup;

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
    // The composition root over it, as the app makes it.
    AppStartup* appStartup() const { return m_startup.get(); }

    // Time stands still until the test advances it.
    void useManualClock();
    // The share kits, the print controller and the device idiom as in a fresh process.
    static void resetShareAndPrint();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<AppStartup> m_startup;
};
