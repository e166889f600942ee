/*
 * Loads named plugins with QPluginLoader, trying the app's directory and then the build's module
 * directory, and caches each result by name, null included, in a process-wide hash. A separate
 * test set makes a name read as missing before the cache is looked at.
 */
#include "platform/PlatformModule.h"

#include "platform/LogCategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QPluginLoader>

namespace {
namespace platform_module {

// Tried once per process: a module that did not load is not looked for again.
QHash<QString, QObject*>& loaded()
{
    static QHash<QString, QObject*> modules;
    return modules;
}

QSet<QString>& missingForTests()
{
    static QSet<QString> names;
    return names;
}

} // namespace platform_module
} // namespace

QObject* PlatformModule::instance(const QString& name)
{
    // Checked before the cache, so a test can hide a module already loaded.
    if (platform_module::missingForTests().contains(name)) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("the module %1 did not load: missing").arg(name);
        return nullptr;
    }
    auto& modules = platform_module::loaded();
    if (const auto it = modules.constFind(name); it != modules.cend())
        return it.value();
    QString problem;
    QObject* module = nullptr;
    for (const QString& dir : {QCoreApplication::applicationDirPath(), QStringLiteral(BODYSCALE_MODULE_DIR)}) {
        QPluginLoader loader(QDir(dir).filePath(name));
        module = loader.instance();
        if (module)
            break;
        // Keeps the last failure, the build directory's when both fail.
        problem = loader.errorString();
    }
    if (!module)
        qCWarning(lcPlatform).noquote() << QStringLiteral("the module %1 did not load: %2").arg(name, problem);
    // Stored even when null, so a failed name is never tried again.
    modules.insert(name, module);
    return module;
}

bool PlatformModule::isLoaded(const QString& name)
{
    // An unknown name gives null, so a name never asked for reads as not loaded.
    return platform_module::loaded().value(name) != nullptr;
}

void PlatformModule::setMissingForTests(const QString& name, bool missing)
{
    if (missing)
        platform_module::missingForTests().insert(name);
    else
        platform_module::missingForTests().remove(name);
}
