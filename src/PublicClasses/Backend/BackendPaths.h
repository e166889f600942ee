#pragma once

#include <QString>
#include <QStringList>

// Paths that callers append to the backend's base URL where they make the
// call (the endpoints of NetworkURLManager have their own operations).
// Sent exactly as written, letter case included: the backend's routes differ
// in case from family to family. One list, so that a check can walk every
// path the app calls (the last one is a web page, not a data endpoint).
#define BODYSCALE_BACKEND_PATHS(X) \
    X(User_LoginExt, "/User/LoginExt") \
    X(User_Logout, "/User/Logout") \
    X(User_GetUnregisterVerifyCode, "/User/GetUnregisterVerifyCode") \
    X(User_UnregisterUser, "/User/UnregisterUser") \
    X(User_UploadClientID, "/User/UploadClientID") \
    X(User_GetCustomerCoach, "/User/GetCustomerCoach") \
    X(User_DeleteCoach, "/User/DeleteCoach") \
    X(Coach_UpdateRemark, "/Coach/UpdateRemark") \
    X(CoachGroup_Get, "/CoachGroup/Get") \
    X(CoachGroup_Add, "/CoachGroup/Add") \
    X(CoachGroup_Delete, "/CoachGroup/Delete") \
    X(CoachGroup_UpdateCoachGroupName, "/CoachGroup/UpdateCoachGroupName") \
    X(CoachGroup_UpdateSort, "/CoachGroup/UpdateSort") \
    X(CoachGroup_ChangeCoachGroup, "/CoachGroup/ChangeCoachGroup") \
    X(CoachGroup_DeleteUserMapping, "/CoachGroup/DeleteUserMapping") \
    X(MeasureRecord_GetById, "/MeasureRecord/GetById") \
    X(MeasureRecord_GetLastByUserId, "/MeasureRecord/GetLastByUserId") \
    X(MeasureRecord_GetItemCaption, "/MeasureRecord/GetItemCaption") \
    X(MeasureRecord_GetHistoryRecord, "/MeasureRecord/GetHistoryRecord") \
    X(Share_Invoke, "/Share/Invoke") \
    X(Message_HasMessage, "/Message/HasMessage") \
    X(Message_GetPager, "/Message/GetPager") \
    X(Message_UpdateConfirmStatus, "/Message/UpdateConfirmStatus") \
    X(Message_DeleteById, "/Message/DeleteById") \
    X(FeedBack_Add, "/FeedBack/Add") \
    X(System_GetVersion, "/System/GetVersion") \
    X(html_help_html, "/html/help.html")

namespace BackendPath {

#define BODYSCALE_BACKEND_PATH(name, text) inline constexpr char name[] = text;
BODYSCALE_BACKEND_PATHS(BODYSCALE_BACKEND_PATH)
#undef BODYSCALE_BACKEND_PATH

// The base URL followed directly by the path ("%@%@").
QString urlString(const char* path);

// Every path the app calls: these and NetworkURLManager's endpoints', each once.
QStringList allPaths();

} // namespace BackendPath
