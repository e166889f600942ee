#pragma once

#include <QObject>
#include <QString>

// The parts of the platform that need a heavy library (the web engine,
// multimedia, printing, OpenSSL's libcrypto) live in modules of their own,
// loaded the first time they are needed, so the app starts without them.
// A module is found beside the app, else where the build put it (tests and
// the build folder). It stays loaded for the rest of the process; one that
// does not load is tried once and logged.
class PlatformModule {
public:
    // The module's object, or null when it did not load.
    static QObject* instance(const QString& name);
    template <class Interface>
    static Interface* load(const QString& name)
    {
        return qobject_cast<Interface*>(instance(name));
    }
    // Whether the module was loaded in this process already.
    static bool isLoaded(const QString& name);
    // Tests: the module is missing from now on (or again found), whether or
    // not it was loaded before.
    static void setMissingForTests(const QString& name, bool missing);

    // The modules' names.
    static constexpr const char* kWebPage = "bodyscale_webpage";
    static constexpr const char* kMedia = "bodyscale_media";
    static constexpr const char* kPrint = "bodyscale_print";
    static constexpr const char* kCipher = "bodyscale_cipher";
};
