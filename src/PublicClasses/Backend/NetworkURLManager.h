#pragma once

#include <QUrl>

// Each endpoint's operation and path, exactly as the backend routes them.
#define BODYSCALE_ENDPOINTS(X) \
    X(getRegisterURL, "/User/Add") \
    X(getCaptureURL, "/User/GetVerifyCode") \
    X(getCheckTheCaptureURL, "/User/CheckVerifyCodeExt") \
    X(getChangeUserPasswordURL, "/User/ForgotPasswordExt") \
    X(getModifyPasswordURL, "/User/ChangePasswordExt") \
    X(getUserInfoURL, "/User/GetById") \
    X(getChangeUserInfoURL, "/User/UpdateById") \
    X(getPostUserHeadImgURL, "/Image/Upload") \
    X(getPostTestValueToServerURL, "/User/UserDataUploadNew") \
    X(getUpdateTestingRecordTypeURL, "/User/UpdateRecordStatus") \
    X(getUpdateTestingBodyLineRecordTypeURL, "/FillRecord/UpdateRecordStatus") \
    X(getSettingObjectWeightURL, "/user/changeweightsetting") \
    X(getBodyThinPlayDataURL, "/AI/GetShapingProgram") \
    X(getUserTestHistoryListURL, "/measurerecord/getpagelist") \
    X(getTestHistoryChartURL, "/measurerecord/threndchartNew") \
    X(getPrintSharedHistroyDataViewURL, "/MeasureRecord/ShareChart") \
    X(getAddLinesDataURL, "/fillrecord/add") \
    X(getNewLinesDataURL, "/fillrecord/getsingle") \
    X(getAllLinesDataURL, "/fillrecord/getpagelist") \
    X(getTestLinesDataChartURL, "/fillrecord/FillTrendChartNew") \
    X(getCheckCoashAndChangeUserTypeURL, "/user/checkcoach") \
    X(getCoachGetAllUsersURL, "/coach/getcustomer") \
    X(getCoachAddNewUserURL, "/coach/addcustomer") \
    X(getVisitorPostWeightValuesToServerURL, "/Visitor/UserDataCalculateNew") \
    X(getVisitorBodyCharactersDescriptionURL, "/Visitor/BodyEstimate") \
    X(getVisitorRegisterURL, "/Visitor/SaveVisitorInfo") \
    X(getFamilyMembersListURL, "/FamilyNew/GetFamilyMembers") \
    X(getSendFamilyInviteCodeURL, "/FamilyNew/InviteMember") \
    X(getValidateInviteCodeURL, "/FamilyNew/JoinFamily") \
    X(getQuitFamilyURL, "/FamilyNew/QuitFamily") \
    X(getThrownOutMemFamilyURL, "/FamilyNew/EliminateMember") \
    /* the three share pages of the main screen's tabs share one endpoint */ \
    X(getPrintSharedHomeMainViewURL, BackendPath::Share_Invoke) \
    X(getPrintSharedBodyAssetsViewURL, BackendPath::Share_Invoke) \
    X(getPrintSharedBodyThinViewURL, BackendPath::Share_Invoke)

// The full URL of each backend endpoint: the base URL followed by its path.
// Callers hand the URL's text (toString()) to the request layer.
class NetworkURLManager {
public:
    NetworkURLManager() = delete;

#define BODYSCALE_ENDPOINT_OPERATION(operation, path) static QUrl operation();
    BODYSCALE_ENDPOINTS(BODYSCALE_ENDPOINT_OPERATION)
#undef BODYSCALE_ENDPOINT_OPERATION
};
