#include "support/LaunchTestCase.h"

#include "StandinFixture.h"

#include "Account/LoginViewController.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/SetingMainView.h"
#include "PublicClasses/State/AppDelegate.h"
#include "PublicClasses/State/PublicConstants.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/MyCustomTabBar.h"
#include "platform/AlertView.h"

#include <QPushButton>
#include <QTest>

// The app as a person uses it, against the local stand-in backend in this
// process: the demo account logs in on the real login screen and logs out.
class AppAgainstStandin : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        ProfileUpdate profile;
        profile.userName = QStringLiteral("演示用户");
        profile.birthDate = QDate(1990, 1, 20);
        profile.gender = 2;
        profile.height = 163;
        m_standin = startDemoStandin(profile, &m_demoId);
        ASSERT_NE(m_standin, nullptr);
        BackendSettings::setBaseURL(m_standin->baseURL());
        setDefault(USER_FIRST_USING_APP, QStringLiteral("1"));
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        launch();
    }
    void TearDown() override
    {
        m_standin.reset();
        LaunchTestCase::TearDown();
    }

    std::unique_ptr<StandinBackend> m_standin;
    qint64 m_demoId = 0;
};

TEST_F(AppAgainstStandin, theDemoAccountLogsInAndOutThroughTheScreens)
{
    ASSERT_NE(loginScreen(), nullptr);
    logIn(QString::fromLatin1(kDemoPhone), QStringLiteral("wrong-password"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !alertMessages().isEmpty(); }, kAnswerWaitMs));
    EXPECT_EQ(mainScreen(), nullptr);
    dismissAlerts();

    logIn(QString::fromLatin1(kDemoPhone), QString::fromLatin1(kDemoPassword));
    ASSERT_TRUE(QTest::qWaitFor([this] { return mainScreen() != nullptr; }, kAnswerWaitMs)) << alertMessages().join(u'|').toStdString();
    const QString id = QString::number(m_demoId);
    EXPECT_EQ(appDelegate()->currentLoginID(), id);
    EXPECT_FALSE(appDelegate()->token().isEmpty());
    const auto profile = CoreDataManager::manager()->queryUserDetailModel(id);
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->user_name(), QStringLiteral("演示用户"));
    EXPECT_EQ(profile->user_gender(), QStringLiteral("2"));

    QTest::mouseClick(mainScreen()->getTabBar()->itemButton(3), Qt::LeftButton);
    QTest::mouseClick(mainScreen()->getSetingMainView()->logoutBtn, Qt::LeftButton);
    ASSERT_NE(AlertView::lastAlert(), nullptr);
    AlertView::lastAlert()->clickButtonAtIndex(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return loginScreen() != nullptr; }, kAnswerWaitMs));
    EXPECT_EQ(defaultsValue(APP_LOGIN_USER_CURRENT_LOGIN_ID), QStringLiteral("0"));
}
