// Printing on Qt Print Support, built as a module that the print controller
// loads when its first job starts; the app itself links none of it.
#include "platform/PrintModule.h"

#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <memory>

namespace {
namespace print_module {

class Job : public PrintJob {
public:
    Job(bool grayscale, const std::function<QString()>& pdfPath)
        : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
    {
        m_printer->setDocName(QStringLiteral("BodyScale"));
        m_printer->setColorMode(grayscale ? QPrinter::GrayScale : QPrinter::Color);
        m_printer->setFromTo(1, 1);
        if (QPrinterInfo::availablePrinters().isEmpty() || !m_printer->isValid()) {
            // Nothing to print on here: the job becomes a PDF file.
            printToFile(pdfPath());
        }
    }
    ~Job() override
    {
        // The dialog goes before the printer it shows.
        delete m_dialog.data();
    }

    QPrinter* printer() override { return m_printer.get(); }
    void openOptions(QWidget* parent, QWidget* anchor, bool pageRange, std::function<void(bool accepted)> finished) override
    {
        auto* dialog = new QPrintDialog(m_printer.get(), parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setObjectName(QStringLiteral("printOptionsDialog"));
        dialog->setOption(QAbstractPrintDialog::PrintPageRange, pageRange);
        dialog->setMinMax(1, 1);
        dialog->setWindowModality(Qt::WindowModal);
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [finished = std::move(finished)](int result) { finished(result == QDialog::Accepted); });
        m_dialog = dialog;
        // A sheet over the window, without a frame of its own; the platform
        // fits it, and what it opens, into the phone's window as it shows.
        dialog->setWindowFlag(Qt::FramelessWindowHint);
        if (anchor)
            dialog->move(anchor->mapToGlobal(QPoint(0, -dialog->sizeHint().height())));
        dialog->open();
    }
    QPrintDialog* options() override { return m_dialog; }
    void printToFile(const QString& path) override
    {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(path);
    }

private:
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QPrintDialog> m_dialog;
};

} // namespace print_module
} // namespace

class QtPrintModule : public QObject, public PrintModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PrintModule_iid)
    Q_INTERFACES(PrintModule)

public:
    PrintJob* createJob(bool grayscale, std::function<QString()> pdfPath) override
    {
        return new print_module::Job(grayscale, pdfPath);
    }
    QString pdfOutput(QPrinter* printer) override
    {
        return printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
    }
    bool drawImage(const QImage& image, QPrinter* printer, QString* error) override
    {
        QPainter painter;
        if (!painter.begin(printer)) {
            if (error)
                *error = printer->outputFileName().isEmpty()
                    ? QStringLiteral("the printer cannot be used")
                    : QStringLiteral("cannot write %1").arg(printer->outputFileName());
            return false;
        }
        const QRect page = painter.viewport();
        const QSize fitted = image.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.setViewport(page.x() + (page.width() - fitted.width()) / 2, page.y(), fitted.width(), fitted.height());
        painter.setWindow(image.rect());
        painter.drawImage(0, 0, image);
        return painter.end();
    }
};

#include "QtPrintModule.moc"
