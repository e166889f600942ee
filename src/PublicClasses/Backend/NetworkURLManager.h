#pragma once

#include <QUrl>

// The full URL of each backend endpoint: the base URL followed by its path.
// Callers hand the URL's text (toString()) to the request layer.
class NetworkURLManager {
public:
    NetworkURLManager() = delete;

    static QUrl getRegisterURL();
    static QUrl getCaptureURL();
    static QUrl getCheckTheCaptureURL();
    static QUrl getChangeUserPasswordURL();
    static QUrl getModifyPasswordURL();
    static QUrl getUserInfoURL();
    static QUrl getChangeUserInfoURL();
    static QUrl getPostUserHeadImgURL();
    static QUrl getPostTestValueToServerURL();
    static QUrl getUpdateTestingRecordTypeURL();
    static QUrl getUpdateTestingBodyLineRecordTypeURL();
    static QUrl getSettingObjectWeightURL();
    static QUrl getBodyThinPlayDataURL();
    static QUrl getUserTestHistoryListURL();
    static QUrl getTestHistoryChartURL();
    static QUrl getPrintSharedHistroyDataViewURL();
    static QUrl getAddLinesDataURL();
    static QUrl getNewLinesDataURL();
    static QUrl getAllLinesDataURL();
    static QUrl getTestLinesDataChartURL();
    static QUrl getCheckCoashAndChangeUserTypeURL();
    static QUrl getCoachGetAllUsersURL();
    static QUrl getCoachAddNewUserURL();
    static QUrl getVisitorPostWeightValuesToServerURL();
    static QUrl getVisitorBodyCharactersDescriptionURL();
    static QUrl getVisitorRegisterURL();
    static QUrl getFamilyMembersListURL();
    static QUrl getSendFamilyInviteCodeURL();
    static QUrl getValidateInviteCodeURL();
    static QUrl getQuitFamilyURL();
    static QUrl getThrownOutMemFamilyURL();
    static QUrl getPrintSharedHomeMainViewURL();
    static QUrl getPrintSharedBodyAssetsViewURL();
    static QUrl getPrintSharedBodyThinViewURL();
};
