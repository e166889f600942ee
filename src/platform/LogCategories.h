#pragma once

#include <QLoggingCategory>

// One category per area, so a run can choose what it shows, for example
// QT_LOGGING_RULES="bodyscale.*.debug=false;bodyscale.kits.info=false".
Q_DECLARE_LOGGING_CATEGORY(lcPlatform) // bodyscale.platform: the platform stand-ins
Q_DECLARE_LOGGING_CATEGORY(lcKits)     // bodyscale.kits: analytics, push and share kits
Q_DECLARE_LOGGING_CATEGORY(lcBle)      // bodyscale.ble: the radio and the scale link
Q_DECLARE_LOGGING_CATEGORY(lcStore)    // bodyscale.store: the local store and plist files
Q_DECLARE_LOGGING_CATEGORY(lcBackend)  // bodyscale.backend: requests, settings, cipher
Q_DECLARE_LOGGING_CATEGORY(lcUi)       // bodyscale.ui: screens and widgets
Q_DECLARE_LOGGING_CATEGORY(lcApp)      // bodyscale.app: start-up and app-wide state
