#pragma once

#include <QString>

// Paths that callers append to the backend's base URL where they make the
// call (the endpoints of NetworkURLManager have their own operations).
// Sent exactly as written, letter case included: the backend's routes differ
// in case from family to family.
namespace BackendPath {

inline constexpr char User_LoginExt[] = "/User/LoginExt";
inline constexpr char User_Logout[] = "/User/Logout";
inline constexpr char User_GetUnregisterVerifyCode[] = "/User/GetUnregisterVerifyCode";
inline constexpr char User_UnregisterUser[] = "/User/UnregisterUser";
inline constexpr char User_UploadClientID[] = "/User/UploadClientID";
inline constexpr char User_GetCustomerCoach[] = "/User/GetCustomerCoach";
inline constexpr char User_DeleteCoach[] = "/User/DeleteCoach";
inline constexpr char Coach_UpdateRemark[] = "/Coach/UpdateRemark";
inline constexpr char CoachGroup_Get[] = "/CoachGroup/Get";
inline constexpr char CoachGroup_Add[] = "/CoachGroup/Add";
inline constexpr char CoachGroup_Delete[] = "/CoachGroup/Delete";
inline constexpr char CoachGroup_UpdateCoachGroupName[] = "/CoachGroup/UpdateCoachGroupName";
inline constexpr char CoachGroup_UpdateSort[] = "/CoachGroup/UpdateSort";
inline constexpr char CoachGroup_ChangeCoachGroup[] = "/CoachGroup/ChangeCoachGroup";
inline constexpr char CoachGroup_DeleteUserMapping[] = "/CoachGroup/DeleteUserMapping";
inline constexpr char MeasureRecord_GetById[] = "/MeasureRecord/GetById";
inline constexpr char MeasureRecord_GetLastByUserId[] = "/MeasureRecord/GetLastByUserId";
inline constexpr char MeasureRecord_GetItemCaption[] = "/MeasureRecord/GetItemCaption";
inline constexpr char MeasureRecord_GetHistoryRecord[] = "/MeasureRecord/GetHistoryRecord";
inline constexpr char Share_Invoke[] = "/Share/Invoke";
inline constexpr char Message_HasMessage[] = "/Message/HasMessage";
inline constexpr char Message_GetPager[] = "/Message/GetPager";
inline constexpr char Message_UpdateConfirmStatus[] = "/Message/UpdateConfirmStatus";
inline constexpr char Message_DeleteById[] = "/Message/DeleteById";
inline constexpr char FeedBack_Add[] = "/FeedBack/Add";
inline constexpr char System_GetVersion[] = "/System/GetVersion";
// A web page, not a data endpoint.
inline constexpr char html_help_html[] = "/html/help.html";

// The base URL followed directly by the path ("%@%@").
QString urlString(const char* path);

} // namespace BackendPath
