/*
 * Turns the phone's hardware identifier into a readable model name and reports the app's short
 * version string. Names come from a fixed table searched in order. An identifier not in the table
 * is passed through unchanged, so an unlisted device still reports its raw identifier.
 */
#include "PublicClasses/State/DeviceVersion.h"

#include "platform/AppInfo.h"
#include "platform/DeviceInfo.h"

#include <utility>

namespace {

// Identifier-to-name pairs. Several identifiers share one name, and an entry's position changes
// nothing unless an identifier appeared twice.
const std::pair<const char*, const char*> kDeviceNames[] = {
    {"iPhone1,1", "iPhone 1G"},       {"iPhone1,2", "iPhone 3G"},        {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},        {"iPhone3,2", "Verizon iPhone 4"}, {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5"},        {"iPhone5,2", "iPhone 5"},         {"iPhone5,3", "iPhone 5C"},
    {"iPhone5,4", "iPhone 5C"},       {"iPhone6,1", "iPhone 5S"},        {"iPhone6,2", "iPhone 5S"},
    {"iPhone7,1", "iPhone 6 Plus"},   {"iPhone7,2", "iPhone 6"},         {"iPhone8,1", "iPhone 6s"},
    {"iPhone8,2", "iPhone 6s Plus"},  {"iPod1,1", "iPod Touch 1G"},      {"iPod2,1", "iPod Touch 2G"},
    {"iPod3,1", "iPod Touch 3G"},     {"iPod4,1", "iPod Touch 4G"},      {"iPod5,1", "iPod Touch 5G"},
    {"iPad1,1", "iPad"},              {"iPad2,1", "iPad 2 (WiFi)"},      {"iPad2,2", "iPad 2 (GSM)"},
    {"iPad2,3", "iPad 2 (CDMA)"},     {"iPad2,4", "iPad 2 (32nm)"},      {"iPad2,5", "iPad mini (WiFi)"},
    {"iPad2,6", "iPad mini (GSM)"},   {"iPad2,7", "iPad mini (CDMA)"},   {"iPad3,1", "iPad 3(WiFi)"},
    {"iPad3,2", "iPad 3(CDMA)"},      {"iPad3,3", "iPad 3(4G)"},         {"iPad3,4", "iPad 4 (WiFi)"},
    {"iPad3,5", "iPad 4 (4G)"},       {"iPad3,6", "iPad 4 (CDMA)"},      {"iPad4,1", "iPad Air"},
    {"iPad4,2", "iPad Air"},          {"iPad4,3", "iPad Air"},           {"iPad5,3", "iPad Air 2"},
    {"iPad5,4", "iPad Air 2"},        {"i386", "Simulator"},             {"x86_64", "Simulator"},
    {"iPad4,4", "iPad mini 2"},       {"iPad4,5", "iPad mini 2"},        {"iPad4,6", "iPad mini 2"},
    {"iPad4,7", "iPad mini 3"},       {"iPad4,8", "iPad mini 3"},        {"iPad4,9", "iPad mini 3"},
};

} // namespace

QString DeviceVersion::getCurrentVersion()
{
    return AppInfo::shortVersionString();
}

QString DeviceVersion::deviceNameForMachine(const QString& machine)
{
    // Linear scan with an exact, case-sensitive comparison. For example, "iPad4,5" returns "iPad
    // mini 2", while "iPhone9,1" matches nothing and is returned as given.
    for (const auto& [identifier, name] : kDeviceNames) {
        if (machine == QLatin1String(identifier))
            return QString::fromLatin1(name);
    }
    return machine;
}

QString DeviceVersion::deviceVersion()
{
    return deviceNameForMachine(DeviceInfo::machine());
}

QString DeviceVersion::getCurrentDeviceVersion(const QString& unused)
{
    // The argument is ignored, so any caller gets the same result as deviceVersion().
    Q_UNUSED(unused);
    return deviceVersion();
}
