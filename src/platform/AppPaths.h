#pragma once

#include <QString>

// Every file the app keeps lives under one data root: Documents (wiped at
// start-up after an update), the user defaults and the keychain (both kept).
// BODYSCALE_DATA_ROOT points it elsewhere, so tests and local runs never
// touch a real profile.
class AppPaths {
public:
    static constexpr const char* kDataRootVariable = "BODYSCALE_DATA_ROOT";

    static QString dataRoot();
    // Overrides the environment for the rest of the process (tests).
    static void setDataRoot(const QString& path);

    static QString documentsPath();
    static QString userDefaultsFile();
    static QString keychainPath();

    // A plain file name: no separators, not "." or "..", not empty. Names made
    // of backend values (login ids) must not reach outside their folder.
    static bool isPlainFileName(const QString& name);
};
