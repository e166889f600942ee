// Passes: these name no file outside the folder.
// memory-backed /tmp where a sync costs nothing.
// Private to the user, and not in /tmp, where anyone may create names.
static const char* const kRoute = "https://backend.invalid/home/index";
static const char* const kRelative = "data/tmp/x";
