#pragma once

#include <QImage>
#include <QString>
#include <QtPlugin>

#include <functional>

class QPrintDialog;
class QPrinter;
class QWidget;

// One print job's printer and its options dialog.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual QPrinter* printer() = 0;
    // The options over `parent`, without blocking; at a control when
    // `anchor` is given. finished(accepted) runs once they close.
    virtual void openOptions(QWidget* parent, QWidget* anchor, bool pageRange, std::function<void(bool accepted)> finished) = 0;
    // The open options dialog; null once it closed.
    virtual QPrintDialog* options() = 0;
    // The job becomes the PDF file at `path`.
    virtual void printToFile(const QString& path) = 0;
};

// Printing lives in a module of its own (Qt Print Support), loaded when the
// first job starts, so the app starts without it.
class PrintModule {
public:
    virtual ~PrintModule() = default;
    // A printer for one picture; on a machine without printers it writes the
    // PDF at the path pdfPath() gives.
    virtual PrintJob* createJob(bool grayscale, std::function<QString()> pdfPath) = 0;
    // The file the printer writes, when it writes a PDF; empty otherwise.
    virtual QString pdfOutput(QPrinter* printer) = 0;
    // Draws the image aspect-fit into the printer's page; false and why when
    // the printer cannot be drawn on.
    virtual bool drawImage(const QImage& image, QPrinter* printer, QString* error) = 0;
};

#define PrintModule_iid "com.bodyscale.PrintModule/1"
Q_DECLARE_INTERFACE(PrintModule, PrintModule_iid)
