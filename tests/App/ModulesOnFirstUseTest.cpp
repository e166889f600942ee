// The heavy Qt libraries come with the platform's modules, loaded when first
// needed: the main screen shows without them, and the first sound, print job
// or encrypted password brings its module (and its library) into the process.
#include "support/LaunchTestCase.h"

#include "PublicClasses/Backend/BackendCipher.h"
#include "PublicClasses/Screens/AllControlViewController.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/PlatformModule.h"
#include "platform/PrintController.h"
#include "platform/SystemSound.h"

#include <QFile>
#include <QImage>

#include <functional>

namespace {

// The libraries mapped into this process.
QString mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

struct ModuleCase {
    const char* module;
    // Libraries only the module brings.
    QStringList libraries;
    // The first use of what the module does.
    std::function<void()> firstUse;
};

} // namespace

class ModulesOnFirstUse : public LaunchTestCase {
protected:
    void launchTheMainScreen()
    {
        rememberLogin(QStringLiteral("1024"));
        UserInfoDetailModel model;
        model.setUser_id(QStringLiteral("1024"));
        model.setUser_name(QStringLiteral("张三"));
        model.setUser_userType(QStringLiteral("0"));
        CoreDataManager::manager()->addIntoDataSource(model);
        launch();
        ASSERT_NE(mainScreen(), nullptr);
    }
};

TEST_F(ModulesOnFirstUse, theMainScreenShowsWithoutThemAndTheFirstUseLoadsEach)
{
    const std::vector<ModuleCase> cases{
        {PlatformModule::kMedia,
         {QStringLiteral("libbodyscale_media.so"), QStringLiteral("libQt6Multimedia.so")},
         [] {
             SystemSound::setConfiguredKind(SystemSound::Kind::Real);
             const SystemSound::Id id = SystemSound::create(QStringLiteral("measuring-di.mp3"));
             SystemSound::play(id);
             SystemSound::dispose(id);
             SystemSound::setConfiguredKind(std::nullopt);
         }},
        {PlatformModule::kPrint,
         {QStringLiteral("libbodyscale_print.so"), QStringLiteral("libQt6PrintSupport.so")},
         [this] {
             PrintController& controller = PrintController::sharedPrintController();
             PrintController::scriptNextAnswer({PrintController::ScriptedAnswer::Cancel, {}, {}});
             controller.setPrintingItem(QImage(8, 8, QImage::Format_RGB32));
             ASSERT_TRUE(controller.presentAnimated(mainScreen(), false, {}));
             advance(1);
             EXPECT_FALSE(controller.isPresenting());
         }},
        // libcrypto itself comes with the stand-in backend in test processes.
        {PlatformModule::kCipher,
         {QStringLiteral("libbodyscale_cipher.so")},
         [] { EXPECT_FALSE(BackendCipher::encrypt_rsa_stringNSString(QStringLiteral("123456")).isEmpty()); }},
    };
    launchTheMainScreen();
    // The help page's engine is never started here; its module stays out too.
    for (const char* library : {"libbodyscale_webpage.so", "libQt6WebEngineCore.so"})
        EXPECT_FALSE(mappedFiles().contains(QLatin1String(library))) << library;
    for (const ModuleCase& c : cases) {
        SCOPED_TRACE(c.module);
        // Run with other tests in one process, an earlier one may have used it.
        if (PlatformModule::isLoaded(QString::fromLatin1(c.module)))
            continue;
        for (const QString& library : c.libraries)
            EXPECT_FALSE(mappedFiles().contains(library)) << library.toStdString() << " at start";
        c.firstUse();
        EXPECT_TRUE(PlatformModule::isLoaded(QString::fromLatin1(c.module)));
        for (const QString& library : c.libraries)
            EXPECT_TRUE(mappedFiles().contains(library)) << library.toStdString() << " after the first use";
    }
}
