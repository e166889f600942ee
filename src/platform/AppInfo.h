#pragma once

#include <QString>

class AppInfo {
public:
    // The short version string, a build setting (part of the stored login
    // marker's key and of the `version` request header).
    static QString shortVersionString();
};
