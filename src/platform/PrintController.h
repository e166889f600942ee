#pragma once

#include "platform/DelegatePointer.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PrintController;
class PrintJob;
class QPrintDialog;
class QPrinter;
class QWidget;

// What happens around the print options, told to the screen that prints.
class PrintControllerDelegate {
public:
    virtual ~PrintControllerDelegate() = default;
    virtual void printInteractionControllerWillPresentPrinterOptions(PrintController*) {}
    virtual void printInteractionControllerDidPresentPrinterOptions(PrintController*) {}
    virtual void printInteractionControllerWillDismissPrinterOptions(PrintController*) {}
    virtual void printInteractionControllerDidDismissPrinterOptions(PrintController*) {}
    virtual void printInteractionControllerWillStartJob(PrintController*) {}
    virtual void printInteractionControllerDidFinishJob(PrintController*) {}
};

// The system's print service on Qt Print Support: one shared controller that
// prints one image, its options shown in a print dialog that does not block
// (page range included). On a machine without printers the dialog's printer
// writes a PDF, by default into Prints/ under the data root. Tests script the
// next answer instead of the dialog. Qt Print Support is a module loaded
// when the first job starts (platform/PrintModule.h).
class PrintController : public QObject {
    Q_OBJECT
public:
    enum class OutputType { General, Photo, Grayscale };
    // completed: the job ran; error: why it did not (empty for a cancel).
    using Completion = std::function<void(PrintController* controller, bool completed, const QString& error)>;

    struct ScriptedAnswer {
        enum Kind { PrintToFile, Cancel, Fail };
        Kind kind = Cancel;
        QString path;  // PrintToFile: the PDF written
        QString error; // Fail
    };

    static PrintController& sharedPrintController();

    void setDelegate(PrintControllerDelegate* delegate) { m_delegate = delegate; }
    OutputType outputType() const { return m_outputType; }
    void setOutputType(OutputType type) { m_outputType = type; }
    bool showsPageRange() const { return m_showsPageRange; }
    void setShowsPageRange(bool shows) { m_showsPageRange = shows; }
    QImage printingItem() const { return m_item; }
    void setPrintingItem(const QImage& image) { m_item = image; }

    // The print options over the window of `over`; false while they are open already.
    bool presentAnimated(QWidget* over, bool animated, Completion completion);
    // The same as a popover anchored at a control (a tablet's way).
    bool presentFromBarButtonItem(QWidget* anchor, bool animated, Completion completion);
    bool isPresenting() const { return m_presenting; }
    // The control the options are anchored at; null for the full sheet.
    QWidget* anchor() const { return m_anchor; }
    // The open dialog; null when none is shown (or a scripted answer stands in).
    QPrintDialog* optionsDialog() const;

    // Draws the image aspect-fit into the printer's page; false (and why) when
    // the printer cannot be drawn on.
    static bool printImage(const QImage& image, QPrinter* printer, QString* error);
    // Prints/<time>.pdf under the data root.
    static QString defaultOutputPath();

    // The next presentation answers so, on the next turn of the clock.
    static void scriptNextAnswer(const ScriptedAnswer& answer);
    // Back to a fresh process (tests).
    void reset();

    ~PrintController() override;

private:
    PrintController();
    bool present(QWidget* over, QWidget* anchor, Completion completion);
    void finish(bool accepted, const std::optional<ScriptedAnswer>& scripted);

    DelegatePointer<PrintControllerDelegate> m_delegate;
    OutputType m_outputType = OutputType::General;
    bool m_showsPageRange = false;
    QImage m_item;
    bool m_presenting = false;
    QPointer<QWidget> m_anchor;
    Completion m_completion;
    std::unique_ptr<PrintJob> m_job;
};
