#pragma once

// The backend paths the app calls that this stand-in does not answer yet
// (404). A test walks every path the app knows and expects each to be
// either answered here or listed here, and each listed one to be a 404: a
// feature that adds a route takes it off this list.
inline constexpr const char* kNotYetServedPaths[] = {
    "/CoachGroup/Delete",
    "/CoachGroup/UpdateCoachGroupName",
    "/CoachGroup/UpdateSort",
    "/coach/addcustomer",
    "/Visitor/BodyEstimate",
    "/Visitor/SaveVisitorInfo",
};
