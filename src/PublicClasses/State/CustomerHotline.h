#pragma once

#include <QString>

// The customer-service hotline the settings page shows and dials when the
// backend names none: a build setting of 10 digits, overridable at run time
// by the environment variable BODYSCALE_CUSTOMER_HOTLINE.
namespace CustomerHotline {

inline constexpr const char* kVariable = "BODYSCALE_CUSTOMER_HOTLINE";
inline constexpr int kDigits = 10;

// The override when it is 10 digits, else the build setting (an override of
// any other form is reported once and not used).
QString defaultNumber();

} // namespace CustomerHotline
