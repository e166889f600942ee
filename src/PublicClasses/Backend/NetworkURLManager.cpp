/*
 * Builds each endpoint URL from BackendSettings::baseURL() plus its path, and lists every path
 * from both tables.
 */
#include "PublicClasses/Backend/NetworkURLManager.h"

#include "PublicClasses/Backend/BackendPaths.h"
#include "PublicClasses/Backend/BackendSettings.h"

QString BackendPath::urlString(const char* path)
{
    // While the base URL is refused, this is the bare path, a relative URL with no host.
    return BackendSettings::baseURL() + QString::fromUtf8(path);
}

namespace {
QUrl endpoint(const char* path)
{
    return QUrl(BackendPath::urlString(path));
}
} // namespace

#define BODYSCALE_ENDPOINT_DEFINITION(operation, path) \
    QUrl NetworkURLManager::operation() { return endpoint(path); }
BODYSCALE_ENDPOINTS(BODYSCALE_ENDPOINT_DEFINITION)
#undef BODYSCALE_ENDPOINT_DEFINITION

QStringList BackendPath::allPaths()
{
    QStringList paths;
#define BODYSCALE_LIST_PATH(name, path) paths.append(QString::fromLatin1(path));
    BODYSCALE_BACKEND_PATHS(BODYSCALE_LIST_PATH)
    BODYSCALE_ENDPOINTS(BODYSCALE_LIST_PATH)
#undef BODYSCALE_LIST_PATH
    paths.removeDuplicates();
    return paths;
}
