#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

// "关于我们": about the app and its maker. So far the screen.
class AboutUsViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit AboutUsViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
};
