#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

// "家庭成员": the family group of the account. So far the screen itself.
class MyFamiliesController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit MyFamiliesController(QWidget* parent = nullptr);

    void viewDidLoad() override;
};
