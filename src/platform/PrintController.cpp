/*
 * Runs one print at a time through a shared controller. present stores the anchor and completion,
 * creates a job from the print module and opens its non-blocking options. finish prints the held
 * image and calls the completion; it is reached once, from the dialog's close, from a scripted
 * answer or from a missing module. m_presenting gates the cycle: present refuses while it is set,
 * and finish does nothing unless it is set. The delegate hears will/did present, then will
 * dismiss, start and finish job, then did dismiss, in that order.
 */
#include "platform/PrintController.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformModule.h"
#include "platform/PrintModule.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {
namespace print_controller {

// One slot for the whole process; present empties it as soon as it reads it, so an answer serves
// only the next presentation.
std::optional<PrintController::ScriptedAnswer>& scripted()
{
    static std::optional<PrintController::ScriptedAnswer> answer;
    return answer;
}

PrintModule* module()
{
    // Callers check the result for null and then report printing as unavailable.
    return PlatformModule::load<PrintModule>(QString::fromLatin1(PlatformModule::kPrint));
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
    // The stamp goes down to milliseconds, so two prints started within one second still get
    // different file names.
    const QString folder = AppPaths::privateFolder(QStringLiteral("Prints"));
    return QDir(folder).filePath(
        QStringLiteral("%1.pdf").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))));
}

void PrintController::scriptNextAnswer(const ScriptedAnswer& answer)
{
    print_controller::scripted() = answer;
}

// With m_presenting false, a clock callback still pending from an earlier present finds nothing to
// finish.
void PrintController::reset()
{
    print_controller::scripted().reset();
    m_job.reset();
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
    return m_presenting && m_job ? m_job->options() : nullptr;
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
    // A second presentation while one is open is refused; the stored completion and anchor stay
    // untouched.
    if (m_presenting)
        return false;
    m_presenting = true;
    m_anchor = anchor;
    m_completion = std::move(completion);
    m_delegate.call(&PrintControllerDelegate::printInteractionControllerWillPresentPrinterOptions, this);

    PrintModule* printing = print_controller::module();
    // Only Grayscale changes the job; Photo and General both create a colour job. The output path
    // is handed over as a function, so the time stamp is taken when the job asks for it.
    m_job.reset(printing ? printing->createJob(m_outputType == OutputType::Grayscale, &PrintController::defaultOutputPath)
                         : nullptr);

    // The answer is cleared before anything else, so a present made from inside the completion
    // does not reuse it.
    if (const auto answer = print_controller::scripted()) {
        print_controller::scripted().reset();
        m_delegate.call(&PrintControllerDelegate::printInteractionControllerDidPresentPrinterOptions, this);
        // The answer arrives on the clock's next turn, after present has returned true, so the
        // completion never runs inside the present call. Only PrintToFile counts as accepted;
        // Cancel and Fail reach finish with false.
        PlatformClock::instance().callAfter(0, this, [this, answer] {
            finish(answer->kind == ScriptedAnswer::PrintToFile, answer);
        });
        return true;
    }

    if (!m_job) {
        // Without the print module the job fails at once, as a printer would.
        PlatformClock::instance().callAfter(0, this, [this] {
            finish(true, ScriptedAnswer{ScriptedAnswer::Fail, {}, QStringLiteral("printing is not available")});
        });
        m_delegate.call(&PrintControllerDelegate::printInteractionControllerDidPresentPrinterOptions, this);
        return true;
    }
    // The options are parented to the top-level window of `over`; the dialog's accepted flag goes
    // straight to finish.
    m_job->openOptions(over ? over->window() : nullptr, anchor, m_showsPageRange,
                       [this](bool accepted) { finish(accepted, std::nullopt); });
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
    // A scripted Fail reports its error and prints nothing; a cancel leaves completed false with
    // an empty error, which is how a Completion tells a cancel from a failure.
    if (scripted && scripted->kind == ScriptedAnswer::Fail) {
        error = scripted->error;
    } else if (accepted) {
        // A scripted PrintToFile points the job at its path first, so the PDF lands where the test
        // asked.
        if (scripted && m_job)
            m_job->printToFile(scripted->path);
        m_delegate.call(&PrintControllerDelegate::printInteractionControllerWillStartJob, this);
        completed = printImage(m_item, m_job ? m_job->printer() : nullptr, &error);
        if (completed)
            m_delegate.call(&PrintControllerDelegate::printInteractionControllerDidFinishJob, this);
    }
    // State is cleared and the completion moved out before it runs, so the completion may present
    // again at once.
    m_presenting = false;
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
    PrintModule* printing = print_controller::module();
    if (!printing) {
        if (error)
            *error = QStringLiteral("printing is not available");
        return false;
    }
    // The PDF engine writes the file with the umask's mode but keeps the mode
    // of one it finds: a file of the app's own data is made owner-only first.
    const QString output = printing->pdfOutput(printer);
    // The added '/' limits the match to files under the data root: with a root of /a/data, a PDF
    // at /a/data2/x.pdf is left as it is.
    if (!output.isEmpty() && QFileInfo(output).absoluteFilePath().startsWith(AppPaths::dataRoot() + QLatin1Char('/')))
        AppPaths::ensurePrivateFile(output);
    QString problem;
    if (!printing->drawImage(image, printer, &problem)) {
        qCWarning(lcPlatform).noquote() << "print failed:" << problem;
        if (error)
            *error = problem;
        return false;
    }
    return true;
}
