#pragma once

#include "Account/CancelAccountMainView.h"
#include "PublicClasses/Widgets/MyBaseViewController.h"
#include "platform/AlertView.h"

class CaptchaCountdown;

// "注销账号": an SMS code sent on arrival, a warning, and the account removed
// for good; the session ends on a new login screen.
class CancelAccountViewController : public MyBaseViewController,
                                    public CancelAccountMainViewDelegate,
                                    public AlertViewDelegate {
    Q_OBJECT
public:
    explicit CancelAccountViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void leftBtnClicked(QObject* sender) override;

    void cancelAccount_CancelAccount(QObject* sender) override;
    void sendCaptch_CancelAccount(QObject* sender) override;
    void alertView(AlertView* alertView, int clickedButtonAtIndex) override;
    void refreshTheCaptureBtnTitle();

    CancelAccountMainView* getMainView() const { return mainView; }
    CaptchaCountdown* countdown() const { return captureTimer; }

private:
    void unregisterTheUser();

    CancelAccountMainView* mainView = nullptr;
    // Holds captureTimeInterval and the one running timer.
    CaptchaCountdown* captureTimer = nullptr;
};
