#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

// "测量提醒": the weekly weighing reminder: its time and weekdays. So far the screen.
class WeightRememberViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit WeightRememberViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
};
