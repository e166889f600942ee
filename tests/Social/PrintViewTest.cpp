// The print preview: the picture fitted to the screen, and the print options
// answered by a script (a PDF written, a cancel, a failure).
#include "support/AtScreenHeight.h"
#include "support/LogCapture.h"
#include "support/UiTestCase.h"

#include "Social/PrintViewController.h"
#include "platform/DeviceInfo.h"
#include "platform/DeviceScreen.h"
#include "platform/NavigationController.h"
#include "platform/PhoneApplication.h"
#include "platform/PrintController.h"
#include "platform/QtTranslations.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

// A tall page: green above, blue below.
QImage tallPage()
{
    // The page is 320 wide and 1600 high, a 1:5 aspect, so when fitted to a phone's preview area
    // its height is the side that limits the size.
    QImage image(320, 1600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Rows 0–799 and rows 800–1599 get different colours, so a screenshot shows whether both
    // halves reached the preview.
    painter.fillRect(0, 0, 320, 800, QColor(117, 184, 38));
    painter.fillRect(0, 800, 320, 800, QColor(74, 144, 226));
    return image;
}

// The permission bits of a file or folder.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits. A failed stat yields mode_t(-1), which equals neither 0600 nor 0700.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

} // namespace

// Fixture for the print screen. open() must run before tapPrint(), which finds the button inside
// the returned screen by its object name.
class PrintView : public UiTestCase {
protected:
    PrintViewController* open()
    {
        // A plain root is shown first, so the print screen is pushed without animation and becomes
        // the top of a navigation stack.
        auto* root = new ViewController;
        showRoot(root);
        auto* screen = new PrintViewController;
        // The image is set before the push, so the first layout already has the tall page to fit.
        screen->setPrintImage(tallPage());
        navigation()->pushViewController(screen, false);
        return screen;
    }
    void tapPrint(PrintViewController* screen)
    {
        // Clicks the widget directly. PrintOptions::openOptions instead taps the window at the
        // button's centre.
        QTest::mouseClick(child<QPushButton>(screen, QStringLiteral("printBtn")), Qt::LeftButton);
    }
};

TEST_F(PrintView, theTallPageIsFittedIntoThePreviewAreaWithoutZoom)
{
    PrintViewController* screen = open();
    auto* imageV = child<QLabel>(screen, QStringLiteral("imageV"));
    ASSERT_NE(imageV, nullptr);
    // The preview area is the screen less 40 points of width and 160 of height.
    const QSize area(DeviceScreen::width() - 40, DeviceScreen::height() - 160);
    EXPECT_EQ(imageV->size(), area);
    const QSize shown = imageV->pixmap().size();
    EXPECT_EQ(shown.height(), area.height());
    // The aspect is kept: width = 320 × area height / 1600, a fifth of the height. For an area 500
    // high that is 100, and one point of rounding is allowed.
    EXPECT_NEAR(shown.width(), 320.0 * area.height() / 1600, 1);
    // The zoom callback returns the same label, so zooming acts on the fitted picture.
    EXPECT_EQ(screen->viewForZoomingInScrollView(nullptr), imageV);
    saveScreenshot(QStringLiteral("print_preview"));
}

TEST_F(PrintView, aScriptedPrintWritesAPdfWhileTheStatusBarTurnsDark)
{
    PrintViewController* screen = open();
    const QString pdf = dataRoot() + QStringLiteral("/page.pdf");
    PrintController::scriptNextAnswer({PrintController::ScriptedAnswer::PrintToFile, pdf, {}});
    // Light content is set first, so both the switch to Default while the options are presented
    // and the return to light afterwards can be seen.
    PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::LightContent);
    tapPrint(screen);
    EXPECT_TRUE(PrintController::sharedPrintController().isPresenting());
    EXPECT_EQ(PhoneApplication::shared().statusBarStyle(), PhoneApplication::StatusBarStyle::Default);
    // On a phone the options are anchored to no widget; the tablet test checks the opposite.
    EXPECT_EQ(PrintController::sharedPrintController().anchor(), nullptr);
    EXPECT_TRUE(PrintController::sharedPrintController().showsPageRange());
    // One step of simulated time lets the scripted answer finish and end the presentation.
    advance(1);
    EXPECT_FALSE(PrintController::sharedPrintController().isPresenting());
    EXPECT_EQ(PhoneApplication::shared().statusBarStyle(), PhoneApplication::StatusBarStyle::LightContent);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with the five bytes %PDF-.
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

TEST_F(PrintView, aCancelPrintsNothingAndAFailureIsOnlyLogged)
{
    PrintViewController* screen = open();
    LogCapture log;
    const QString pdf = dataRoot() + QStringLiteral("/never.pdf");
    PrintController::scriptNextAnswer({PrintController::ScriptedAnswer::Cancel, pdf, {}});
    tapPrint(screen);
    advance(1);
    // A cancel leaves no file at the scripted path and logs no print error.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(log.contains(QStringLiteral("印刷错误")));

    PrintController::scriptNextAnswer({PrintController::ScriptedAnswer::Fail, {}, QStringLiteral("paper jam")});
    tapPrint(screen);
    advance(1);
    // The failure is logged exactly once, and the print screen stays on top.
    EXPECT_EQ(log.count(QStringLiteral("可能无法完成，因为印刷错误: paper jam")), 1);
    EXPECT_EQ(navigation()->topViewController(), screen);
    EXPECT_EQ(PhoneApplication::shared().statusBarStyle(), PhoneApplication::StatusBarStyle::LightContent);
}

