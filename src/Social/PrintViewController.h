#pragma once

#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/PrintController.h"
#include "platform/ViewController.h"

#include <QImage>

class QLabel;
class QPushButton;
class ScrollView;

// "打印": the page image at a fixed scale (fitted into the screen, never
// zoomed) and a green "打印" button that opens the print options.
class PrintViewController : public ViewController, public MyCustomNavBarDelegate, public PrintControllerDelegate {
    Q_OBJECT
public:
    static constexpr const char* kPageName = "PrintViewController";

    explicit PrintViewController(QWidget* parent = nullptr);

    // Before the screen is shown: the preview takes it when it loads.
    void setPrintImage(const QImage& image) { printImage = image; }
    QImage getPrintImage() const { return printImage; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void leftBtnClicked(QObject* sender) override;
    void printBtnClicked(QPushButton* sender);
    void printBtnPressed(QPushButton* sender);
    // Zoom stays at 1: the image view is what would zoom.
    QWidget* viewForZoomingInScrollView(ScrollView* scrollView) const;

    void printInteractionControllerWillPresentPrinterOptions(PrintController* controller) override;
    void printInteractionControllerDidPresentPrinterOptions(PrintController* controller) override;
    void printInteractionControllerWillDismissPrinterOptions(PrintController* controller) override;
    void printInteractionControllerDidDismissPrinterOptions(PrintController* controller) override;
    void printInteractionControllerWillStartJob(PrintController* controller) override;
    void printInteractionControllerDidFinishJob(PrintController* controller) override;

private:
    QImage printImage;
    QLabel* imageV = nullptr;
    ScrollView* scrollView = nullptr;
    QPushButton* printBtn = nullptr;
};
