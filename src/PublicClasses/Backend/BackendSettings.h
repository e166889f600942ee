#pragma once

#include <QString>

// Where the backend lives and the key its passwords are encrypted with. Both
// are build settings; an environment variable, or a test, can point them
// elsewhere (a local stand-in backend, a missing or different key file).
class BackendSettings {
public:
    static constexpr const char* kBaseURLVariable = "BODYSCALE_BACKEND_BASE_URL";
    static constexpr const char* kPublicKeyVariable = "BODYSCALE_RSA_PUBLIC_KEY";
    // The key the build setting names, compiled into the app.
    static constexpr const char* kBuiltInPublicKey = ":/backend/rsa_public_key.pem";

    // The origin without a trailing slash; every endpoint URL is this
    // followed by a path that begins with "/". Empty while the URL in effect
    // is refused (see baseURLProblem), so that nothing is sent to it.
    static QString baseURL();
    // Overrides the build setting and the environment; a null text undoes it.
    static void setBaseURL(const QString& url);

    // Why the URL cannot be the backend's, or an empty text when it can be:
    // passwords and session tokens travel in its requests, so it is https,
    // or http to this machine only (127.0.0.0/8, ::1, localhost).
    static QString baseURLProblem(const QString& url);
    // The same for the URL in effect; the app does not start while it has one.
    static QString baseURLProblem();
    // Whether a secret the backend's protocol carries as typed (an advisor's
    // PIN) may go to this URL: https, or http to this machine only.
    static bool maySendSecretsTo(const QString& url);

    static QString rsaPublicKeyPath();
    static void setRsaPublicKeyPath(const QString& path);
};