TEST_F(PrintView, onATabletTheOptionsAreAnchoredAtThePrintButton)
{
    // The Pad idiom is set before open(), so the screen is built as it would be on a tablet.
    DeviceInfo::setUserInterfaceIdiom(DeviceInfo::InterfaceIdiom::Pad);
    PrintViewController* screen = open();
    PrintController::scriptNextAnswer({PrintController::ScriptedAnswer::Cancel, {}, {}});
    tapPrint(screen);
    EXPECT_EQ(PrintController::sharedPrintController().anchor(), child<QPushButton>(screen, QStringLiteral("printBtn")));
    advance(1);
}

TEST_F(PrintView, withoutAScriptTheDialogOpensOverTheWindowWithoutBlocking)
{
    PrintViewController* screen = open();
    tapPrint(screen);
    QPrintDialog* dialog = PrintController::sharedPrintController().optionsDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog is visible while tapPrint has already returned, so the dialog was shown without a
    // blocking exec loop.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    // Here no printer is installed: the job would go to a PDF under the data root.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // With no printer, the dialog's printer writes to a file under the data root's Prints
        // folder.
        EXPECT_TRUE(dialog->printer()->outputFileName().startsWith(dataRoot() + QStringLiteral("/Prints/")));
    }
    dialog->reject();
    EXPECT_FALSE(PrintController::sharedPrintController().isPresenting());
    // A right swipe still pops the screen after the reject, so the dialog left no modal state
    // behind.
    swipeRight(screen);
    advance(1000);
    EXPECT_NE(navigation()->topViewController(), screen);
}

TEST_F(PrintView, aPrintedPdfIsTheUsersAloneWhateverTheUmask)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here: the job does not become a file";
    // Under a 022 umask a new file would get 0644 and a folder 0755, so the 0600 and 0700 checked
    // below must come from the print code and not from the mask. The old mask is restored right
    // after accept().
    const mode_t umaskBefore = ::umask(022);
    PrintViewController* screen = open();
    tapPrint(screen);
    QPrintDialog* dialog = PrintController::sharedPrintController().optionsDialog();
    ASSERT_NE(dialog, nullptr);
    // The output path is read before accept(), while the dialog still holds its printer.
    const QString pdf = dialog->printer()->outputFileName();
    // No time is advanced after accept(): the test expects the PDF to be written by the time
    // accept() returns.
    dialog->accept();
    ::umask(umaskBefore);
    EXPECT_FALSE(PrintController::sharedPrintController().isPresenting());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
    EXPECT_TRUE(file.read(5) == "%PDF-");
    // The PDF is readable and writable only by its owner, and the Prints folder is open only to
    // its owner.
    EXPECT_EQ(modeOf(pdf), mode_t(0600));
    EXPECT_EQ(modeOf(dataRoot() + QStringLiteral("/Prints")), mode_t(0700));
}

// At a phone's screen heights, the print options as a person meets them:
// the "打印" button pressed in the window, the dialog over it, in the
// language the app's start-up gives Qt's own texts.
class PrintOptions : public AtScreenHeight<PrintView> {
protected:
    void SetUp() override
    {
        AtScreenHeight<PrintView>::SetUp();
        // The translations are installed before any dialog is built, so Qt's own texts come up
        // translated.
        QtTranslations::install();
    }
    // A visible button of the dialog whose title starts so.
    static QPushButton* buttonOf(QWidget* dialog, const QString& title)
    {
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // Ampersand mnemonic markers are removed before the prefix test, so a button title
            // with an accelerator still matches. Hidden buttons are skipped.
            if (button->isVisible() && button->text().remove(QLatin1Char('&')).startsWith(title))
                return button;
        }
        return nullptr;
    }
    // The print screen's 打印 pressed: the options it opens.
    QPrintDialog* openOptions()
    {
        PrintViewController* screen = open();
        auto* print = child<QPushButton>(screen, QStringLiteral("printBtn"));
        if (!print) {
            ADD_FAILURE() << "no print button";
            return nullptr;
        }
        // The tap goes to the window at the button's centre mapped into window coordinates, as a
        // finger would, rather than to the widget itself.
        tapWindowAt(print->mapTo(window(), print->rect().center()));
        QCoreApplication::processEvents();
        return PrintController::sharedPrintController().optionsDialog();
    }
    static void press(QWidget* dialog, QWidget* button)
    {
        // The click goes to the dialog's native window at the button's centre in dialog
        // coordinates, so the dialog must already be shown.
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(dialog, button->rect().center()));
    }
};

