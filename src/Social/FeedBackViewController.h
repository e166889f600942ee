#pragma once

#include "PublicClasses/Widgets/MyBaseViewController.h"

class FeedBackMainView;

// "意见反馈": an opinion and a contact, sent to the company by "发送".
// Nothing is kept on the phone: the texts go when the screen goes.
class FeedBackViewController : public MyBaseViewController {
    Q_OBJECT
public:
    explicit FeedBackViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void rightBtnClicked(QObject* sender) override;

    FeedBackMainView* getMainView() const { return mainView; }

private:
    FeedBackMainView* mainView = nullptr;
};
