#include "support/BackendTestCase.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/BackendSettings.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/RequestManager.h"

#include <QTest>

namespace {

struct Endpoint {
    QUrl (*url)();
    const char* path;
};

// Paths exactly as the backend routes them, letter case included.
const Endpoint kEndpoints[] = {
    {&NetworkURLManager::getRegisterURL, "/User/Add"},
    {&NetworkURLManager::getCaptureURL, "/User/GetVerifyCode"},
    {&NetworkURLManager::getCheckTheCaptureURL, "/User/CheckVerifyCodeExt"},
    {&NetworkURLManager::getChangeUserPasswordURL, "/User/ForgotPasswordExt"},
    {&NetworkURLManager::getModifyPasswordURL, "/User/ChangePasswordExt"},
    {&NetworkURLManager::getUserInfoURL, "/User/GetById"},
    {&NetworkURLManager::getChangeUserInfoURL, "/User/UpdateById"},
    {&NetworkURLManager::getPostUserHeadImgURL, "/Image/Upload"},
    {&NetworkURLManager::getPostTestValueToServerURL, "/User/UserDataUploadNew"},
    {&NetworkURLManager::getUpdateTestingRecordTypeURL, "/User/UpdateRecordStatus"},
    {&NetworkURLManager::getUpdateTestingBodyLineRecordTypeURL, "/FillRecord/UpdateRecordStatus"},
    {&NetworkURLManager::getSettingObjectWeightURL, "/user/changeweightsetting"},
    {&NetworkURLManager::getBodyThinPlayDataURL, "/AI/GetShapingProgram"},
    {&NetworkURLManager::getUserTestHistoryListURL, "/measurerecord/getpagelist"},
    {&NetworkURLManager::getTestHistoryChartURL, "/measurerecord/threndchartNew"},
    {&NetworkURLManager::getPrintSharedHistroyDataViewURL, "/MeasureRecord/ShareChart"},
    {&NetworkURLManager::getAddLinesDataURL, "/fillrecord/add"},
    {&NetworkURLManager::getNewLinesDataURL, "/fillrecord/getsingle"},
    {&NetworkURLManager::getAllLinesDataURL, "/fillrecord/getpagelist"},
    {&NetworkURLManager::getTestLinesDataChartURL, "/fillrecord/FillTrendChartNew"},
    {&NetworkURLManager::getCheckCoashAndChangeUserTypeURL, "/user/checkcoach"},
    {&NetworkURLManager::getCoachGetAllUsersURL, "/coach/getcustomer"},
    {&NetworkURLManager::getCoachAddNewUserURL, "/coach/addcustomer"},
    {&NetworkURLManager::getVisitorPostWeightValuesToServerURL, "/Visitor/UserDataCalculateNew"},
    {&NetworkURLManager::getVisitorBodyCharactersDescriptionURL, "/Visitor/BodyEstimate"},
    {&NetworkURLManager::getVisitorRegisterURL, "/Visitor/SaveVisitorInfo"},
    {&NetworkURLManager::getFamilyMembersListURL, "/FamilyNew/GetFamilyMembers"},
    {&NetworkURLManager::getSendFamilyInviteCodeURL, "/FamilyNew/InviteMember"},
    {&NetworkURLManager::getValidateInviteCodeURL, "/FamilyNew/JoinFamily"},
    {&NetworkURLManager::getQuitFamilyURL, "/FamilyNew/QuitFamily"},
    {&NetworkURLManager::getThrownOutMemFamilyURL, "/FamilyNew/EliminateMember"},
    {&NetworkURLManager::getPrintSharedHomeMainViewURL, "/Share/Invoke"},
    {&NetworkURLManager::getPrintSharedBodyAssetsViewURL, "/Share/Invoke"},
    {&NetworkURLManager::getPrintSharedBodyThinViewURL, "/Share/Invoke"},
};

class NetworkURLManagerTest : public BackendTestCase {};

TEST_F(NetworkURLManagerTest, everyEndpointIsTheBaseURLFollowedByItsPath)
{
    BackendSettings::setBaseURL(QStringLiteral("https://backend.example.test/"));
    for (const Endpoint& endpoint : kEndpoints) {
        SCOPED_TRACE(endpoint.path);
        EXPECT_EQ(endpoint.url().toString(), QStringLiteral("https://backend.example.test") + QLatin1String(endpoint.path));
    }
    EXPECT_EQ(BackendPath::urlString(BackendPath::html_help_html),
              QStringLiteral("https://backend.example.test/html/help.html"));
}

TEST_F(NetworkURLManagerTest, theBaseURLComesFromTheEnvironmentUnlessOverridden)
{
    BackendSettings::setBaseURL(QString());
    qputenv(BackendSettings::kBaseURLVariable, "http://127.0.0.1:9");
    EXPECT_EQ(BackendPath::urlString(BackendPath::User_LoginExt), QStringLiteral("http://127.0.0.1:9/User/LoginExt"));
    qunsetenv(BackendSettings::kBaseURLVariable);
    EXPECT_TRUE(BackendSettings::baseURL().startsWith(QStringLiteral("https://")));
}

TEST_F(NetworkURLManagerTest, mixedCasePathsReachTheServerAsWritten)
{
    const char* paths[] = {BackendPath::MeasureRecord_GetById, "/measurerecord/getpagelist", "/user/checkcoach"};
    for (const char* path : paths)
        backend().on(QString::fromLatin1(path), StubReply::envelope(0));
    int answers = 0;
    RequestManager::GET(BackendPath::urlString(BackendPath::MeasureRecord_GetById), {},
                        [&](RequestTask*, const QJsonObject&) { ++answers; }, nullptr);
    RequestManager::GET(NetworkURLManager::getUserTestHistoryListURL().toString(), {},
                        [&](RequestTask*, const QJsonObject&) { ++answers; }, nullptr);
    RequestManager::POST(NetworkURLManager::getCheckCoashAndChangeUserTypeURL().toString(), {},
                         [&](RequestTask*, const QJsonObject&) { ++answers; }, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 3; }, 5000));
    QStringList seen;
    for (const RecordedRequest& request : backend().requests())
        seen.append(request.path);
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("/MeasureRecord/GetById"), QStringLiteral("/measurerecord/getpagelist"),
                                 QStringLiteral("/user/checkcoach")}));
}

} // namespace
