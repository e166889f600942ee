/*
 * Resolves the backend origin and the RSA key path, each from a test override, then an environment
 * variable, then the build value. baseURL() and maySendSecretsTo() both go through
 * baseURLProblem(), so a refused origin yields an empty text or false instead of a request.
 */
#include "PublicClasses/Backend/BackendSettings.h"

#include <QHostAddress>
#include <QUrl>

#ifndef BODYSCALE_BACKEND_BASE_URL
#error "BODYSCALE_BACKEND_BASE_URL must be set by the build"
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
    // Null, not empty, means unset: an override set to an empty text still wins over the
    // environment and build values.
    if (!overridden.isNull())
        return overridden;
    // An empty variable counts as unset and falls through to the build value.
    const QString fromEnv = qEnvironmentVariable(variable);
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QString::fromUtf8(built);
}

QString configuredBaseURL()
{
    QString url = firstSet(baseURLOverride(), BackendSettings::kBaseURLVariable, BODYSCALE_BACKEND_BASE_URL);
    // Paths begin with "/", so a trailing one would double it.
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

bool isThisMachine(const QString& host)
{
    // A name other than localhost could resolve anywhere; it is not looked up.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

QString BackendSettings::baseURL()
{
    const QString url = configuredBaseURL();
    return baseURLProblem(url).isEmpty() ? url : QString();
}

void BackendSettings::setBaseURL(const QString& url)
{
    baseURLOverride() = url;
}

QString BackendSettings::baseURLProblem(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    // Shown without its user information, which may hold a password.
    const QString shown = parsed.toDisplayString(QUrl::RemoveUserInfo);
    const QString scheme = parsed.scheme();
    // Covers unparsable text, a URL without a host, and any scheme other than https or http, such
    // as ftp.
    if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QStringLiteral("The backend URL (%1 or the build setting BACKEND_BASE_URL) is not an https URL with a host.")
            .arg(QLatin1String(kBaseURLVariable));
    if (scheme == QLatin1String("http") && !isThisMachine(parsed.host()))
        return QStringLiteral("The backend URL %1 is refused: http is only for a backend on this machine "
                              "(127.0.0.0/8, ::1, localhost); any other backend is reached by https.")
            .arg(shown);
    return QString();
}

QString BackendSettings::baseURLProblem()
{
    return baseURLProblem(configuredBaseURL());
}

bool BackendSettings::maySendSecretsTo(const QString& url)
{
    return baseURLProblem(url).isEmpty();
}

QString BackendSettings::rsaPublicKeyPath()
{
    return firstSet(publicKeyOverride(), kPublicKeyVariable, kBuiltInPublicKey);
}

void BackendSettings::setRsaPublicKeyPath(const QString& path)
{
    publicKeyOverride() = path;
}
