#include "platform/PrintController.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"
#include "platform/PlatformClock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace {
namespace print_controller {

std::optional<PrintController::ScriptedAnswer>& scripted()
{
    static std::optional<PrintController::ScriptedAnswer> answer;
    return answer;
}

} // namespace print_controller
} // namespace

PrintController::PrintController() = default;
PrintController::~PrintController() = default;

PrintController& PrintController::sharedPrintController()
{
    static PrintController controller;
    return controller;
}

QString PrintController::defaultOutputPath()
{
    const QString folder = AppPaths::privateFolder(QStringLiteral("Prints"));
    return QDir(folder).filePath(
        QStringLiteral("%1.pdf").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))));
}

void PrintController::scriptNextAnswer(const ScriptedAnswer& answer)
{
    print_controller::scripted() = answer;
}

void PrintController::reset()
{
    print_controller::scripted().reset();
    delete m_dialog.data();
    m_printer.reset();
    m_presenting = false;
    m_completion = nullptr;
    m_anchor.clear();
    m_delegate = nullptr;
    m_item = QImage();
    m_showsPageRange = false;
    m_outputType = OutputType::General;
}

QPrintDialog* PrintController::optionsDialog() const
{
    return m_dialog;
}

bool PrintController::presentAnimated(QWidget* over, bool animated, Completion completion)
{
    Q_UNUSED(animated);
    return present(over, nullptr, std::move(completion));
}

bool PrintController::presentFromBarButtonItem(QWidget* anchor, bool animated, Completion completion)
{
    Q_UNUSED(animated);
    return present(anchor, anchor, std::move(completion));
}

bool PrintController::present(QWidget* over, QWidget* anchor, Completion completion)
{
    if (m_presenting)
        return false;
    m_presenting = true;
    m_anchor = anchor;
    m_completion = std::move(completion);
    m_delegate.call(&PrintControllerDelegate::printInteractionControllerWillPresentPrinterOptions, this);

    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setDocName(QStringLiteral("BodyScale"));
    m_printer->setColorMode(m_outputType == OutputType::Grayscale ? QPrinter::GrayScale : QPrinter::Color);
    m_printer->setFromTo(1, 1);
    if (QPrinterInfo::availablePrinters().isEmpty() || !m_printer->isValid()) {
        // Nothing to print on here: the job becomes a PDF file.
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(defaultOutputPath());
    }

    if (const auto answer = print_controller::scripted()) {
        print_controller::scripted().reset();
        m_delegate.call(&PrintControllerDelegate::printInteractionControllerDidPresentPrinterOptions, this);
        PlatformClock::instance().callAfter(0, this, [this, answer] {
            finish(answer->kind == ScriptedAnswer::PrintToFile, answer);
        });
        return true;
    }

    auto* dialog = new QPrintDialog(m_printer.get(), over ? over->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("printOptionsDialog"));
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, m_showsPageRange);
    dialog->setMinMax(1, 1);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [this](int result) { finish(result == QDialog::Accepted, std::nullopt); });
    m_dialog = dialog;
    if (anchor)
        dialog->move(anchor->mapToGlobal(QPoint(0, -dialog->sizeHint().height())));
    dialog->open();
    m_delegate.call(&PrintControllerDelegate::printInteractionControllerDidPresentPrinterOptions, this);
    return true;
}

void PrintController::finish(bool accepted, const std::optional<ScriptedAnswer>& scripted)
{
    if (!m_presenting)
        return;
    m_delegate.call(&PrintControllerDelegate::printInteractionControllerWillDismissPrinterOptions, this);
    bool completed = false;
    QString error;
    if (scripted && scripted->kind == ScriptedAnswer::Fail) {
        error = scripted->error;
    } else if (accepted) {
        if (scripted) {
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(scripted->path);
        }
        m_delegate.call(&PrintControllerDelegate::printInteractionControllerWillStartJob, this);
        completed = printImage(m_item, m_printer.get(), &error);
        if (completed)
            m_delegate.call(&PrintControllerDelegate::printInteractionControllerDidFinishJob, this);
    }
    m_presenting = false;
    m_dialog.clear();
    m_anchor.clear();
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    m_delegate.call(&PrintControllerDelegate::printInteractionControllerDidDismissPrinterOptions, this);
    if (completion)
        completion(this, completed, error);
}

bool PrintController::printImage(const QImage& image, QPrinter* printer, QString* error)
{
    if (image.isNull() || !printer) {
        if (error)
            *error = QStringLiteral("nothing to print");
        return false;
    }
    // The PDF engine writes the file with the umask's mode but keeps the mode
    // of one it finds: a file of the app's own data is made owner-only first.
    const QString output = printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
    if (!output.isEmpty() && QFileInfo(output).absoluteFilePath().startsWith(AppPaths::dataRoot() + QLatin1Char('/')))
        AppPaths::ensurePrivateFile(output);
    QPainter painter;
    if (!painter.begin(printer)) {
        if (error)
            *error = printer->outputFileName().isEmpty() ? QStringLiteral("the printer cannot be used")
                                                         : QStringLiteral("cannot write %1").arg(printer->outputFileName());
        qCWarning(lcPlatform).noquote() << "print failed:" << (error ? *error : QString());
        return false;
    }
    const QRect page = painter.viewport();
    const QSize fitted = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x() + (page.width() - fitted.width()) / 2, page.y(), fitted.width(), fitted.height());
    painter.setWindow(image.rect());
    painter.drawImage(0, 0, image);
    return painter.end();
}
