#include "support/DevKeys.h"

#include <gtest/gtest.h>

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Widgets/Unity.h"

#include <QFile>

namespace {

struct UrlCase {
    const char* url;
    bool accepted;
};

TEST(BackendSettings, httpIsAcceptedOnlyForThisMachine)
{
    const UrlCase cases[] = {
        {"https://backend.example.com", true},
        {"https://backend.example.com:8443/api", true},
        {"HTTPS://Backend.Example.com", true},
        {"https://203.0.113.7", true},
        {"http://127.0.0.1:8090", true},
        {"http://127.8.9.10", true},
        {"http://[::1]:8090", true},
        {"http://localhost:8090", true},
        {"http://LOCALHOST", true},
        {"http://user:secret@127.0.0.1:8090", true},
        {"http://backend.example.com", false},
        {"http://203.0.113.7:8090", false},
        {"http://0.0.0.0:8090", false},
        {"http://[::]:8090", false},
        {"http://127.0.0.1.example.com", false},
        {"http://localhost.example.com", false},
        {"http://127.0.0.1@backend.example.com", false},
        {"http://backend.example.com#@127.0.0.1", false},
        {"http://128.0.0.1", false},
        {"ftp://127.0.0.1", false},
        {"127.0.0.1:8090", false},
        {"//backend.example.com", false},
        {"https://", false},
        {"http:///User/LoginExt", false},
        {"", false},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        const QString problem = BackendSettings::baseURLProblem(QString::fromUtf8(c.url));
        EXPECT_EQ(problem.isEmpty(), c.accepted) << problem.toStdString();
    }
}

TEST(BackendSettings, theRefusalNamesTheUrlWithoutItsPassword)
{
    const QString problem = BackendSettings::baseURLProblem(QStringLiteral("http://user:secret@backend.example.com:80"));
    EXPECT_TRUE(problem.contains(QStringLiteral("backend.example.com"))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("https"))) << problem.toStdString();
    EXPECT_FALSE(problem.contains(QStringLiteral("secret"))) << problem.toStdString();
}

TEST(BackendSettings, aRefusedUrlGivesNoEndpointToSendTo)
{
    BackendSettings::setBaseURL(QStringLiteral("http://backend.example.com"));
    EXPECT_FALSE(BackendSettings::baseURLProblem().isEmpty());
    EXPECT_TRUE(BackendSettings::baseURL().isEmpty());
    const QUrl login(BackendPath::urlString(BackendPath::User_LoginExt));
    EXPECT_TRUE(login.scheme().isEmpty());
    EXPECT_TRUE(login.host().isEmpty());

    qputenv(BackendSettings::kBaseURLVariable, "http://backend.example.com");
    BackendSettings::setBaseURL(QString());
    EXPECT_FALSE(BackendSettings::baseURLProblem().isEmpty());
    EXPECT_TRUE(BackendSettings::baseURL().isEmpty());
    qunsetenv(BackendSettings::kBaseURLVariable);
    // The build setting (https) is in effect again.
    EXPECT_TRUE(BackendSettings::baseURLProblem().isEmpty());
}

TEST(BackendSettings, theBuiltInKeyTravelsInsideTheApp)
{
    BackendSettings::setRsaPublicKeyPath(QString());
    EXPECT_EQ(BackendSettings::rsaPublicKeyPath(), QLatin1String(BackendSettings::kBuiltInPublicKey));
    QFile builtIn(BackendSettings::rsaPublicKeyPath());
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    // Built with the default setting: the development key, whose private half the tests hold.
    QFile development(DevKeys::publicKeyPath());
    ASSERT_TRUE(development.open(QIODevice::ReadOnly));
    ASSERT_EQ(builtIn.readAll(), development.readAll());
    EXPECT_EQ(DevKeys::decrypt(Unity::encrypt_rsa_stringNSString(QStringLiteral("abc123"))), QByteArray("abc123"));
}

} // namespace
