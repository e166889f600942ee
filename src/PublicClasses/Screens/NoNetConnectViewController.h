/*
 * Declares the controller whose viewDidLoad creates its main view; mainView() returns null until
 * that has run.
 */
#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

class NoNetConnectMainView;

// Explains how to get the phone online.
class NoNetConnectViewController : public MyBaseViewController {
    Q_OBJECT
public:
    using MyBaseViewController::MyBaseViewController;

    void viewDidLoad() override;

    NoNetConnectMainView* mainView() const { return m_mainView; }

private:
    NoNetConnectMainView* m_mainView = nullptr;
};
