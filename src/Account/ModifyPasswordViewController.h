#pragma once

#include "Account/ModifyPasswordMainView.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "platform/ViewController.h"

// "修改密码": the old password and the new one twice; the backend checks the
// old one, and the stored password of the silent re-login follows the change.
class ModifyPasswordViewController : public ViewController,
                                     public MyCustomNavBarDelegate,
                                     public ModifyPasswordMainViewDelegate {
    Q_OBJECT
public:
    explicit ModifyPasswordViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void leftBtnClicked(QObject* sender) override;
    void saveToServer(QObject* sender) override;

    ModifyPasswordMainView* getMainView() const { return mainView; }

private:
    ModifyPasswordMainView* mainView = nullptr;
};
