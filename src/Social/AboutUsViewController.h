/*
 * Declares the about screen's controller, which serves as both its own navigation bar delegate and
 * its main view's delegate. The main view it creates in viewDidLoad stays reachable through
 * getMainView.
 */
#pragma once

#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "Social/AboutUsMainView.h"
#include "platform/ViewController.h"

// "关于我们": the app's version. The new-version button checks nothing.
class AboutUsViewController : public ViewController, public MyCustomNavBarDelegate, public AboutUsMainViewDelegate {
    Q_OBJECT
public:
    explicit AboutUsViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void leftBtnClicked(QObject* sender) override;
    void swipeGtr(QObject* recognizer);
    void checkTheNewVersion(QObject* sender) override;

    AboutUsMainView* getMainView() const { return mainView; }

private:
    AboutUsMainView* mainView = nullptr;
};
