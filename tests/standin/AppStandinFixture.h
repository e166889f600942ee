#pragma once

#include "support/LaunchTestCase.h"

#include "StandinFixture.h"

#include "History/UserTestHistoryViewController.h"
#include "History/UserWeightHistoryMianView.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/Widgets/LoadingView.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/AlertView.h"
#include "platform/BleCentral.h"
#include "platform/SimulatedBle.h"
#include "platform/ViewTags.h"

#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

// The app launched, past its guide pages, against a stand-in in this
// process with the demo account seeded; what the stand-in prints is kept.
// A test adds to the stand-in in seed(), before the launch.
class AppStandinFixture : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        StandinBackend::Options options;
        options.console = [this](const QString& line) { m_console.append(line); };
        configure(options);
        m_standin = startDemoStandin(demoAccountProfile(), &m_demoId, options);
        ASSERT_NE(m_standin, nullptr);
        seed();
        if (HasFatalFailure())
            return;
        BackendSettings::setBaseURL(m_standin->baseURL());
        if (withSimulatedScale()) {
            BleCentral::setConfiguredKind(BleCentral::Kind::Simulated);
            SimulatedRadio::instance().reset();
        }
        setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        launch();
    }
    void TearDown() override
    {
        if (withSimulatedScale()) {
            SimulatedRadio::instance().reset();
            BleCentral::setConfiguredKind(std::nullopt);
        }
        m_standin.reset();
        LaunchTestCase::TearDown();
    }

    virtual ProfileUpdate demoAccountProfile() const { return demoProfile(); }
    virtual void configure(StandinBackend::Options& options) { Q_UNUSED(options); }
    virtual void seed() {}
    // The scale link on the simulated radio (its scales come from the test).
    virtual bool withSimulatedScale() const { return false; }

    static bool waitFor(std::function<bool()> condition) { return QTest::qWaitFor(condition, kAnswerWaitMs); }
    static bool waitForAlert(const QString& message)
    {
        return waitFor([&] { return alertMessages().contains(message); });
    }
    ViewController* top() const { return rootStack().isEmpty() ? nullptr : rootStack().last(); }
    // Logs in on the login screen, then waits until the main screen's start
    // requests are answered and its loading view is gone.
    void logInAs(const QString& phone, const QString& password = QString::fromLatin1(kDemoPassword))
    {
        logIn(phone, password);
        ASSERT_TRUE(waitFor([this] { return mainScreen() != nullptr; })) << alertMessages().join(u'|').toStdString();
        waitForAnswer();
        ASSERT_TRUE(waitFor([this] { return ViewTags::viewWithTag(mainScreen(), LoadingView::kTag) == nullptr; }));
        dismissAlerts();
    }
    // 设置 → 退出登录, confirmed, until the login screen shows.
    void logOut()
    {
        QTest::mouseClick(mainScreen()->getTabBar()->itemButton(3), Qt::LeftButton);
        QTest::mouseClick(mainScreen()->getSetingMainView()->logoutBtn, Qt::LeftButton);
        AlertView::lastAlert()->clickButtonAtIndex(0);
        ASSERT_TRUE(waitFor([this] { return loginScreen() != nullptr; }));
        dismissAlerts();
    }
    // 设置 → 测量记录: the list of the logged-in account's records.
    UserWeightHistoryMianView* openTheRecordList()
    {
        QTest::mouseClick(mainScreen()->getTabBar()->itemButton(3), Qt::LeftButton);
        QTest::mouseClick(mainScreen()->getSetingMainView()->testHistoryBtn, Qt::LeftButton);
        advance(1000);
        auto* history = qobject_cast<UserTestHistoryViewController*>(top());
        EXPECT_NE(history, nullptr);
        return history ? history->findChild<UserWeightHistoryMianView*>(QStringLiteral("mainView")) : nullptr;
    }

    std::unique_ptr<StandinBackend> m_standin;
    qint64 m_demoId = 0;
    QStringList m_console;
};
