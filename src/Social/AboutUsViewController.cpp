/*
 * Runs the about screen: it adds the bar and the main view, logs page views, and goes back on the
 * bar's back button or a right swipe.
 */
#include "Social/AboutUsViewController.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/GestureRecognizer.h"
#include "platform/NavigationController.h"

AboutUsViewController::AboutUsViewController(QWidget* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("AboutUsViewController"));
}

void AboutUsViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The bar goes in first, because UIViewControllerAddMainView places the main view below the
    // bar it finds.
    Unity::addNavigationBar(this, QStringLiteral("关于我们"), false);
    mainView = new AboutUsMainView(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    mainView->setDelegate(this);
    Unity::UIViewControllerAddMainView(this, mainView);
    QPointer<AboutUsViewController> self(this);
    // A right swipe acts like the back button. The QPointer skips it once the controller is gone.
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr(nullptr);
    });
}

void AboutUsViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Begin and end are both logged under the object name set in the constructor, so they carry
    // the same page name.
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void AboutUsViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

void AboutUsViewController::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void AboutUsViewController::swipeGtr(QObject*)
{
    leftBtnClicked(nullptr);
}

void AboutUsViewController::checkTheNewVersion(QObject*)
{
    // No version check is made.
}
