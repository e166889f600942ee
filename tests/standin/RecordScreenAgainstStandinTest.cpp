// The record screen's way to the profile page against the local stand-in.
#include "support/DevKeys.h"
#include "support/LaunchTestCase.h"
#include "support/RecordingScreens.h"

#include "StandinFixture.h"

#include "Measure/HistoryBodyAssetViewController.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"

#include <QTest>

// A remembered login of the demo account: its token "0" is refused at
// first, so the chain also goes through the silent re-login.
class RecordScreenAgainstStandin : public LaunchTestCase {
protected:
    void SetUp() override
    {
        LaunchTestCase::SetUp();
        // startDemoStandin fills m_demoId, which the remembered login and the test's expected
        // userID both use.
        m_standin = startDemoStandin(demoProfile(), &m_demoId);
        ASSERT_NE(m_standin, nullptr);
        BackendSettings::setBaseURL(m_standin->baseURL());
        BackendSettings::setRsaPublicKeyPath(DevKeys::publicKeyPath());
        rememberLogin(QString::number(m_demoId));
        setDefault(USER_FIRST_USING_APP_MASK, QStringLiteral("12"));
        setDefault(USER_LOGIN_TELNUMBER, QString::fromLatin1(kDemoPhone));
        // The demo password is stored RSA-encrypted in the keychain, which is where the silent
        // re-login takes it from.
        Keychain::setItem(QString::fromLatin1(USER_LOGIN_PASSWORD),
                          Unity::encrypt_rsa_stringNSString(QString::fromLatin1(kDemoPassword)));
        launch();
        ASSERT_NE(mainScreen(), nullptr);
        // With the recording screens installed, an opened profile page lands in m_pages->opened,
        // which the test reads, after launch has already run.
        ScreenSeams::setAccount(m_pages);
    }
    void TearDown() override
    {
        m_standin.reset();
        LaunchTestCase::TearDown();
    }

    std::unique_ptr<StandinBackend> m_standin;
    qint64 m_demoId = 0;
    std::shared_ptr<RecordingAccountScreens> m_pages = std::make_shared<RecordingAccountScreens>();
};

TEST_F(RecordScreenAgainstStandin, theLatestGirthRecordsCardOpensTheDemoAccountsProfilePage)
{
    const QString id = QString::number(m_demoId);
    RecordScreenInput input;
    input.isTestLinesType = true;
    input.isAllControllerCome = true;
    input.isSelf = true;
    input.userID = id;
    auto* screen = qobject_cast<HistoryBodyAssetViewController*>(ScreenSeams::measure()->makeHistoryBodyAssetViewController(input));
    ASSERT_NE(screen, nullptr);
    // The screen is pushed without animation and events are processed once, so its widgets exist
    // before the click.
    mainScreen()->navigationController()->pushViewController(screen, false);
    QCoreApplication::processEvents();

    QTest::mouseClick(child<QWidget>(screen, QStringLiteral("userCard")), Qt::LeftButton);
    // If no page opens in time, the app's alert texts joined with '|' become the failure message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pages->opened.isEmpty(); }, kAnswerWaitMs))
        << alertMessages().join(u'|').toStdString();
    const ProfilePageInput& page = m_pages->opened.first();
    EXPECT_EQ(page.userID, id);
    EXPECT_EQ(page.titleName, demoProfile().userName);
    EXPECT_EQ(page.dataDict.value(QStringLiteral("status")).toInt(-1), 0);
    EXPECT_TRUE(page.dataDict.value(QStringLiteral("data")).toObject().value(QStringLiteral("items")).isArray());
    // The demo account has no line records, so the page gets an empty items array.
    EXPECT_EQ(page.dataLineDict.value(QStringLiteral("data")).toObject().value(QStringLiteral("items")).toArray(),
              QJsonArray());
    // The token is no longer "0", which shows that the refusal led to a re-login that stored a new
    // token.
    EXPECT_NE(Session::instance()->token(), QStringLiteral("0"));
    EXPECT_EQ(mainScreen()->navigationController()->topViewController()->objectName(), QStringLiteral("profilePage"));
    EXPECT_TRUE(alertMessages().isEmpty());
}
