/*
 * Returns the version fixed at compile time; builds without it fail.
 */
#include "platform/AppInfo.h"

#ifndef BODYSCALE_APP_VERSION
#error "BODYSCALE_APP_VERSION must be set by the build"
#endif

QString AppInfo::shortVersionString()
{
    return QStringLiteral(BODYSCALE_APP_VERSION);
}
