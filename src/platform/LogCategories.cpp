/*
 * Defines the logging categories declared in the header, each under its dotted name, so logging
 * rules can filter them.
 */
#include "platform/LogCategories.h"

Q_LOGGING_CATEGORY(lcPlatform, "bodyscale.platform")
Q_LOGGING_CATEGORY(lcKits, "bodyscale.kits")
Q_LOGGING_CATEGORY(lcBle, "bodyscale.ble")
Q_LOGGING_CATEGORY(lcStore, "bodyscale.store")
Q_LOGGING_CATEGORY(lcBackend, "bodyscale.backend")
Q_LOGGING_CATEGORY(lcUi, "bodyscale.ui")
Q_LOGGING_CATEGORY(lcApp, "bodyscale.app")
