/*
 * Loads Qt's Chinese base translations from Qt's translations folder and installs them on the
 * application. The translator is deleted when the file fails to load, and the static flag is set
 * only on a successful install. Later calls then return true at once, while a failed attempt is
 * tried again on the next call.
 */
#include "platform/QtTranslations.h"

#include "platform/LogCategories.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTranslations {

bool install()
{
    static bool installed = false;
    if (installed)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        qCWarning(lcPlatform).noquote() << "no qtbase_zh_CN translations in" << folder;
        delete translator;
        return false;
    }
    installed = QCoreApplication::installTranslator(translator);
    return installed;
}

} // namespace QtTranslations
