/*
 * Previews printImage, fitted inside a scroll view, and hands it to the shared PrintController
 * when the print button is tapped. printImage is scaled only in viewDidLoad, so it must be set
 * before the view loads. viewWillAppear and viewWillDisappear bracket an analytics page view under
 * kPageName. The print delegate callbacks switch the status bar to the default style while the
 * printer options are shown and back to light content afterwards; the others only log.
 */
#include "Social/PrintViewController.h"

#include "PublicClasses/Widgets/Theme.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/DeviceInfo.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/LogCategories.h"
#include "platform/NavigationController.h"
#include "platform/PhoneApplication.h"
#include "platform/ScrollView.h"
#include "platform/ViewStyle.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

PrintViewController::PrintViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(QString::fromLatin1(kPageName));
}

void PrintViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The screen size is used only for the preview area; the other views are pinned to this view's
    // rectangle.
    const int w = DeviceScreen::width();
    const int h = DeviceScreen::height();
    ViewStyle::setBackgroundColor(this, Qt::white);
    Unity::addNavigationBar(this, QStringLiteral("打印"), false);

    printBtn = new QPushButton(QStringLiteral("打印"), this);
    printBtn->setObjectName(QStringLiteral("printBtn"));
    printBtn->setFont(Theme::getCurrentFont(20));
    printBtn->setStyleSheet(QStringLiteral("QPushButton { border-image: url(:/images/btn_green_normal.png); color: white; }"
                                           "QPushButton:pressed { border-image: url(:/images/btn_green_press.png); }"));
    // The button is 10 in from each side, its top 50 above the bottom, and 40 high.
    ViewStyle::pin(printBtn, [](const QRect& r) { return QRect(10, r.height() - 50, r.width() - 20, 40); });
    connect(printBtn, &QPushButton::clicked, this, [this] { printBtnClicked(printBtn); });

    // A right swipe does the same as the back button.
    GestureRecognizer::addRightSwipe(this, [this] { leftBtnClicked(nullptr); });

    auto* backdrop = new QWidget(this);
    backdrop->setObjectName(QStringLiteral("printBackdrop"));
    ViewStyle::setBackgroundColor(backdrop, Qt::white);
    ViewStyle::pin(backdrop, [](const QRect& r) { return QRect(0, 60, r.width(), r.height() - 60); });
    // The white backdrop starts 60 down and is lowered behind every other view.
    backdrop->lower();

    scrollView = new ScrollView(this);
    scrollView->setObjectName(QStringLiteral("printScrollView"));
    ViewStyle::pin(scrollView, [](const QRect& r) { return QRect(20, 80, r.width() - 40, r.height() - 160); });
    imageV = new QLabel(scrollView->contentView());
    imageV->setObjectName(QStringLiteral("imageV"));
    imageV->setAlignment(Qt::AlignCenter);
    // The area matches the scroll view's pinned size on a full screen. Example: a 375×667 screen
    // gives 335×507.
    const QSize area(w - 40, h - 160);
    imageV->setGeometry(QRect(QPoint(0, 0), area));
    scrollView->contentView()->resize(area);
    scrollView->setContentSize(area);
    // Fitted once, kept whole: the preview never scales further.
    if (!printImage.isNull())
        imageV->setPixmap(QPixmap::fromImage(printImage).scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    // Raised so the button stays above the scroll view that was added after it.
    printBtn->raise();
}

void PrintViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(QString::fromLatin1(kPageName));
}

void PrintViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(QString::fromLatin1(kPageName));
}

void PrintViewController::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void PrintViewController::printBtnClicked(QPushButton* sender)
{
    qCInfo(lcUi) << "print asked for";
    printBtnPressed(sender);
}

void PrintViewController::printBtnPressed(QPushButton* sender)
{
    PrintController& controller = PrintController::sharedPrintController();
    // The controller is shared, so the delegate and settings are set again on every print.
    controller.setDelegate(this);
    controller.setOutputType(PrintController::OutputType::General);
    controller.setShowsPageRange(true);
    controller.setPrintingItem(printImage);
    // Only a failure that carries an error message is logged; a cancel without one passes
    // silently.
    const auto completion = [](PrintController*, bool completed, const QString& error) {
        if (!completed && !error.isEmpty())
            qCWarning(lcUi).noquote() << QStringLiteral("可能无法完成，因为印刷错误: %1").arg(error);
    };
    // On a pad the print options are anchored to the button; elsewhere they are presented from
    // this controller.
    if (DeviceInfo::userInterfaceIdiom() == DeviceInfo::InterfaceIdiom::Pad)
        controller.presentFromBarButtonItem(sender, true, completion);
    else
        controller.presentAnimated(this, true, completion);
}

// The preview label is the view the scroll view zooms.
QWidget* PrintViewController::viewForZoomingInScrollView(ScrollView*) const
{
    return imageV;
}

void PrintViewController::printInteractionControllerWillPresentPrinterOptions(PrintController*)
{
    // Default status bar style while the printer options are shown.
    PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::Default);
}

void PrintViewController::printInteractionControllerDidPresentPrinterOptions(PrintController*)
{
    qCDebug(lcUi) << "print options shown";
}

void PrintViewController::printInteractionControllerWillDismissPrinterOptions(PrintController*)
{
    qCDebug(lcUi) << "print options closing";
}

void PrintViewController::printInteractionControllerDidDismissPrinterOptions(PrintController*)
{
    // Light status bar again once the printer options are gone.
    PhoneApplication::shared().setStatusBarStyle(PhoneApplication::StatusBarStyle::LightContent);
}

void PrintViewController::printInteractionControllerWillStartJob(PrintController*)
{
    qCDebug(lcUi) << "print job started";
}

void PrintViewController::printInteractionControllerDidFinishJob(PrintController*)
{
    qCInfo(lcUi) << "print job finished";
}