// Qt's own dialog in Chinese, and inside the phone's window also once its
// option pages are open.
TEST_P(PrintOptions, speakChineseAndStayInsideThePhoneWindow)
{
    QPrintDialog* dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    const QRect phone = window()->geometry();

    QStringList shown;
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        shown << button->text();
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        shown << label->text();
    for (const QGroupBox* group : dialog->findChildren<QGroupBox*>())
        shown << group->title();
    // Button texts, labels and group titles are joined with '|' and searched as one string, so an
    // English word in any of them fails the check.
    for (const char* english : {"Printer", "Name", "Properties", "Print", "Cancel", "Options", "Copies"})
        EXPECT_FALSE(shown.join(u'|').contains(QLatin1String(english))) << english << ": " << shown.join(u'|').toStdString();
    for (const char* chinese : {"打印机", "属性", "打印", "取消"})
        EXPECT_TRUE(shown.join(u'|').contains(QString::fromUtf8(chinese))) << chinese;
    // The whole frame, title bar included, must lie inside the phone window.
    EXPECT_TRUE(phone.contains(dialog->frameGeometry())) << dialog->frameGeometry().width() << " in " << phone.width();
    saveScreenshot(QStringLiteral("print_options_%1").arg(GetParam()));

    // "选项 >>" opens the pages of copies and options below.
    QPushButton* more = buttonOf(dialog, QStringLiteral("选项"));
    ASSERT_NE(more, nullptr) << shown.join(u'|').toStdString();
    press(dialog, more);
    QCoreApplication::processEvents();
    auto* pages = dialog->findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->isVisible());
    // Opening the option pages enlarges the dialog, so the fit is checked again in both
    // dimensions.
    EXPECT_TRUE(phone.contains(dialog->frameGeometry())) << dialog->frameGeometry().width() << "x"
                                                          << dialog->frameGeometry().height() << " in " << phone.width()
                                                          << "x" << phone.height();
    saveScreenshot(QStringLiteral("print_options_open_%1").arg(GetParam()));
    dialog->reject();
    EXPECT_FALSE(PrintController::sharedPrintController().isPresenting());
}

// "属性" opens the printer's properties, a dialog of Qt's own of 413 x 600
// points on a desktop: in Chinese, and inside the phone's window too.
TEST_P(PrintOptions, thePropertiesTheyOpenSpeakChineseAndStayInsideThePhoneWindow)
{
    QPrintDialog* dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    QPushButton* properties = buttonOf(dialog, QStringLiteral("属性"));
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(properties->isEnabled());

    // The properties run in a loop of their own: they are looked at from inside it.
    const QRect phone = window()->geometry();
    // A QPointer, so seen becomes null if the properties dialog is deleted.
    QPointer<QDialog> seen;
    // Polls every 10 ms. The timer keeps firing inside the properties' own event loop, which
    // press() below does not leave until that dialog closes.
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            auto* opened = qobject_cast<QDialog*>(shown);
            // Any visible dialog other than the print options is taken to be the properties.
            if (opened && opened != dialog && opened->isVisible())
                seen = opened;
        }
        if (!seen)
            return;
        // The timer is stopped first, so the checks run once. The reject at the end of the lambda
        // lets press() return.
        look.stop();
        QStringList texts;
        for (const QAbstractButton* button : seen->findChildren<QAbstractButton*>())
            texts << button->text();
        for (const QLabel* label : seen->findChildren<QLabel*>())
            texts << label->text();
        // Tab titles are not buttons or labels, so they are read separately.
        for (const QTabWidget* pages : seen->findChildren<QTabWidget*>()) {
            for (int i = 0; i < pages->count(); ++i)
                texts << pages->tabText(i);
        }
        const QString all = texts.join(u'|');
        for (const char* english : {"Page", "Paper", "Orientation", "Portrait", "Cancel", "OK"})
            EXPECT_FALSE(all.contains(QLatin1String(english))) << english << ": " << all.toStdString();
        for (const char* chinese : {"纸张", "取消"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(chinese))) << chinese << ": " << all.toStdString();
        EXPECT_TRUE(phone.contains(seen->frameGeometry()))
            << seen->frameGeometry().width() << "x" << seen->frameGeometry().height() << " at " << seen->x() << ","
            << seen->y() << " in " << phone.width() << "x" << phone.height();
        saveScreenshot(QStringLiteral("print_properties_%1").arg(GetParam()));
        seen->reject();
    });
    look.start();
    press(dialog, properties);
    QCoreApplication::processEvents();
    // Stopped again in case the properties never opened and the timer is still running.
    look.stop();
    ASSERT_NE(seen, nullptr) << "no properties opened";
    dialog->reject();
    EXPECT_FALSE(PrintController::sharedPrintController().isPresenting());
}

// Each PrintOptions test runs twice, at the short and the tall phone height, and GetParam() puts
// that height into the screenshot names.
INSTANTIATE_TEST_SUITE_P(Heights, PrintOptions,
                         ::testing::Values(int(DeviceScreen::kShortHeight), int(DeviceScreen::kTallHeight)));
