// Printing on Qt Print Support, built as a module that the print controller
// loads when its first job starts; the app itself links none of it.
#include "platform/PrintModule.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLayout>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTabWidget>
#include <QWidget>

#include <memory>

namespace {
namespace print_module {

// Qt lays its print dialog out for a desktop, wider than a phone's window.
constexpr int kTightMargin = 4;
// A printer's or a page set's name is cut to this many characters' room.
constexpr int kChoiceLetters = 6;

// Keeps the dialog within the window it prints from: its layouts drawn
// tighter, long names cut, its option pages stacked where they still would
// not fit, and no wider than the window when the options open.
void fitInto(QPrintDialog* dialog, const QRect& window)
{
    QList<QWidget*> widgets = dialog->findChildren<QWidget*>();
    widgets.prepend(dialog);
    for (QWidget* widget : widgets) {
        if (QLayout* layout = widget->layout()) {
            // A wrapper around one widget needs no margin of its own.
            const int margin = widget != dialog && layout->count() == 1 ? 0 : kTightMargin;
            layout->setContentsMargins(margin, margin, margin, margin);
            layout->setSpacing(kTightMargin);
        }
    }
    for (QComboBox* choice : dialog->findChildren<QComboBox*>()) {
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choice->setMinimumContentsLength(kChoiceLetters);
    }
    if (auto* pages = dialog->findChild<QTabWidget*>()) {
        if (pages->minimumSizeHint().width() + 2 * kTightMargin > window.width()) {
            for (int i = 0; i < pages->count(); ++i) {
                if (auto* row = qobject_cast<QBoxLayout*>(pages->widget(i)->layout()))
                    row->setDirection(QBoxLayout::TopToBottom);
            }
        }
    }
    // A sheet over the window: no frame of its own to reach past it.
    dialog->setWindowFlag(Qt::FramelessWindowHint);
    dialog->setMaximumWidth(window.width());
    dialog->resize(window.width(), dialog->sizeHint().height());
    dialog->move(window.topLeft());
}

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
        if (parent)
            fitInto(dialog, parent->window()->geometry());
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
