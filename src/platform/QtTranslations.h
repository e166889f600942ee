#pragma once

// Qt's own texts (its print options) in the app's language, Chinese,
// whatever the machine's locale: Qt's translations of its base modules,
// from where Qt keeps its translations. Loaded when first needed.
namespace QtTranslations {
// Once; false (and a warning) when the file is not there.
bool install();
}
