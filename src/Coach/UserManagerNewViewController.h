#pragma once

#include "Coach/UserManagerNewMainView.h"
#include "PublicClasses/Records/UserInfoDetailModel.h"
#include "PublicClasses/Widgets/MyBaseViewController.h"
#include "platform/AlertView.h"

// "客户管理" for an account that is the client of a coach: the coach's
// record, ending the binding, or verifying as a coach oneself.
class UserManagerNewViewController : public MyBaseViewController,
                                     public AlertViewDelegate,
                                     public UserManagerNewMainViewDelegate {
    Q_OBJECT
public:
    explicit UserManagerNewViewController(QWidget* parent = nullptr);

    void setCoashModel(const UserInfoDetailModel& coach) { coashModel = coach; }
    const UserInfoDetailModel& getCoashModel() const { return coashModel; }

    void viewDidLoad() override;
    void cancelBindCoash_UserManagerNew(QObject* sender) override;
    void becomCoash_UserManagerNew(QObject* sender) override;
    void alertView(AlertView* alertView, int clickedButtonAtIndex) override;

    UserManagerNewMainView* getMainView() const { return mainView; }

private:
    UserManagerNewMainView* mainView = nullptr;
    UserInfoDetailModel coashModel;
};
