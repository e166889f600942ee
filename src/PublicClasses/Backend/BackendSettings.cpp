#include "PublicClasses/Backend/BackendSettings.h"

#ifndef BODYSCALE_BACKEND_BASE_URL
#error "BODYSCALE_BACKEND_BASE_URL must be set by the build"
#endif
#ifndef BODYSCALE_RSA_PUBLIC_KEY_FILE
#error "BODYSCALE_RSA_PUBLIC_KEY_FILE must be set by the build"
#endif

namespace {
QString& baseURLOverride()
{
    static QString url;
    return url;
}

QString& publicKeyOverride()
{
    static QString path;
    return path;
}

QString firstSet(const QString& overridden, const char* variable, const char* built)
{
    if (!overridden.isNull())
        return overridden;
    const QString fromEnv = qEnvironmentVariable(variable);
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QString::fromUtf8(built);
}
} // namespace

QString BackendSettings::baseURL()
{
    QString url = firstSet(baseURLOverride(), kBaseURLVariable, BODYSCALE_BACKEND_BASE_URL);
    // Paths begin with "/", so a trailing one would double it.
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

void BackendSettings::setBaseURL(const QString& url)
{
    baseURLOverride() = url;
}

QString BackendSettings::rsaPublicKeyPath()
{
    return firstSet(publicKeyOverride(), kPublicKeyVariable, BODYSCALE_RSA_PUBLIC_KEY_FILE);
}

void BackendSettings::setRsaPublicKeyPath(const QString& path)
{
    publicKeyOverride() = path;
}
