#include "PublicClasses/Backend/NetworkURLManager.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/BackendSettings.h"

QString BackendPath::urlString(const char* path)
{
    return BackendSettings::baseURL() + QString::fromUtf8(path);
}

namespace {
QUrl endpoint(const char* path)
{
    return QUrl(BackendPath::urlString(path));
}
} // namespace

QUrl NetworkURLManager::getRegisterURL() { return endpoint("/User/Add"); }
QUrl NetworkURLManager::getCaptureURL() { return endpoint("/User/GetVerifyCode"); }
QUrl NetworkURLManager::getCheckTheCaptureURL() { return endpoint("/User/CheckVerifyCodeExt"); }
QUrl NetworkURLManager::getChangeUserPasswordURL() { return endpoint("/User/ForgotPasswordExt"); }
QUrl NetworkURLManager::getModifyPasswordURL() { return endpoint("/User/ChangePasswordExt"); }
QUrl NetworkURLManager::getUserInfoURL() { return endpoint("/User/GetById"); }
QUrl NetworkURLManager::getChangeUserInfoURL() { return endpoint("/User/UpdateById"); }
QUrl NetworkURLManager::getPostUserHeadImgURL() { return endpoint("/Image/Upload"); }
QUrl NetworkURLManager::getPostTestValueToServerURL() { return endpoint("/User/UserDataUploadNew"); }
QUrl NetworkURLManager::getUpdateTestingRecordTypeURL() { return endpoint("/User/UpdateRecordStatus"); }
QUrl NetworkURLManager::getUpdateTestingBodyLineRecordTypeURL() { return endpoint("/FillRecord/UpdateRecordStatus"); }
QUrl NetworkURLManager::getSettingObjectWeightURL() { return endpoint("/user/changeweightsetting"); }
QUrl NetworkURLManager::getBodyThinPlayDataURL() { return endpoint("/AI/GetShapingProgram"); }
QUrl NetworkURLManager::getUserTestHistoryListURL() { return endpoint("/measurerecord/getpagelist"); }
QUrl NetworkURLManager::getTestHistoryChartURL() { return endpoint("/measurerecord/threndchartNew"); }
QUrl NetworkURLManager::getPrintSharedHistroyDataViewURL() { return endpoint("/MeasureRecord/ShareChart"); }
QUrl NetworkURLManager::getAddLinesDataURL() { return endpoint("/fillrecord/add"); }
QUrl NetworkURLManager::getNewLinesDataURL() { return endpoint("/fillrecord/getsingle"); }
QUrl NetworkURLManager::getAllLinesDataURL() { return endpoint("/fillrecord/getpagelist"); }
QUrl NetworkURLManager::getTestLinesDataChartURL() { return endpoint("/fillrecord/FillTrendChartNew"); }
QUrl NetworkURLManager::getCheckCoashAndChangeUserTypeURL() { return endpoint("/user/checkcoach"); }
QUrl NetworkURLManager::getCoachGetAllUsersURL() { return endpoint("/coach/getcustomer"); }
QUrl NetworkURLManager::getCoachAddNewUserURL() { return endpoint("/coach/addcustomer"); }
QUrl NetworkURLManager::getVisitorPostWeightValuesToServerURL() { return endpoint("/Visitor/UserDataCalculateNew"); }
QUrl NetworkURLManager::getVisitorBodyCharactersDescriptionURL() { return endpoint("/Visitor/BodyEstimate"); }
QUrl NetworkURLManager::getVisitorRegisterURL() { return endpoint("/Visitor/SaveVisitorInfo"); }
QUrl NetworkURLManager::getFamilyMembersListURL() { return endpoint("/FamilyNew/GetFamilyMembers"); }
QUrl NetworkURLManager::getSendFamilyInviteCodeURL() { return endpoint("/FamilyNew/InviteMember"); }
QUrl NetworkURLManager::getValidateInviteCodeURL() { return endpoint("/FamilyNew/JoinFamily"); }
QUrl NetworkURLManager::getQuitFamilyURL() { return endpoint("/FamilyNew/QuitFamily"); }
QUrl NetworkURLManager::getThrownOutMemFamilyURL() { return endpoint("/FamilyNew/EliminateMember"); }
// The three share pages of the main screen's tabs share one endpoint.
QUrl NetworkURLManager::getPrintSharedHomeMainViewURL() { return endpoint(BackendPath::Share_Invoke); }
QUrl NetworkURLManager::getPrintSharedBodyAssetsViewURL() { return endpoint(BackendPath::Share_Invoke); }
QUrl NetworkURLManager::getPrintSharedBodyThinViewURL() { return endpoint(BackendPath::Share_Invoke); }
