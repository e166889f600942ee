#pragma once

// Qt's own texts (its file and print dialogs) in the app's language,
// Chinese, whatever the machine's locale: Qt's translations of its base
// modules, from where Qt keeps its translations. The app loads them as it
// starts, so no dialog opens in English first.
namespace QtTranslations {
// Once; false (and a warning) when the file is not there.
bool install();
}
