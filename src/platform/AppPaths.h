#pragma once

#include <QFileDevice>
#include <QString>

// Every file the app keeps lives under one data root: Documents (wiped at
// start-up after an update), the user defaults and the keychain (both kept).
// BODYSCALE_DATA_ROOT points it elsewhere, so tests and local runs never
// touch a real profile.
//
// The data is its user's alone, whatever the umask: the root and the folders
// made here are owner-only (0700), and so is every file written in them
// (0600).
class AppPaths {
public:
    static constexpr const char* kDataRootVariable = "BODYSCALE_DATA_ROOT";
    static constexpr QFileDevice::Permissions kPrivateFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    static constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    static QString dataRoot();
    // Overrides the environment for the rest of the process (tests); Qt's
    // settings follow the new root.
    static void setDataRoot(const QString& path);
    // What Qt keeps for the user (its dialogs' last folder and recent
    // places) goes under the data root's Preferences, not into the user's
    // Qt profile that every Qt program shares. At start-up, before any
    // dialog is made.
    static void keepQtSettingsInDataRoot();

    static QString documentsPath();
    static QString userDefaultsFile();
    static QString keychainPath();
    // A folder under the data root by its relative path, made when missing;
    // it and the folders above it up to the root are owner-only.
    static QString privateFolder(const QString& relativePath);
    // Makes the file when missing, and owner-only in any case: for files a
    // library creates with the umask's mode (SQLite, QSettings), which keep
    // the mode they find.
    static bool ensurePrivateFile(const QString& path);
    // Replaces the file as a whole (a crash leaves the old one), owner-only
    // before a byte is written. On failure, *error says why.
    static bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // A plain file name: no separators, not "." or "..", not empty. Names made
    // of backend values (login ids) must not reach outside their folder.
    static bool isPlainFileName(const QString& name);
};
