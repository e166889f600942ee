#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

// "意见反馈": a message from the user to the company. So far the screen.
class FeedBackViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit FeedBackViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
};
