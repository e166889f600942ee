#pragma once

#include <QString>

// Where the backend lives and the key its passwords are encrypted with. Both
// are build settings; an environment variable, or a test, can point them
// elsewhere (a local stand-in backend, a missing or different key file).
class BackendSettings {
public:
    static constexpr const char* kBaseURLVariable = "BODYSCALE_BACKEND_BASE_URL";
    static constexpr const char* kPublicKeyVariable = "BODYSCALE_RSA_PUBLIC_KEY";

    // The origin without a trailing slash; every endpoint URL is this
    // followed by a path that begins with "/".
    static QString baseURL();
    // Overrides the build setting and the environment; a null text undoes it.
    static void setBaseURL(const QString& url);

    static QString rsaPublicKeyPath();
    static void setRsaPublicKeyPath(const QString& path);
};
