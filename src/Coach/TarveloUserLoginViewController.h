#pragma once

#include "Coach/TarveloUserLoginMainView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

// "登录" as a nutrition advisor: the company account id and its PIN, checked
// by the backend. Success makes the account a coach and goes back to the
// main screen, which then fetches the new coach's clients.
class TarveloUserLoginViewController : public ViewController,
                                       public MyCustomNavBarDelegate,
                                       public TarveloUserLoginMainViewDelegate {
    Q_OBJECT
public:
    explicit TarveloUserLoginViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void leftBtnClicked(QObject* sender) override;
    void completeLogin(QObject* sender) override;

    TarveloUserLoginMainView* getMainView() const { return mainView; }

private:
    void verified();

    TarveloUserLoginMainView* mainView = nullptr;
};
