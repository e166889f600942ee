#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

// "使用帮助": how to use the scale and the app. So far the screen.
class HelpViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit HelpViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
};
